// TWordSet: a small fixed set of words, letter case ignored, for the words
// that every name of a definition file is looked up among (reserved words,
// type words, the names the generated unit makes).  These look-ups run for
// every field, so the set is built for a miss: most names are turned away
// by one look at the first letters of the words of their length, the rest
// take one or two probes and at most one comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "Morvane_Pascal.h"

namespace morvane {

// At most N words (N < 256) in lower case, given as views that outlive the
// set; built at compile time for a fixed list, or at run time.  Words may
// repeat (the first one counts) and may be empty.
template <size_t N>
class TWordSet {
 public:
  static constexpr size_t kNone = SIZE_MAX;

  constexpr explicit TWordSet(std::span<const std::string_view> words) {
    static_assert(N < 256);
    if (words.size() > N) throw std::length_error("more words than the set holds");
    for (const std::string_view word : words) {
      const size_t w = FCount++;
      FWords[w] = word;
      if (word.empty()) {
        if (FEmpty == kNone) FEmpty = w;
        continue;
      }
      if (word.size() < kShort) FFirst[word.size()] |= FirstBit(word);
      size_t i = Slot(word);
      while (FSlots[i] != 0) i = (i + 1) & kMask;
      FSlots[i] = static_cast<uint8_t>(w + 1);
    }
  }

  // The index of `word` among the words (the first of equal ones), or
  // kNone.
  size_t Find(std::string_view word) const {
    if (word.empty()) return FEmpty;
    if (word.size() < kShort && (FFirst[word.size()] & FirstBit(word)) == 0) return kNone;
    // Equal words share a slot's run, the first one added nearest its start.
    for (size_t i = Slot(word); FSlots[i] != 0; i = (i + 1) & kMask) {
      const std::string_view known = FWords[FSlots[i] - 1];
      if (known.size() != word.size()) continue;
      size_t k = 0;
      while (k < word.size() && Lower(word[k]) == known[k]) ++k;
      if (k == word.size()) return FSlots[i] - 1;
    }
    return kNone;
  }
  bool Contains(std::string_view word) const { return Find(word) != kNone; }

 private:
  static constexpr size_t kMask = 255;
  static constexpr size_t kShort = 16;  // the lengths that FFirst tells apart
  static constexpr size_t Letter(char c) {
    return static_cast<size_t>(static_cast<unsigned char>(Lower(c)));
  }
  // A bit for the first letter of a (non-empty) word: the letters and "_"
  // have one each, other bytes share them.
  static constexpr uint32_t FirstBit(std::string_view word) {
    return uint32_t{1} << (Letter(word.front()) & 31);
  }
  static constexpr size_t Slot(std::string_view word) {
    return (word.size() * 37 + Letter(word.front()) * 11 + Letter(word.back())) & kMask;
  }

  std::array<std::string_view, N> FWords{};
  size_t FCount = 0;
  size_t FEmpty = kNone;
  // For each length below kShort, the first letters of the words of that
  // length.
  std::array<uint32_t, kShort> FFirst{};
  std::array<uint8_t, kMask + 1> FSlots{};  // a word's index + 1, 0 for none
};

}  // namespace morvane
