#include "Morvane_Common.h"

#include <string>

namespace morvane {

// The default never equals the value, so a missing key is always written.
void TIniFileMine::CheckWriteInteger(std::string_view section, std::string_view key,
                                     int32_t value) {
  // value + 1, wrapping at the upper limit as two's complement does.
  int32_t fallback = static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
  if (ReadInteger(section, key, fallback) != value) WriteInteger(section, key, value);
}

void TIniFileMine::CheckWriteString(std::string_view section, std::string_view key,
                                    std::string_view value) {
  std::string fallback(value);
  fallback += '1';
  if (ReadString(section, key, fallback) != value) WriteString(section, key, value);
}

}  // namespace morvane
