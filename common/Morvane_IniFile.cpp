#include "Morvane_IniFile.h"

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

}  // namespace

TIniFile::TIniFile(std::string file_name) : file_name_(std::move(file_name)) {
  if (!platform::FileExists(file_name_)) return;
  std::pmr::string data;
  try {
    data = platform::ReadFile(file_name_);
  } catch (const Error&) {
    return;  // unreadable reads as empty, as with the profile functions
  }
  // Each line keeps its own line end, so that it is written back as it was.
  for (TTextReader reader(data); !reader.Eof();) {
    const std::string_view text = reader.ReadLine();
    lines_.push_back({std::string(text), std::string(reader.LineEnd())});
  }
}

std::optional<size_t> TIniFile::FindKey(std::string_view section, std::string_view key) const {
  bool inside = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = SectionOf(lines_[i].text)) {
      inside = SameText(*name, section);
    } else if (inside) {
      if (auto kv = KeyValueOf(lines_[i].text); kv && SameText(kv->key, key)) return i;
    }
  }
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  auto at = FindKey(section, key);
  return std::string(at ? ValueOf(lines_[*at].text) : fallback);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  auto at = FindKey(section, key);
  return at ? StrToIntDef(ValueOf(lines_[*at].text), fallback) : fallback;
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
  auto make_line = [&](std::string_view name) {
    std::string text(name);
    text += '=';
    text += value;
    return text;
  };

  if (auto at = FindKey(section, key)) {
    // Keep the stored spelling of the key; only the value changes.
    Line& line = lines_[*at];
    line.text = make_line(KeyValueOf(line.text)->key);
    // A value that ends in CR followed by a lone LF would read back as a
    // CR LF line end, without its CR.
    if (line.end == "\n" && line.text.back() == '\r') line.end = "\r\n";
  } else {
    // After the last non-blank line of the first section of that name.
    std::optional<size_t> insert_at;
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (auto name = SectionOf(lines_[i].text)) {
        if (insert_at) break;
        inside = SameText(*name, section);
        if (inside) insert_at = i + 1;
      } else if (inside && !Trim(lines_[i].text).empty()) {
        insert_at = i + 1;
      }
    }
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
    if (insert_at) {
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insert_at),
                    Line{make_line(key), "\r\n"});
    } else {
      std::string header;
      header.append("[").append(section).append("]");
      lines_.push_back({std::move(header), "\r\n"});
      lines_.push_back({make_line(key), "\r\n"});
    }
  }
  Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::Save() const {
  try {
    TOutputFile out(file_name_);
    for (const Line& line : lines_) {
      out.Write(line.text);
      out.Write(line.end);
    }
    out.Commit();
  } catch (const Error&) {
    throw Error("%s に書き込めません", file_name_);
  }
}

}  // namespace morvane
