/*
 * Insert and Contains hash a name once and probe with Find, and Insert doubles the table before it
 * could pass half full.
 */
#include "Morvane_NameIndex.h"

#include <bit>
#include <functional>

namespace morvane {

uint32_t TNameIndex::Hash(std::string_view name) {
  const uint64_t h = std::hash<std::string_view>{}(name);
  // Folds the 64-bit hash to 32 bits by xoring the high half in, so high bits still affect the
  // slot.
  return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t TNameIndex::Find(std::string_view name, uint32_t hash) const {
  const size_t mask = FSlots.size() - 1;
  // The loop ends because a table at most half full always has an empty slot; FSlots must not be
  // empty here.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = FSlots[i];
    if (slot.name == kEmpty || (slot.hash == hash && FNames[slot.name] == name)) return i;
  }
}

void TNameIndex::Rehash(size_t slots) {
  std::pmr::vector<Slot> old(slots, FSlots.get_allocator());
  old.swap(FSlots);
  const size_t mask = slots - 1;
  for (const Slot& slot : old) {
    if (slot.name == kEmpty) continue;
    // Stored hashes are reused and names are never compared, since they are already distinct.
    size_t i = slot.hash & mask;
    while (FSlots[i].name != kEmpty) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TNameIndex::Reserve(size_t count) {
  FNames.reserve(count);
  // A count of 20 gives 40, rounded up to 64 slots; a smaller request never shrinks the table.
  const size_t slots = std::bit_ceil(count * 2 < 16 ? size_t{16} : count * 2);
  if (slots > FSlots.size()) Rehash(slots);
}

bool TNameIndex::Contains(std::string_view name) const {
  if (FSlots.empty()) return false;
  return FSlots[Find(name, Hash(name))].name != kEmpty;
}

bool TNameIndex::Insert(std::string_view name) {
  // Keep the table at most half full, counting the name to come.
  if ((FNames.size() + 1) * 2 > FSlots.size()) Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
  const uint32_t hash = Hash(name);
  Slot& slot = FSlots[Find(name, hash)];
  if (slot.name != kEmpty) return false;
  slot.hash = hash;
  slot.name = static_cast<uint32_t>(FNames.size());
  FNames.push_back(name);
  return true;
}

}  // namespace morvane
