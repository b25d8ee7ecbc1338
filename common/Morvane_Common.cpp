/*
 * Writes a setting only when the stored one differs. Each check reads the key back with a fallback
 * that cannot equal the wanted value, so a missing key and a different value both lead to a write,
 * and an equal one to none.
 */
#include "Morvane_Common.h"

#include <string>

#include "Morvane_Error.h"

namespace morvane {

// The default never equals the value, so a missing key is always written.
void TIniFileMine::CheckWriteInteger(std::string_view section, std::string_view key,
                                     int32_t value) {
  // value + 1, wrapping at the upper limit as two's complement does.
  int32_t fallback = static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
  if (ReadInteger(section, key, fallback) != value) WriteInteger(section, key, value);
}

std::optional<std::string> TIniFileMine::StoredText(std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  std::string stored;
  const auto controlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  // Quoted only when the reader would alter the text: " x" is stored as "" x"", and "'a'" as
  // ""'a'"", whose outer pair the reader then takes off.
  if (!value.empty() &&
      (controlOrBlank(value.front()) || controlOrBlank(value.back()) ||
       (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()))) {
    stored.reserve(value.size() + 2);
    stored.append("\"").append(value).append("\"");
  } else {
    stored = value;
  }
  return stored;
}

void TIniFileMine::CheckWriteString(std::string_view section, std::string_view key,
                                    std::string_view value) {
  std::string fallback(value);
  // The added character makes the fallback longer than value, so only a stored text equal to value
  // skips the write.
  fallback += '1';
  if (ReadString(section, key, fallback) == value) return;
  const std::optional<std::string> stored = StoredText(value);
  if (!stored) throw Error("%s", LineBreakMessage(section, key));
  WriteString(section, key, *stored);
}

}  // namespace morvane
