// TArena: memory for one definition file's model, handed out in order from
// large blocks and given back all at once.
//
// A model of a large definition file is hundreds of thousands of small
// pieces that live exactly as long as the run; taking them from a few big
// blocks, mapped in whole, costs a pointer bump each instead of an allocator
// call and a page fault per page, and releasing them costs nothing per piece.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvane {

class TArena : public std::pmr::memory_resource {
 public:
  TArena() = default;
  ~TArena() override;

  TArena(const TArena&) = delete;
  TArena& operator=(const TArena&) = delete;

  // Constructs a T in the arena; the arena runs its destructor, if it has
  // one to run, when the arena goes (the newest object first).
  template <typename T, typename... Args>
  T* New(Args&&... args) {
    T* object = ::new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    if constexpr (!std::is_trivially_destructible_v<T>)
      FDestructors.push_back({object, [](void* p) { static_cast<T*>(p)->~T(); }});
    return object;
  }

 private:
  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void*, size_t, size_t) override {}  // all at once, at the end
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  struct Block {
    void* base;
    size_t size;
    size_t alignment;  // of operator new's block
    bool pages;        // from AllocatePages (else from operator new)
  };

  struct Destructor {
    void* object;
    void (*destroy)(void*);
  };

  std::vector<Block> FBlocks;
  std::vector<Destructor> FDestructors;
  char* FNext = nullptr;
  char* FEnd = nullptr;
  size_t FNextBlockSize = kFirstBlockSize;

  static constexpr size_t kFirstBlockSize = size_t{1} << 16;
  static constexpr size_t kLargestBlockSize = size_t{1} << 23;
  static constexpr size_t kHugePage = size_t{1} << 21;  // x86-64's
};

}  // namespace morvane
