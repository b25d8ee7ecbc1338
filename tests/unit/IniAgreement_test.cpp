// The table of INI cases that the Pascal unit runs too (tests/ini): the C++
// class must print exactly what cases.expected holds, as the Pascal class
// must, so that both read, quote, refuse and keep lines alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Morvane_Common.h"
#include "Morvane_Error.h"
#include "TestSupport.h"

namespace morvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Reads the whole file as bytes. When it cannot be opened, a non-fatal failure is recorded and the
// text is empty, so the comparison still runs and shows the difference.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Accepts either letter case. A bad digit records a failure and counts as 0, so parsing goes on.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  ADD_FAILURE() << "bad hex digit " << c;
  return 0;
}

// The fields of `text` split at each '|' that no backslash escapes, each
// with its escapes undone.
std::vector<std::string> Fields(std::string_view text) {
  // Starts with one empty field, so empty text gives one empty field and "a|" gives "a" and "". A
  // backslash keeps any character it has no name for, so "a\|b|c" gives "a|b" and "c". A backslash
  // at the very end is kept as it is.
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '|') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      switch (e) {
        case 'r': fields.back() += '\r'; break;
        case 'n': fields.back() += '\n'; break;
        case 't': fields.back() += '\t'; break;
        case 'x':
          fields.back() += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
          i += 2;
          break;
        default: fields.back() += e; break;
      }
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Quotes the bytes so the printout stays on one line. Backslash and double quote get a backslash,
// CR, LF and tab get their letters, printable ASCII stays, and every other byte becomes \x with
// two lower-case hex digits, so byte 0x7F prints as "\x7f".
std::string Escaped(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out + "\"";
}

// Runs the table; what it reads and leaves, as the Pascal program prints it.
std::string RunCases(const std::string& table) {
  std::istringstream lines(table);
  std::string out;
  TempDir dir;
  const std::string path = dir / "case.ini";
  std::unique_ptr<TIniFileMine> ini;
  std::optional<std::string> before;
  std::vector<std::string> refused;  // CheckWriteString refusals, printed on release
  // Destroys the INI object first and only then prints the refusals gathered by check since the
  // last release. So they come after every line printed while that object was open.
  auto release = [&] {
    ini.reset();
    for (const std::string& message : refused) out += "refused: " + message + "\n";
    refused.clear();
  };
  // Does nothing when no case is open. Otherwise it releases and reports: "none" when no file is
  // left, "unchanged" when the bytes equal those the last file line wrote, and otherwise the
  // file's bytes.
  auto finish = [&] {
    if (!ini) return;
    release();
    if (!std::filesystem::exists(path))
      out += "file none\n";
    else if (before && ReadBytes(path) == *before)
      out += "file unchanged\n";
    else
      out += "file " + Escaped(ReadBytes(path)) + "\n";
  };
  std::string line;
  while (std::getline(lines, line)) {
    // Blank lines and lines starting with '#' are skipped. A line starting with '[' opens a case
    // on an absent file and is echoed as the header.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      finish();
      out += line + "\n";
      std::filesystem::remove(path);
      before.reset();
      ini = std::make_unique<TIniFileMine>(path);
      continue;
    }
    // The operation is the text before the first space, or the whole line when there is none, and
    // then the fields are a single empty one.
    const size_t space = line.find(' ');
    const std::string op = line.substr(0, space);
    const std::vector<std::string> f =
        Fields(space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1));
    if (op == "file") {
      // Remembers the written bytes so finish can tell "unchanged" apart, then opens a new INI
      // object on them.
      before = f[0];
      WriteBytes(path, f[0]);
      ini = std::make_unique<TIniFileMine>(path);
    } else if (op == "read") {
      // Fields are section, key and default, and the key is printed with the value read.
      out += "read " + f[1] + " = " + Escaped(ini->ReadString(f[0], f[1], f[2])) + "\n";
    } else if (op == "check") {
      // Refusals from check wait until release, while refusals from write are printed at once.
      try {
        ini->CheckWriteString(f[0], f[1], f[2]);
      } catch (const Error& e) {
        refused.push_back(e.what());
      }
    } else if (op == "checkint") {
      ini->CheckWriteInteger(f[0], f[1], std::stoi(f[2]));
    } else if (op == "write") {
      try {
        ini->WriteString(f[0], f[1], f[2]);
      } catch (const Error& e) {
        out += "refused: " + std::string(e.what()) + "\n";
      }
    } else if (op == "reopen") {
      // Releases, so the file is left as the old object leaves it, then opens the same path again.
      release();
      ini = std::make_unique<TIniFileMine>(path);
    } else {
      ADD_FAILURE() << "unknown operation: " << line;
    }
  }
  // The table's last case has no following '[' line to finish it.
  finish();
  return out;
}

TEST(IniAgreement, TheSharedTablePrintsTheExpectedFile) {
  // MORVANE_INI_CASES is a directory path given at build time, joined to the file names by
  // string-literal concatenation.
  const std::string actual = RunCases(Slurp(MORVANE_INI_CASES "/cases.txt"));
  const std::string expected = Slurp(MORVANE_INI_CASES "/cases.expected");
  EXPECT_EQ(actual, expected);
  // On a mismatch the actual printout is also written to the temporary directory, so it can be
  // compared with cases.expected outside the test.
  if (actual != expected) {
    const auto kept = std::filesystem::temp_directory_path() / "morvane_ini_cases.actual";
    std::ofstream(kept, std::ios::binary) << actual;
    ADD_FAILURE() << "the printout is in " << kept.string();
  }
}

}  // namespace
}  // namespace morvane
