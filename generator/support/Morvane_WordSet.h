// TWordSet: a small fixed set of words, letter case ignored, for the words
// that every name of a definition file is looked up among (reserved words,
// type words, the names the generated unit makes).  These look-ups run for
// every field, so the set is built for a miss: most names are turned away
// by one look at the first letters of the words of their length, the rest
// take one or two probes and at most one comparison.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "Morvane_Letters.h"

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
      FChunks[w] = ChunksOf(word);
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
      const size_t w = FSlots[i] - 1;
      if (FWords[w].size() == word.size() && Matches(word, w)) return w;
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
  // A word of 4 to 16 bytes is compared as two loads that cover it (of 4
  // or 8 bytes, overlapping in the middle), not byte by byte: most look-ups
  // of type words find one.  With a known word's bytes come the bits where
  // a name's byte may differ from it: bit 5 of its letters (the letter
  // case).
  static constexpr size_t ChunkBytes(size_t size) { return size >= 8 ? 8 : 4; }
  static constexpr bool Chunked(size_t size) { return size >= 4 && size <= 16; }
  struct TChunks {
    uint64_t FHead = 0, FTail = 0, FHeadCase = 0, FTailCase = 0;
  };
  // `bytes` bytes of `word` from `at` as a load of them gives them.
  static constexpr uint64_t Bytes(std::string_view word, size_t at, size_t bytes, bool caseBits) {
    uint64_t value = 0;
    for (size_t k = 0; k < bytes; ++k) {
      const char c = word[at + k];
      const uint64_t byte =
          caseBits ? (c >= 'a' && c <= 'z' ? 0x20 : 0) : static_cast<unsigned char>(c);
      const size_t shift = std::endian::native == std::endian::little ? k : bytes - 1 - k;
      value |= byte << (8 * shift);
    }
    return value;
  }
  static constexpr TChunks ChunksOf(std::string_view word) {
    if (!Chunked(word.size())) return {};
    const size_t bytes = ChunkBytes(word.size()), tail = word.size() - bytes;
    return {Bytes(word, 0, bytes, false), Bytes(word, tail, bytes, false),
            Bytes(word, 0, bytes, true), Bytes(word, tail, bytes, true)};
  }
  static uint64_t Load(const char* at, size_t bytes) {
    if (bytes == 8) {
      uint64_t value;
      std::memcpy(&value, at, 8);
      return value;
    }
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
  }
  // Is `word` word `w`, letter case ignored?  (Of the same size.)
  bool Matches(std::string_view word, size_t w) const {
    if (Chunked(word.size())) {
      const TChunks& known = FChunks[w];
      const size_t bytes = ChunkBytes(word.size());
      return ((Load(word.data(), bytes) ^ known.FHead) & ~known.FHeadCase) == 0 &&
             ((Load(word.data() + word.size() - bytes, bytes) ^ known.FTail) & ~known.FTailCase) ==
                 0;
    }
    const std::string_view known = FWords[w];
    size_t k = 0;
    while (k < word.size() && Lower(word[k]) == known[k]) ++k;
    return k == word.size();
  }

  static constexpr size_t Slot(std::string_view word) {
    return (word.size() * 37 + Letter(word.front()) * 11 + Letter(word.back())) & kMask;
  }

  std::array<std::string_view, N> FWords{};
  std::array<TChunks, N> FChunks{};
  size_t FCount = 0;
  size_t FEmpty = kNone;
  // For each length below kShort, the first letters of the words of that
  // length.
  std::array<uint32_t, kShort> FFirst{};
  std::array<uint8_t, kMask + 1> FSlots{};  // a word's index + 1, 0 for none
};

}  // namespace morvane
