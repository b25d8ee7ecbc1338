#include "Morvane_Arena.h"

#include <cstdint>

#include "Morvane_Platform.h"

// Under AddressSanitizer every piece gets an allocation of its own, so that
// reading past the end of one (the definition text above all) is caught.
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ARENA_PIECEWISE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ARENA_PIECEWISE 1
#endif
#endif

namespace morvane {

TArena::~TArena() {
  for (auto it = FDestructors.rbegin(); it != FDestructors.rend(); ++it) it->destroy(it->object);
  for (const Block& block : FBlocks) {
    if (block.pages) platform::FreePages(block.base, block.size);
    else ::operator delete(block.base, std::align_val_t{block.alignment});
  }
}

void* TArena::do_allocate(size_t bytes, size_t alignment) {
#ifdef MORVANE_ARENA_PIECEWISE
  void* piece = ::operator new(bytes, std::align_val_t{alignment});
  FBlocks.push_back({piece, bytes, alignment, false});
  return piece;
#endif
  auto aligned = [&](char* p) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<char*>((address + alignment - 1) & ~(uintptr_t{alignment} - 1));
  };
  if (FNext && aligned(FNext) + bytes <= FEnd) {
    char* p = aligned(FNext);
    FNext = p + bytes;
    return p;
  }

  // A new block, growing with the model; a piece larger than the next block
  // gets a block of its own size, to the next huge page (the block is mapped
  // in whole: rounding a 56 MiB array up to 64 MiB would map 8 MiB for
  // nothing).
  size_t size = FNextBlockSize;
  // A piece of its own (a vector reserved for every line of a large file)
  // is mapped in page by page as it is used: a file of malformed lines
  // never fills the room reserved for its fields.
  const bool own = size < bytes + alignment;
  if (own) size = (bytes + alignment + kHugePage - 1) / kHugePage * kHugePage;
  if (FNextBlockSize < kLargestBlockSize) FNextBlockSize *= 2;

  void* base = platform::AllocatePages(size, !own);
  const bool pages = base != nullptr;
  if (!pages) base = ::operator new(size, std::align_val_t{alignof(std::max_align_t)});
  FBlocks.push_back({base, size, alignof(std::max_align_t), pages});
  FNext = static_cast<char*>(base);
  FEnd = FNext + size;
  char* p = aligned(FNext);
  FNext = p + bytes;
  return p;
}

}  // namespace morvane
