#include "Morvane_NameIndex.h"

#include <bit>

#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"

namespace morvane {

namespace {

std::string_view ItemOf(std::string_view name) { return ItemName(TrimBlanks(name)); }

}  // namespace

void TNameIndex::Rehash(size_t slots) {
  std::pmr::vector<Slot> old(slots, FSlots.get_allocator());
  old.swap(FSlots);
  const size_t mask = slots - 1;
  for (const Slot& slot : old) {
    if (slot.name == kEmpty) continue;
    size_t i = slot.hash & mask;
    while (FSlots[i].name != kEmpty) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TNameIndex::Reserve(size_t count) {
  FNames.reserve(count);
  const size_t slots = std::bit_ceil(count * 2 < 16 ? size_t{16} : count * 2);
  if (slots > FSlots.size()) Rehash(slots);
}

bool TNameIndex::Contains(std::string_view name) const {
  if (FSlots.empty()) return false;
  const uint32_t hash = NameHash(ItemOf(name));
  const size_t mask = FSlots.size() - 1;
  for (size_t i = hash & mask; FSlots[i].name != kEmpty; i = (i + 1) & mask)
    if (FSlots[i].hash == hash && FNames[FSlots[i].name] == name) return true;
  return false;
}

uint32_t TNameIndex::ItemHash(std::string_view name) { return NameHash(ItemOf(name)); }

TNameIndex::TSeen TNameIndex::Insert(std::string_view name, uint32_t itemHash) {
  // Keep the table at most half full, counting the name to come.
  if ((FNames.size() + 1) * 2 > FSlots.size()) Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
  TSeen seen{itemHash, false, false};
  // Linear probing never empties a slot, so every earlier name filed under
  // the same hash lies between its home slot and the first empty one.
  const size_t mask = FSlots.size() - 1;
  for (size_t i = seen.FItemHash & mask;; i = (i + 1) & mask) {
    Slot& slot = FSlots[i];
    if (slot.name == kEmpty) {
      slot = {seen.FItemHash, static_cast<uint32_t>(FNames.size())};
      FNames.push_back(name);
      return seen;
    }
    if (slot.hash != seen.FItemHash) continue;
    const std::string_view other = FNames[slot.name];
    if (other == name) {
      seen.FSame = seen.FAkin = true;
      return seen;
    }
    seen.FAkin = seen.FAkin || SameName(ItemOf(other), ItemOf(name));
  }
}

}  // namespace morvane
