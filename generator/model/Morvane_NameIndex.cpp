#include "Morvane_NameIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"

namespace morvane {

namespace {

std::string_view ItemOf(std::string_view name) { return ItemName(TrimBlanks(name)); }

}  // namespace

void TNameIndex::Rehash(std::pmr::vector<Slot>& slots, size_t count) {
  std::pmr::vector<Slot> old(count, slots.get_allocator());
  old.swap(slots);
  const size_t mask = count - 1;
  for (const Slot& slot : old) {
    if (slot.name == kEmpty) continue;
    size_t i = slot.hash & mask;
    while (slots[i].name != kEmpty) i = (i + 1) & mask;
    slots[i] = slot;
  }
}

uint32_t TNameIndex::SpellingHash(std::string_view name) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
}

void TNameIndex::Reserve(size_t count) {
  FNames.reserve(count);
  // The table is made at the first name: the lines counted may all turn
  // out malformed.
  FPlanned = std::bit_ceil(count * 2 < 16 ? size_t{16} : count * 2);
  if (!FSlots.empty() && FPlanned > FSlots.size()) Rehash(FSlots, FPlanned);
}

bool TNameIndex::Contains(std::string_view name) const {
  if (FSlots.empty()) return false;
  const uint32_t hash = NameHash(ItemOf(name));
  const size_t mask = FSlots.size() - 1;
  for (size_t i = hash & mask; FSlots[i].name != kEmpty; i = (i + 1) & mask) {
    if (FSlots[i].hash != hash || !SameName(ItemOf(FNames[FSlots[i].name]), ItemOf(name)))
      continue;
    if (FNames[FSlots[i].name] == name) return true;
    if (FSpellings.empty()) return false;
    const uint32_t spelling = SpellingHash(name);
    const size_t spellingMask = FSpellings.size() - 1;
    for (size_t k = spelling & spellingMask; FSpellings[k].name != kEmpty;
         k = (k + 1) & spellingMask)
      if (FSpellings[k].hash == spelling && FNames[FSpellings[k].name] == name) return true;
    return false;
  }
  return false;
}

uint32_t TNameIndex::ItemHash(std::string_view name) { return NameHash(ItemOf(name)); }

TNameIndex::TSeen TNameIndex::Insert(std::string_view name, uint32_t itemHash) {
  // Keep the table at most half full, counting the item to come.
  if ((FItems + 1) * 2 > FSlots.size())
    Rehash(FSlots, FSlots.empty() ? std::max<size_t>(16, FPlanned) : FSlots.size() * 2);
  TSeen seen{itemHash, false, false};
  const size_t mask = FSlots.size() - 1;
  size_t i = itemHash & mask;
  for (; FSlots[i].name != kEmpty; i = (i + 1) & mask) {
    if (FSlots[i].hash != itemHash) continue;
    // The first name of its item (the most common case: the same name
    // again), or another spelling of the same item.
    const std::string_view first = FNames[FSlots[i].name];
    if (first == name) {
      seen.FSame = seen.FAkin = true;
      return seen;
    }
    if (SameName(ItemOf(first), ItemOf(name))) break;
  }
  if (FSlots[i].name == kEmpty) {
    FSlots[i] = {itemHash, static_cast<uint32_t>(FNames.size())};
    FNames.push_back(name);
    ++FItems;
    return seen;
  }
  // An item seen before, not as its first name: one of its later
  // spellings, or a new one.
  seen.FAkin = true;
  if ((FLaterNames + 1) * 2 > FSpellings.size())
    Rehash(FSpellings, FSpellings.empty() ? 16 : FSpellings.size() * 2);
  const uint32_t spelling = SpellingHash(name);
  const size_t spellingMask = FSpellings.size() - 1;
  size_t k = spelling & spellingMask;
  for (; FSpellings[k].name != kEmpty; k = (k + 1) & spellingMask) {
    if (FSpellings[k].hash == spelling && FNames[FSpellings[k].name] == name) {
      seen.FSame = true;
      return seen;
    }
  }
  FSpellings[k] = {spelling, static_cast<uint32_t>(FNames.size())};
  FNames.push_back(name);
  ++FLaterNames;
  return seen;
}

}  // namespace morvane
