// The part of the platform layer that standard C covers on every system:
// the console streams.
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <cstring>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane::platform {

namespace {

void WriteAll(std::FILE* stream, std::string_view bytes, const char* name, TIoWhat what) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
    ThrowIoError(name, what, errno);
}

// A locale or LANGUAGE entry of Japanese: "ja", "ja_JP.UTF-8", "ja_JP.SJIS",
// "ja_JP.eucJP@x", and the "Japanese_Japan.932" of Windows' C runtime.
bool IsJapanese(std::string_view name) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if ((name[i] | 0x20) != prefix[i]) return false;
    return true;
  };
  if (startsWithNoCase("japanese")) return true;
  return startsWithNoCase("ja") &&
         (name.size() == 2 || std::string_view("_.@-").find(name[2]) != std::string_view::npos);
}

bool IsEnglish(std::string_view name) {
  return name.starts_with("en") &&
         (name.size() == 2 || std::string_view("_.@-").find(name[2]) != std::string_view::npos);
}

bool IsCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

}  // namespace

TLanguage LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (locale.empty() || IsCLocale(locale)) return TLanguage::English;
  const char* list = getenv("LANGUAGE");
  if (list && *list) {
    // The first entry of a language we have decides; with none, the texts
    // stay as written, English.
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (IsJapanese(entry)) return TLanguage::Japanese;
      if (IsEnglish(entry)) return TLanguage::English;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return TLanguage::English;
  }
  return IsJapanese(locale) ? TLanguage::Japanese : TLanguage::English;
}

void WriteStdout(std::string_view bytes) {
  WriteAll(stdout, bytes, "standard output", TIoWhat::WriteStdout);
}

// Nothing can report that standard error failed, so its name stays English.
void WriteStderr(std::string_view bytes) {
  WriteAll(stderr, bytes, "standard error", TIoWhat::Write);
  std::fflush(stderr);
}

void FlushStdout() {
  if (std::fflush(stdout) != 0) ThrowIoError("standard output", TIoWhat::WriteStdout, errno);
}

void TLineCutter::Add(const char* data, size_t size) {
  for (size_t at = 0; at < size;) {
    const char* end = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
    const size_t upTo = end ? static_cast<size_t>(end - data) : size;
    if (!FDropping) {
      const size_t room = kLongestLine - FPending.size();
      FPending.append(data + at, std::min(room, upTo - at));
      if (upTo - at > room) FDropping = true;
    }
    at = upTo;
    if (end) {
      Flush();
      ++at;
    }
  }
}

void TLineCutter::Flush() {
  if (FLine) FLine(FPending);
  FPending.clear();
  FDropping = false;
}

void TLineCutter::End() {
  if (!FPending.empty() || FDropping) Flush();
}

}  // namespace morvane::platform
