// TNameTable: names with a value each, letter case ignored (as Pascal
// ignores it), for the checks of a definition file: a few look-ups per
// class and per field, so it is built for those.
//
// Open addressing with linear probing in one flat table of 8-byte slots (a
// 32-bit hash and the entry's number), the entries in a vector in the order
// added.  A probe compares hashes and touches a name only when they agree.
// The table holds views: the caller keeps the names alive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <utility>
#include <vector>

#include "Morvane_Letters.h"

namespace morvane {

// A hash of `name` that ignores letter case: names that SameName finds
// equal hash the same.
inline uint32_t NameHash(std::string_view name) {
  // Setting bit 5 of every byte folds the upper-case letters onto the lower
  // case ones (and a few signs onto others, which only costs a compare);
  // eight bytes at a time, the length mixed in first.
  constexpr uint64_t kFold = 0x2020202020202020ull;
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = name.size() * kMultiplier;
  const char* at = name.data();
  size_t left = name.size();
  for (; left >= 8; left -= 8, at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    hash = (hash ^ (word | kFold)) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (left > 0) {
    uint64_t word = 0;
    std::memcpy(&word, at, left);
    hash = (hash ^ (word | kFold)) * kMultiplier;
  }
  hash ^= hash >> 32;
  return static_cast<uint32_t>(hash * kMultiplier >> 32);
}

// How many names ahead a pass asks for the slots of (TNameTable::Prefetch):
// far enough for memory to answer, near enough for the slots to stay.
inline constexpr size_t kPrefetchAhead = 16;

// Asks for the cache line at `address` to be brought in ahead of a write;
// changes nothing (and does nothing where the compiler has no way to ask).
inline void PrefetchForWrite([[maybe_unused]] const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address, 1);
#endif
}

template <typename T>
class TNameTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  explicit TNameTable(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : FSlots(memory), FEntries(memory) {}

  // Makes room for `count` names, so that adding them never rebuilds.
  void Reserve(size_t count) {
    FEntries.reserve(count);
    if (!Fits(count)) Rehash(SlotsFor(count));
  }

  // The number of the entry of `name` (0, 1, ... in the order added), or
  // kNone; `hash` is NameHash(name).
  uint32_t Find(std::string_view name, uint32_t hash) const {
    return FSlots.empty() ? kNone : FSlots[SlotOf(name, hash)].FEntry;
  }
  uint32_t Find(std::string_view name) const { return Find(name, NameHash(name)); }

  // The value of `name`, or nullptr when it is not there.
  T* Value(std::string_view name, uint32_t hash) {
    const uint32_t entry = Find(name, hash);
    return entry == kNone ? nullptr : &FEntries[entry].FValue;
  }
  T* Value(std::string_view name) {
    return FEntries.empty() ? nullptr : Value(name, NameHash(name));
  }

  // Adds `name` with `value` unless it is there: the number of its entry
  // either way and whether it was added.
  std::pair<uint32_t, bool> Add(std::string_view name, uint32_t hash, const T& value) {
    if (!Fits(FEntries.size() + 1)) Rehash(SlotsFor(FEntries.size() + 1));
    TSlot& slot = FSlots[SlotOf(name, hash)];
    if (slot.FEntry != kNone) return {slot.FEntry, false};
    slot = {hash, static_cast<uint32_t>(FEntries.size())};
    FEntries.push_back({name, value});
    return {slot.FEntry, true};
  }
  std::pair<uint32_t, bool> Add(std::string_view name, const T& value) {
    return Add(name, NameHash(name), value);
  }

  // The name and value of entry `entry` (the name as it was first added).
  std::string_view Name(uint32_t entry) const { return FEntries[entry].FName; }
  T& At(uint32_t entry) { return FEntries[entry].FValue; }
  const T& At(uint32_t entry) const { return FEntries[entry].FValue; }

  size_t Size() const { return FEntries.size(); }

  // Asks for the slot of a name of hash `hash` to be brought into the cache
  // for a look-up or an addition to come; changes nothing.  A table of a
  // large file outgrows the cache, and each look-up then waits for memory:
  // a pass that knows the hashes of the names ahead asks for their slots
  // kPrefetchAhead names before it reaches them.  (On a million-class chain
  // this takes a quarter off the run.)
  void Prefetch(uint32_t hash) const {
    if (!FSlots.empty()) PrefetchForWrite(&FSlots[hash & (FSlots.size() - 1)]);
  }

  // Forgets every name, in a few steps per name there was (the room stays).
  void Clear() {
    if (FSlots.size() <= 8 * FEntries.size() + 64) {
      std::fill(FSlots.begin(), FSlots.end(), TSlot{});
    } else {
      // Each entry lies in the run of used slots that starts at its hash's
      // slot, so emptying those runs empties the table.
      const size_t mask = FSlots.size() - 1;
      for (const TEntry& entry : FEntries)
        for (size_t i = NameHash(entry.FName) & mask; FSlots[i].FEntry != kNone; i = (i + 1) & mask)
          FSlots[i].FEntry = kNone;
    }
    FEntries.clear();
  }

 private:
  struct TSlot {
    uint32_t FHash = 0;
    uint32_t FEntry = kNone;
  };
  struct TEntry {
    std::string_view FName;
    T FValue;
  };

  // At most three quarters full: short probes, and a small table keeps
  // more of itself in the cache.
  static bool Fits(size_t count, size_t slots) { return count * 4 <= slots * 3; }
  bool Fits(size_t count) const { return Fits(count, FSlots.size()); }
  static size_t SlotsFor(size_t count) {
    size_t slots = 16;
    while (!Fits(count, slots)) slots *= 2;
    return slots;
  }

  // The slot that holds `name`, or the empty slot where it would go.
  size_t SlotOf(std::string_view name, uint32_t hash) const {
    const size_t mask = FSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const TSlot& slot = FSlots[i];
      if (slot.FEntry == kNone) return i;
      if (slot.FHash == hash && SameName(FEntries[slot.FEntry].FName, name)) return i;
    }
  }

  // Rebuilds the table with `slots` slots (a power of two).
  void Rehash(size_t slots) {
    std::pmr::vector<TSlot> old(slots, FSlots.get_allocator());
    old.swap(FSlots);
    const size_t mask = slots - 1;
    for (const TSlot& slot : old) {
      if (slot.FEntry == kNone) continue;
      size_t i = slot.FHash & mask;
      while (FSlots[i].FEntry != kNone) i = (i + 1) & mask;
      FSlots[i] = slot;
    }
  }

  std::pmr::vector<TSlot> FSlots;  // a power of two, at most 3/4 full
  std::pmr::vector<TEntry> FEntries;
};

}  // namespace morvane
