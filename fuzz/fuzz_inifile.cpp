// Fuzz target: the INI layer on arbitrary files.
//
// Input: one byte with the number of operations (low three bits) and whether
// the file exists at all (bit 7); then each operation as one kind byte and
// three length-prefixed strings (section, key, value); then the file's bytes.
//
// The file is loaded, the operations run (reads, writes and write-if-changed
// of strings and integers), and the saved file is loaded again.  Checked:
// every value written reads back, at once and after the reload; the saved
// file holds every line of the original, byte for byte and in order, except
// the key lines that were rewritten; the only new lines are the written
// keys and the section headers they needed; and no temporary file is left.
//
// Names and values are first made storable: a section has no "]", a key no
// "=" and does not start with ";" or "[", neither holds a line feed, and
// none has blanks at its ends (the format trims them).

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "Morvane_Common.h"
#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_StrToInt.h"

namespace {

using morvane::AnsiLowerCase;

// One private directory per process, made on first use and removed at exit.
const std::string& WorkDir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/morvane-fuzz-ini.XXXXXX";
    Check(mkdtemp(tmpl.data()) != nullptr);
    return tmpl + "/";
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      unlink((dir + "settings.ini").c_str());
      rmdir(dir.c_str());
    });
    return true;
  }();
  (void)cleanup;
  return dir;
}

std::string Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

std::string Storable(std::string_view text, std::string_view forbidden) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || forbidden.find(c) != std::string_view::npos) c = '_';
  return Trimmed(out);
}

std::string StorableKey(std::string_view text) {
  std::string key = Storable(text, "=");
  if (!key.empty() && (key[0] == ';' || key[0] == '[')) key.insert(0, "k");
  return key;
}

struct Line {
  std::string text, end;
};

