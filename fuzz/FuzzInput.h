// Pieces of a fuzz input: single bytes and length-prefixed strings taken from
// the front, the rest as one block.  Running out of bytes gives zeros and
// empty strings, so every input, however short, is a valid one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::fuzz {

class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

  std::string_view Take(size_t length) {
    const std::string_view piece = rest_.substr(0, length);
    rest_.remove_prefix(piece.size());
    return piece;
  }

  // One length byte, then that many bytes.
  std::string_view Prefixed() { return Take(Byte()); }

  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace morvane::fuzz
