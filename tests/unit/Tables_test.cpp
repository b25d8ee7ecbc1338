// The tables that hold one fact each, against the other places that must
// agree with them: the type words against the shipped INI file class and
// the manuals, the warning kinds against the proof rows.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Diagnostics.h"
#include "Morvane_Pascal.h"
#include "TestSupport.h"

namespace morvane {
namespace {

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

// The words of `text` (letters, digits and "_"), in lower case.
std::set<std::string> WordsOf(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (IsLetter(c) || IsDigit(c)) {
      word += Lower(c);
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// The unit reads a field with Read<word> and writes it with
// CheckWrite<word> of the shipped INI file class: each must be declared
// there, or be one that the class inherits from the INI file class of the
// run-time library.
TEST(TypeWordTable, ShippedIniClassReadsAndWritesEveryWord) {
  const std::string unit = Lowered(test::Fixture("../../common/Morvane_common.pas"));
  const std::set<std::string> inherited = {"readstring", "readinteger", "readint64"};
  for (const TTypeWord& word : TypeWords()) {
    const std::string read = "read" + std::string(word.FWord);
    const std::string write = "checkwrite" + std::string(word.FWord);
    EXPECT_TRUE(inherited.count(read) ||
                std::regex_search(unit, std::regex("function " + read + "\\(")))
        << "no " << read << " in Morvane_common.pas";
    EXPECT_TRUE(std::regex_search(unit, std::regex("procedure " + write + "\\(")))
        << "no " << write << " in Morvane_common.pas";
  }
}

TEST(TypeWordTable, ReadmeAndManualsNameEveryWord) {
  for (const char* document : {"../../README.md", "../../docs/Morvane.1", "../../docs/Morvane10.txt"}) {
    const std::set<std::string> words = WordsOf(test::Fixture(document));
    for (const TTypeWord& word : TypeWords())
      EXPECT_TRUE(words.count(std::string(word.FWord))) << document << " does not name " << word.FWord;
  }
}

TEST(TypeWordTable, AliasesNameWordsOfTheTableOfTheSameKind) {
  for (const TTypeWord& word : TypeWords()) {
    if (word.FAliasOf.empty()) continue;
    const TTypeWord& target = TypeWordOf(word.FAliasOf);
    EXPECT_EQ(target.FKind, word.FKind) << word.FWord;
    EXPECT_TRUE(target.FAliasOf.empty()) << word.FWord << " is an alias of an alias";
    EXPECT_EQ(target.FLow, word.FLow) << word.FWord;
    EXPECT_EQ(target.FHigh, word.FHigh) << word.FWord;
    EXPECT_TRUE(SameType(word.FWord, target.FWord)) << word.FWord;
  }
}

// Each warning a definition file can get is shown by a proof row (its unit
// refused by the compiler, or the row's verdict given), or, where a compile
// cannot show it, by a diagnostics test that names the message.
struct TKindRow {
  std::string_view FId;
  TSeverity FSeverity;
  std::string_view FText;
};
constexpr TKindRow kKinds[] = {
#define MORVANE_KIND_ROW(id, severity, english, japanese) {#id, TSeverity::severity, english},
    MORVANE_DIAGNOSTICS(MORVANE_KIND_ROW)
#undef MORVANE_KIND_ROW
};

// The text of a kind as a pattern: each argument matches anything.
std::regex PatternOf(std::string_view text) {
  std::string pattern;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t end = text.find('}', i);
      pattern += ".*";
      i = end;
      continue;
    }
    if (std::string_view("\\^$.|?*+()[]{}").find(text[i]) != std::string_view::npos) pattern += '\\';
    pattern += text[i];
  }
  return std::regex(pattern);
}

// Kinds that no unit shows, with the test that does.
const std::set<std::string_view> kShownElsewhere = {
    "Text",  // free text, the words of other kinds
};

TEST(WarningKinds, EachHasAProofRow) {
  const std::string table = test::Fixture("../pascal/proof_cases.txt");
  std::vector<std::string> warned;
  size_t start = 0;
  for (size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view line(table.data() + start, end - start);
    if (!line.starts_with("warn: ")) continue;
    const size_t at = line.find(": warning: ");
    if (at != std::string_view::npos) warned.emplace_back(line.substr(at + 11));
  }
  for (const TKindRow& kind : kKinds) {
    if (kind.FSeverity != TSeverity::Warning || kShownElsewhere.count(kind.FId)) continue;
    const std::regex pattern = PatternOf(kind.FText);
    bool shown = false;
    for (const std::string& text : warned) shown = shown || std::regex_match(text, pattern);
    EXPECT_TRUE(shown) << kind.FId << " has no proof row in tests/pascal/proof_cases.txt";
  }
}

}  // namespace
}  // namespace morvane
