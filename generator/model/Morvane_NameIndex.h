// TNameIndex: the field names read so far, for the "redeclared" test of
// every field line, and for whether two fields of the file may stand for
// the same thing in Pascal (which ignores letter case, and names a field's
// parameter and accessors after its item: the name without blanks around
// it, less its first letter).
//
// One insertion per field line, so it is built for that: open addressing
// with linear probing in flat tables of 8-byte slots (a 32-bit hash and the
// name's number), the names themselves in a vector in insertion order.
// Each table compares as it hashes.  The table of items holds one slot per
// item, hashed and compared with letter case ignored (the first name of that
// item stands for it); the names of an item after its first, which differ
// from it in letter case or in the first letter, go to a second table,
// hashed and compared byte for byte.  So a look-up touches one slot of the
// item and at most one name of its spellings, however many there are (a
// chain of fields FAbc, FaBc, FABc, ... stays linear).  The index holds
// views: the caller keeps the names alive.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "Morvane_NameTable.h"

namespace morvane {

class TNameIndex {
 public:
  explicit TNameIndex(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : FSlots(memory), FSpellings(memory), FNames(memory) {}

  // Makes room for `count` names in all, so that no growing happens before.
  void Reserve(size_t count);

  // What an insertion found among the names before.
  struct TSeen {
    uint32_t FItemHash;  // NameHash of the name's item
    bool FSame;          // the name itself, byte for byte
    bool FAkin;          // a name of the same item, letter case ignored (the name itself too)
  };
  // Adds `name` unless it is there already; `itemHash` is ItemHash(name).
  TSeen Insert(std::string_view name, uint32_t itemHash);
  TSeen Insert(std::string_view name) { return Insert(name, ItemHash(name)); }
  // What names are filed under: NameHash of the item of `name`.
  static uint32_t ItemHash(std::string_view name);
  // Asks for the slot of `itemHash` ahead of its insertion (see
  // TNameTable::Prefetch).
  void Prefetch(uint32_t itemHash) const {
    if (!FSlots.empty()) PrefetchForWrite(&FSlots[itemHash & (FSlots.size() - 1)]);
  }
  bool Contains(std::string_view name) const;

  size_t Size() const { return FNames.size(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint32_t hash;
    uint32_t name = kEmpty;  // number in FNames, or kEmpty
  };
  // A hash of the bytes of `name`, letter case counting.
  static uint32_t SpellingHash(std::string_view name);
  // Rebuilds `slots` with `count` slots (a power of two).
  static void Rehash(std::pmr::vector<Slot>& slots, size_t count);

  std::pmr::vector<Slot> FSlots;      // the items: empty, or a power of two at most half full
  std::pmr::vector<Slot> FSpellings;  // the later names of an item, likewise
  size_t FItems = 0;
  size_t FLaterNames = 0;
  size_t FPlanned = 0;  // the slots that Reserve asked for, made at the first name
  std::pmr::vector<std::string_view> FNames;
};

}  // namespace morvane
