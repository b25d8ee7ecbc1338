// TNameIndex: the set of field names read so far, for the "redeclared" test
// of every field line.
//
// One look-up and one insertion per field line, so it is built for that:
// open addressing with linear probing in one flat table of 8-byte slots
// (a 32-bit hash and the name's number), the names themselves in a vector in
// insertion order.  A probe compares hashes and touches a name only when the
// hashes agree.  The index holds views: the caller keeps the names alive.
#pragma once

#include <cstdint>
#include <string_view>
#include <memory_resource>
#include <vector>

namespace morvane {

class TNameIndex {
 public:
  explicit TNameIndex(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : FSlots(memory), FNames(memory) {}

  // Makes room for `count` names in all, so that no growing happens before.
  void Reserve(size_t count);

  bool Contains(std::string_view name) const;
  // Adds `name` unless it is there already; true when it was added.
  bool Insert(std::string_view name);

  size_t Size() const { return FNames.size(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint32_t hash;
    uint32_t name = kEmpty;  // number in FNames, or kEmpty
  };

  static uint32_t Hash(std::string_view name);
  // The slot that holds `name`, or the empty slot where it would go.
  size_t Find(std::string_view name, uint32_t hash) const;
  // Rebuilds the table with `slots` slots (a power of two).
  void Rehash(size_t slots);

  std::pmr::vector<Slot> FSlots;  // empty, or a power of two at most half full
  std::pmr::vector<std::string_view> FNames;
};

}  // namespace morvane