// Lines as the INI layer sees them: split at LF, one CR before it belongs
// to the line end.
std::vector<Line> SplitLines(std::string_view data) {
  std::vector<Line> lines;
  while (!data.empty()) {
    const size_t lf = data.find('\n');
    Line line{std::string(data.substr(0, lf)), ""};
    if (lf == std::string_view::npos) {
      data = {};
    } else {
      data.remove_prefix(lf + 1);
      line.end = "\n";
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.end = "\r\n";
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The key of a "key=value" line, lower-cased; empty optional otherwise.
std::optional<std::string> KeyOfLine(std::string_view text) {
  const std::string t = Trimmed(text);
  if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return AnsiLowerCase(Trimmed(std::string_view(t).substr(0, eq)));
}

bool NoTemporaryLeft(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  Check(d != nullptr);
  bool clean = true;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != ".." && name != "settings.ini") clean = false;
  }
  closedir(d);
  return clean;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvane;
  fuzz::TInput input(data, size);

  const uint8_t head = input.Byte();
  const bool exists = (head & 0x80) == 0;
  struct Op {
    uint8_t kind;
    std::string section, key, value;
  };
  std::vector<Op> ops(head & 7);
  for (Op& op : ops) {
    op.kind = input.Byte();
    op.section = Storable(input.Prefixed(), "]");
    op.key = StorableKey(input.Prefixed());
    op.value = Storable(input.Prefixed(), "");
  }
  const std::string_view original = input.Rest();

  const std::string path = WorkDir() + "settings.ini";
  platform::RemoveFileQuietly(path);
  if (exists) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f && std::fwrite(original.data(), 1, original.size(), f) == original.size());
    Check(std::fclose(f) == 0);
  }

  // What was written, by lower-cased section and key (names match without
  // regard to letter case).  An integer reads back as that number, though
  // its text may differ ("+12" is left alone when 12 is written-if-changed).
  // A text reads back without one pair of enclosing quotes; its line holds
  // `stored` after the '='.
  struct Value {
    bool integer;
    std::string text;
    int32_t number;
    std::string stored;
  };
  auto unquoted = [](const std::string& text) {
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
      return text.substr(1, text.size() - 2);
    return text;
  };
  std::map<std::pair<std::string, std::string>, Value> written;
  auto reads_back = [](const TIniFileMine& ini, std::string_view section, std::string_view key,
                       const Value& value) {
    if (!value.integer) return ini.ReadString(section, key, "\n") == value.text;
    const int32_t other = static_cast<int32_t>(static_cast<uint32_t>(value.number) + 1u);
    return ini.ReadInteger(section, key, other) == value.number;
  };
  {
    TIniFileMine ini(path);
    for (const Op& op : ops) {
      const auto where = std::make_pair(AnsiLowerCase(op.section), AnsiLowerCase(op.key));
      const int32_t number = StrToIntDef(op.value, 0);
      switch (op.kind % 6) {
        case 0:
          ini.WriteString(op.section, op.key, op.value);
          written[where] = {false, unquoted(op.value), 0, op.value};
          break;
        case 1:
          // A line break is refused and writes nothing; any other text
          // reads back exactly, quoted where it has to be.
          if (const auto stored = TIniFileMine::StoredText(op.value)) {
            ini.CheckWriteString(op.section, op.key, op.value);
            written[where] = {false, op.value, 0, *stored};
          } else {
            bool refused = false;
            try {
              ini.CheckWriteString(op.section, op.key, op.value);
            } catch (const Error&) {
              refused = true;
            }
            Check(refused);
          }
          break;
        case 2:
          ini.WriteInteger(op.section, op.key, number);
          written[where] = {true, std::to_string(number), number, std::to_string(number)};
          break;
        case 3:
          ini.CheckWriteInteger(op.section, op.key, number);
          written[where] = {true, std::to_string(number), number, std::to_string(number)};
          break;
        case 4:
          (void)ini.ReadString(op.section, op.key, op.value);
          break;
        case 5:
          (void)ini.ReadInteger(op.section, op.key, number);
          break;
      }
      if (auto w = written.find(where); w != written.end())
        Check(reads_back(ini, op.section, op.key, w->second));
    }
  }
  Check(NoTemporaryLeft(WorkDir()));
  if (written.empty()) {
    // Nothing to write: the file is untouched (or still missing).
    Check(exists ? platform::ReadFile(path) == original : !platform::FileExists(path));
    return 0;
  }

  // Everything written reads back from the saved file.
  const TIniFileMine reloaded(path);
  for (const auto& [where, value] : written)
    Check(reads_back(reloaded, where.first, where.second, value));

  // The saved file is the original with the written key lines replaced or
  // added, and section headers added.
  // A rewritten key line keeps its line end.  Section headers are only ever
  // added at the end of the file, after all the original lines.
  auto is_written_line = [&](const Line& line, bool past_original) {
    for (const auto& [where, value] : written) {
      if (past_original && AnsiLowerCase(line.text) == "[" + where.first + "]") return true;
      const size_t eq = line.text.find('=');
      if (eq != std::string::npos && AnsiLowerCase(line.text.substr(0, eq)) == where.second &&
          line.text.substr(eq + 1) == value.stored)
        return true;
    }
    return false;
  };
  auto is_written_key = [&](const Line& line) {
    const auto key = KeyOfLine(line.text);
    if (!key) return false;
    for (const auto& entry : written)
      if (entry.first.second == *key) return true;
    return false;
  };

  const std::vector<Line> before = exists ? SplitLines(original) : std::vector<Line>{};
  const std::vector<Line> after = SplitLines(platform::ReadFile(path));
  size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    if (i < before.size() && j < after.size() && before[i].text == after[j].text &&
        (before[i].end == after[j].end ||
         (i + 1 == before.size() && before[i].end.empty() && after[j].end == "\r\n"))) {
      ++i, ++j;
    } else if (j < after.size() && is_written_line(after[j], i == before.size())) {
      ++j;
    } else {
      Check(i < before.size() && is_written_key(before[i]));
      ++i;
    }
  }
  return 0;
}
