#include "Morvane_Arena.h"

#include <cstdint>

#include "Morvane_Platform.h"

namespace morvane {

TArena::~TArena() {
  for (const Block& block : blocks_) {
    if (block.pages) platform::FreePages(block.base, block.size);
    else ::operator delete(block.base);
  }
}

void* TArena::do_allocate(size_t bytes, size_t alignment) {
  auto aligned = [&](char* p) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<char*>((address + alignment - 1) & ~(uintptr_t{alignment} - 1));
  };
  if (next_ && aligned(next_) + bytes <= end_) {
    char* p = aligned(next_);
    next_ = p + bytes;
    return p;
  }

  // A new block, growing with the model; a piece larger than the next block
  // gets a block of its own size.
  size_t size = next_block_size_;
  while (size < bytes + alignment) size *= 2;
  if (next_block_size_ < kLargestBlockSize) next_block_size_ *= 2;

  void* base = platform::AllocatePages(size);
  const bool pages = base != nullptr;
  if (!pages) base = ::operator new(size);
  blocks_.push_back({base, size, pages});
  next_ = static_cast<char*>(base);
  end_ = next_ + size;
  char* p = aligned(next_);
  next_ = p + bytes;
  return p;
}

}  // namespace morvane
