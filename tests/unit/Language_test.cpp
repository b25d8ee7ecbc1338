// The user's language: how the environment chooses it, and that every
// console text and every diagnostic exists in each language.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_CommandLine.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"
#include "TestSupport.h"

namespace morvane::test {
namespace {

using platform::TLanguage;
constexpr TLanguage kEnglish = TLanguage::English;
constexpr TLanguage kJapanese = TLanguage::Japanese;

TEST(Language, ChosenByTheEnvironmentAsMessageCatalogsAre) {
  const struct {
    std::map<std::string, std::string> FEnv;
    TLanguage FLanguage;
  } cases[] = {
      {{}, kEnglish},
      {{{"LANG", "C"}}, kEnglish},
      {{{"LANG", "POSIX"}}, kEnglish},
      {{{"LANG", "C.UTF-8"}}, kEnglish},
      {{{"LANG", "en_US.UTF-8"}}, kEnglish},
      {{{"LANG", "de_DE.UTF-8"}}, kEnglish},
      {{{"LANG", "ja"}}, kJapanese},
      {{{"LANG", "ja_JP"}}, kJapanese},
      {{{"LANG", "ja_JP.UTF-8"}}, kJapanese},
      {{{"LANG", "ja_JP.SJIS"}}, kJapanese},
      {{{"LANG", "ja_JP.eucJP"}}, kJapanese},
      {{{"LANG", "ja_JP.utf8@euro"}}, kJapanese},
      {{{"LANG", "Japanese_Japan.932"}}, kJapanese},
      {{{"LANG", "jam_JM"}}, kEnglish},  // Jamaican, not Japanese
      // LC_ALL, then LC_MESSAGES, then LANG; an empty one does not count.
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, kEnglish},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "C"}}, kJapanese},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}}, kJapanese},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, kEnglish},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, kJapanese},
      // LANGUAGE goes first, but not in the C locale.
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, kJapanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en"}}, kEnglish},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ja_JP:en"}}, kJapanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "fr"}}, kEnglish},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", ""}}, kJapanese},
      {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, kEnglish},
      {{{"LANGUAGE", "ja"}}, kEnglish},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.FEnv) shown += name + "=" + value + " ";
    const TLanguage language = platform::LanguageOfEnvironment([&](const char* name) {
      const auto found = c.FEnv.find(name);
      return found == c.FEnv.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(language, c.FLanguage) << shown;
  }
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// "{1}", "{q2}", ... as a set.
std::set<std::string> Arguments(std::string_view text) {
  std::set<std::string> found;
  for (size_t at = 0; (at = text.find('{', at)) != std::string_view::npos; ++at) {
    const size_t close = text.find('}', at);
    if (close != std::string_view::npos && close - at <= 3)
      found.insert(std::string(text.substr(at, close - at + 1)));
  }
  return found;
}

TEST(Language, EveryConsoleTextInBothLanguages) {
  const struct {
    TText FId;
    const char* FName;
  } texts[] = {
#define MORVANE_TEXT_ROW(id, english, japanese) {TText::id, #id},
      MORVANE_TEXTS(MORVANE_TEXT_ROW)
#undef MORVANE_TEXT_ROW
  };
  for (const auto& t : texts) {
    const std::string_view english = TextOf(t.FId, kEnglish);
    const std::string_view japanese = TextOf(t.FId, kJapanese);
    EXPECT_FALSE(english.empty()) << t.FName;
    EXPECT_FALSE(japanese.empty()) << t.FName;
    EXPECT_TRUE(IsAscii(english)) << t.FName << ": nothing Japanese in English";
    EXPECT_EQ(Arguments(english), Arguments(japanese)) << t.FName;
  }
}

TEST(Language, EveryDiagnosticInBothLanguages) {
  const struct {
    TDiag FId;
    const char* FName;
  } kinds[] = {
#define MORVANE_DIAGNOSTIC_ROW(id, severity, english, japanese) {TDiag::id, #id},
      MORVANE_DIAGNOSTICS(MORVANE_DIAGNOSTIC_ROW)
#undef MORVANE_DIAGNOSTIC_ROW
  };
  for (const auto& k : kinds) {
    const std::string_view english = DiagnosticText(k.FId, kEnglish);
    const std::string_view japanese = DiagnosticText(k.FId, kJapanese);
    EXPECT_FALSE(english.empty()) << k.FName;
    EXPECT_FALSE(japanese.empty()) << k.FName;
    EXPECT_TRUE(IsAscii(english)) << k.FName;
    if (k.FId != TDiag::Text) {
      EXPECT_NE(english, japanese) << k.FName << ": not translated";
    }
    // A translation uses only the English text's arguments, and leaves out
    // none but a word that only English needs ("space"/"spaces",
    // "number"/"whole number"), which is the last one.
    const std::set<std::string> ours = Arguments(english), theirs = Arguments(japanese);
    for (const std::string& arg : theirs) EXPECT_TRUE(ours.count(arg)) << k.FName << " " << arg;
    for (const std::string& arg : ours) {
      if (!theirs.count(arg)) {
        EXPECT_EQ(arg, "{" + std::to_string(ours.size()) + "}") << k.FName;
      }
    }
  }
}

// The help in Japanese is the classic text (the fixtures under help/), in
// English the same lines translated (help/en/); both as written, UTF-8, in
// this process, whose console conversion is not set up.
TEST(Language, HelpTextsInBothLanguages) {
  const struct {
    THelpLevel FLevel;
    const char* FFixture;
  } levels[] = {
      {THelpLevel::Short, "short.txt"},
      {THelpLevel::Simple, "simple.txt"},
      {THelpLevel::Options, "options.txt"},
      {THelpLevel::Detailed, "detailed.txt"},
  };
  for (const auto& l : levels) {
    EXPECT_EQ(HelpText(l.FLevel, "/usr/bin/Morvane", kJapanese), Fixture(std::string("help/") + l.FFixture))
        << l.FFixture;
    EXPECT_EQ(HelpText(l.FLevel, "/usr/bin/Morvane", kEnglish),
              Fixture(std::string("help/en/") + l.FFixture))
        << l.FFixture;
  }
  EXPECT_EQ(HelpText(THelpLevel::Short, "/x/gen", kJapanese), Fixture("help/short_gen.txt"));
  EXPECT_EQ(HelpText(THelpLevel::Short, "/x/gen", kEnglish), Fixture("help/en/short_gen.txt"));
}

TEST(Language, DiagnosticsTranslateTheSentenceOnly) {
  TDiagnostics out;
  out.Add(TDiag::ClassTwice, 3, {"TA", 1});
  out.Add(TDiag::IndentWidth, 4, {2, "spaces"});
  EXPECT_EQ(out.Report("d.txt", kEnglish),
            "d.txt:3: warning: class TA is declared twice (first on line 1): rename one\r\n"
            "d.txt:4: error: a field line must start with exactly 2 spaces\r\n");
  EXPECT_EQ(out.Report("d.txt", kJapanese),
            "d.txt:3: warning: クラスTAが2回宣言されています(最初は1行目): "
            "どちらかの名前を変えてください\r\n"
            "d.txt:4: error: フィールド行はちょうど2個のスペースで始めてください\r\n");
}

}  // namespace
}  // namespace morvane::test
