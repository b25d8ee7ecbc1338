// Looking for a few kinds of byte in short texts (names and values of a
// definition file, arguments of messages) a word of bytes at a time: these
// scans run for every field or message, and nearly always find nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace morvane {

// `ones` times `byte`: every byte of a word of `ones`' width set to `byte`.
constexpr uint64_t Repeated(uint64_t ones, uint8_t byte) {
  return ones * byte;
}

// The high bit of every zero byte of `word` (exact as to whether there is
// one, not as to which); `ones` is 0x0101... of the word's width.
constexpr uint64_t ZeroBytes(uint64_t word, uint64_t ones) {
  return (word - ones) & ~word & (ones << 7);
}

// Does some byte of `text` count?  `inWord(word, ones)` tells it of all the
// bytes of a word at once (a load of 8 bytes, or of 4 with `ones`
// 0x01010101 for a text of 4 to 7 bytes), `inByte(c)` of one byte (a text
// of 1 to 3 bytes).  Loads cover the text, the last one overlapping those
// before (the last two cover up to 16 bytes).
template <typename InWord, typename InByte>
bool AnyByte(std::string_view text, InWord inWord, InByte inByte) {
  const size_t size = text.size();
  if (size < 4) {
    for (const char c : text)
      if (inByte(c)) return true;
    return false;
  }
  if (size < 8) {
    uint32_t head, tail;
    std::memcpy(&head, text.data(), 4);
    std::memcpy(&tail, text.data() + size - 4, 4);
    return inWord(uint64_t{head}, uint64_t{0x01010101}) ||
           inWord(uint64_t{tail}, uint64_t{0x01010101});
  }
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t head, tail;
  std::memcpy(&tail, text.data() + size - 8, 8);
  for (size_t at = 0; at + 16 < size; at += 8) {
    std::memcpy(&head, text.data() + at, 8);
    if (inWord(head, kOnes)) return true;
  }
  std::memcpy(&head, text.data() + (size > 16 ? size - 16 : 0), 8);
  return inWord(head, kOnes) || inWord(tail, kOnes);
}

}  // namespace morvane
