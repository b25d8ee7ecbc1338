#include "Morvane_IniFile.h"

#include <algorithm>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Platform.h"
#include "Morvane_StrToInt.h"
#include "Morvane_TextReader.h"

namespace morvane {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// The section named by a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

struct KeyValue {
  std::string_view key, value;
};

// The key and value of a "key=value" line, or nullopt for any other line.
std::optional<KeyValue> KeyValueOf(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') return std::nullopt;
  size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyValue{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

std::string_view ValueOf(std::string_view line) { return KeyValueOf(line)->value; }

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

size_t TIniFile::TNoCaseHash::operator()(std::string_view text) const {
  size_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TIniFile::TNoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return SameText(a, b);
}

TIniFile::TIniFile(std::string fileName, TIniLoad load) : FFileName(std::move(fileName)) {
  std::optional<std::pmr::string> data;
  try {
    data = platform::ReadFileIfAny(FFileName);
  } catch (const Error&) {
    if (load == TIniLoad::FolderIsAnError || !platform::DirectoryExists(FFileName)) throw;
  }
  if (!data) return;
  FText = std::move(*data);
  // Each line keeps its own line end, so that it is written back as it was.
  // Lines and section headers are found here, once; keys are indexed per
  // section when it is first asked about.  Counted first, so that the
  // lines take their room once.
  const size_t lines = static_cast<size_t>(std::count(FText.begin(), FText.end(), '\n')) + 1;
  FLines.reserve(lines);
  FIsHeader.reserve(lines);
  for (TTextReader reader(FText); !reader.Eof();) {
    const std::string_view text = reader.ReadLine();
    const auto section = SectionOf(text);
    if (section) FSections[*section].FHeaders.push_back(FLines.size());
    FIsHeader.push_back(section.has_value());
    FLines.push_back({text, reader.LineEnd()});
  }
  FRead = FLines.size();
}

TIniFile::TSection* TIniFile::Find(std::string_view section) const {
  const auto found = FSections.find(section);
  if (found == FSections.end()) return nullptr;
  TSection& s = found->second;
  if (!s.FIndexed) {
    // Every section of the name; the first key of a name wins.  A new key
    // goes after the last non-blank line of the first section.
    s.FLast = s.FHeaders.front();
    for (const size_t header : s.FHeaders) {
      for (size_t i = header + 1; i < FRead && !FIsHeader[i]; ++i) {
        const std::string_view text = FLines[i].FText;
        if (auto kv = KeyValueOf(text)) s.FKeys.try_emplace(kv->key, i);
        if (header == s.FHeaders.front() && !Trim(text).empty()) s.FLast = i;
      }
    }
    s.FIndexed = true;
  }
  return &s;
}

const TIniFile::TLine* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const TSection* s = Find(section);
  if (!s) return nullptr;
  const auto at = s->FKeys.find(key);
  return at == s->FKeys.end() ? nullptr : &FLines[at->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const TLine* line = FindKey(section, key);
  return std::string(line ? ValueOf(line->FText) : fallback);
}

size_t TIniFile::KeyLine(std::string_view section, std::string_view key) const {
  const TLine* line = FindKey(section, key);
  const size_t index = line ? static_cast<size_t>(line - FLines.data()) : FRead;
  return index < FRead ? index + 1 : 0;
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  const TLine* line = FindKey(section, key);
  return line ? StrToIntDef(ValueOf(line->FText), fallback) : fallback;
}

size_t TIniFile::AddLine(std::string text) {
  FLines.push_back({FWritten.emplace_back(std::move(text)), kCrLf});
  return FLines.size() - 1;
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
  auto make_line = [&](std::string_view name) {
    std::string text(name);
    text += '=';
    text += value;
    return text;
  };

  TSection* s = Find(section);
  if (s) {
    if (const auto at = s->FKeys.find(key); at != s->FKeys.end()) {
      // Keep the stored spelling of the key; only the value changes.  The
      // old text stays with the object, so the index may keep pointing
      // into it.
      TLine& line = FLines[at->second];
      line.FText = FWritten.emplace_back(make_line(KeyValueOf(line.FText)->key));
      // A value that ends in CR followed by a lone LF would read back as a
      // CR LF line end, without its CR.
      if (line.FEnd == "\n" && line.FText.back() == '\r') line.FEnd = kCrLf;
      FChanged = true;
      if (FUpdating == 0) Save();
      return;
    }
  }

  if (FRead > 0 && FLines[FRead - 1].FEnd.empty()) FLines[FRead - 1].FEnd = kCrLf;
  if (!s) {
    // A new section at the end.
    std::string header;
    header.append("[").append(section).append("]");
    const size_t at = AddLine(std::move(header));
    FTail.push_back(at);
    s = &FSections[FWritten.emplace_back(section)];
    s->FIndexed = s->FAdded = true;
    s->FLast = at;
  }
  const size_t at = AddLine(make_line(key));
  FAfter[s->FLast].push_back(at);
  s->FLast = at;
  s->FKeys.try_emplace(KeyValueOf(FLines[at].FText)->key, at);
  FChanged = true;
  if (FUpdating == 0) Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::EndUpdate() {
  if (--FUpdating == 0 && FChanged) Save();
}

void TIniFile::Save() {
  try {
    TOutputFile out(FFileName, true);
    // The lines in file order, each followed by the lines added after it
    // (which may have lines added after them in turn), then new sections.
    std::vector<size_t> pending;
    auto write = [&](size_t first) {
      pending.push_back(first);
      while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        out.Write(FLines[at].FText);
        out.Write(FLines[at].FEnd);
        if (const auto after = FAfter.find(at); after != FAfter.end())
          pending.insert(pending.end(), after->second.rbegin(), after->second.rend());
      }
    };
    for (size_t at = 0; at < FRead; ++at) write(at);
    for (const size_t at : FTail) write(at);
    out.Commit();
  } catch (const Error& e) {
    throw Error("%s に書き込めません", FFileName, e.Reason());
  }
  FChanged = false;
}

}  // namespace morvane
