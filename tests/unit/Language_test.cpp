// The user's language: how the environment chooses it, and that every
// console text and every diagnostic exists in each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Generate.h"
#include "Morvane_CommandLine.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"
#include "Morvane_ini.h"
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

// The words a check puts into a sentence: each in both languages, the
// Japanese one with no English letter in it (a word left in English is what
// a Japanese reader of a diagnostic should never meet).
TEST(Language, EveryWordInBothLanguages) {
  const struct {
    TWord FId;
    const char* FName;
  } words[] = {
#define MORVANE_WORD_ROW(id, english, japanese) {TWord::id, #id},
      MORVANE_WORDS(MORVANE_WORD_ROW)
#undef MORVANE_WORD_ROW
  };
  for (const auto& w : words) {
    const std::string_view english = WordText(w.FId, kEnglish);
    const std::string_view japanese = WordText(w.FId, kJapanese);
    EXPECT_FALSE(english.empty()) << w.FName;
    EXPECT_TRUE(IsAscii(english)) << w.FName;
    EXPECT_FALSE(japanese.empty()) << w.FName;
    EXPECT_TRUE(std::none_of(japanese.begin(), japanese.end(),
                             [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
        << w.FName << ": " << japanese;
  }
}

// The words the checks choose (what a value is, what it should be, the kind
// of a number field) follow the report's language like the sentence around
// them; what the user wrote (names, type words, values) stays as written.
TEST(Language, WordsOfTheChecksFollowTheReport) {
  ApplySettings(TOption());
  TChecked list;
  EXPECT_TRUE(test::ReadText(list,
                             "TA\n  FOffline:boolean;1\n  FFromOffline:byte;GetOffline\n"
                             "  FFormat:double;DefaultFormatSettings\n  FCount:integer;\n"
                             "  FZoom:double;\n",
                             kShippedUnit, "const\n  Sep: Char = ', ';\n  Port: Word = 80.5;\n"));
  EXPECT_EQ(list.Diagnostics().Report("d.txt", kEnglish),
            "d.txt:3: warning: the initial value \"GetOffline\" of byte field FFromOffline names "
            "GetOffline, which is a boolean, not a whole number: write a whole number\r\n"
            "d.txt:4: warning: the initial value \"DefaultFormatSettings\" of double field FFormat "
            "names DefaultFormatSettings, which is of another type, not a number: write a "
            "number\r\n"
            "d.txt:5: warning: whole-number field FCount has no initial value: write a number\r\n"
            "d.txt:6: warning: real-number field FZoom has no initial value: write a number\r\n");
  EXPECT_EQ(list.Diagnostics().Report("d.txt", kJapanese),
            "d.txt:3: warning: byte型のフィールドFFromOfflineの初期値\"GetOffline\"が指す"
            "GetOfflineは真偽値で、整数ではありません: 整数を書いてください\r\n"
            "d.txt:4: warning: double型のフィールドFFormatの初期値\"DefaultFormatSettings\"が指す"
            "DefaultFormatSettingsは別の型の値で、数値ではありません: 数値を書いてください\r\n"
            "d.txt:5: warning: 整数型のフィールドFCountに初期値がありません: 数値を書いてください\r\n"
            "d.txt:6: warning: 実数型のフィールドFZoomに初期値がありません: 数値を書いてください\r\n");
  EXPECT_EQ(list.CompanionDiagnostics().Report("d.const", kEnglish),
            "d.const:2: warning: Sep is declared Char, but its value is a text: write a "
            "character\r\n"
            "d.const:3: warning: Port is declared Word, but its value is a real number: write a "
            "whole number\r\n");
  EXPECT_EQ(list.CompanionDiagnostics().Report("d.const", kJapanese),
            "d.const:2: warning: SepはCharと宣言されていますが、値は文字列です: "
            "文字を書いてください\r\n"
            "d.const:3: warning: PortはWordと宣言されていますが、値は実数です: "
            "整数を書いてください\r\n");
}

// An error on a file is worded from the catalog: in English as the error
// itself says it (what() stays the same for every other reader), in
// Japanese in Japanese.
TEST(Language, FileErrorsWordedFromTheCatalog) {
  for (const TIoWhat what :
       {TIoWhat::Open, TIoWhat::Read, TIoWhat::Write, TIoWhat::SetTime, TIoWhat::CreateFolder,
        TIoWhat::LockFolder, TIoWhat::Locate, TIoWhat::WriteUnitThere, TIoWhat::WriteStdout}) {
    const std::string_view english = TextOf(TextOfIo(what), kEnglish);
    EXPECT_EQ(english, "{1}: " + std::string(IoWhatText(what)));
    const std::string_view japanese = TextOf(TextOfIo(what), kJapanese);
    EXPECT_TRUE(japanese.starts_with("{1}: ") && !IsAscii(japanese)) << english;
  }
  try {
    ThrowIoError("dir/x.pas", TIoWhat::Write, "Permission denied");
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "dir/x.pas: cannot write: Permission denied");
    EXPECT_EQ(e.IoWhat(), TIoWhat::Write);
    EXPECT_EQ(e.Path(), "dir/x.pas");
    EXPECT_EQ(e.Reason(), "Permission denied");
  }
}

// Our own reasons for refusing a file: the catalog's English is what the
// error holds, the Japanese has none of it; a reason said of another file
// (a link on the way) keeps that file's path before it.
TEST(Language, OwnReasonsWordedFromTheCatalog) {
  for (const TOwnReason reason :
       {TOwnReason::NotRegularFifo, TOwnReason::NotRegularCharDevice,
        TOwnReason::NotRegularBlockDevice, TOwnReason::NotRegularSocket,
        TOwnReason::NotRegularSpecial, TOwnReason::NotRegularDeviceOrPipe,
        TOwnReason::LinkOfOtherUser, TOwnReason::LockHeld}) {
    const std::string english = ConsoleText(TextOfOwn(reason), {"10"}, kEnglish);
    EXPECT_EQ(english, OwnReasonText({reason, "10"}));
    const std::string_view japanese = TextOf(TextOfOwn(reason), kJapanese);
    EXPECT_FALSE(IsAscii(japanese)) << english;
  }
  try {
    ThrowIoError("/tmp/x.pas", TIoWhat::Write, TOwnWhy{TOwnReason::LinkOfOtherUser, "1000", "/tmp/l"});
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "/tmp/x.pas: cannot write: /tmp/l: link owned by another user (uid 1000) in a "
                 "world-writable sticky folder: not followed");
    EXPECT_EQ(e.OwnReason().FReason, TOwnReason::LinkOfOtherUser);
    EXPECT_EQ(e.OwnReason().FPath, "/tmp/l");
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
  out.Add(TDiag::IndentWidth, 4, {2, TWord::Spaces});
  out.Add(TDiag::IndentWidth, 5, {1, TWord::Space});
  // A long name is cut, and its length said in the report's language.
  const std::string longName(70, 'F');
  out.Add(TDiag::FieldReserved, 6, {longName});
  out.Add(TDiag::SettingNotUnit, 7, {"UseUnit", longName});
  EXPECT_EQ(out.Report("d.txt", kEnglish),
            "d.txt:3: warning: class TA is declared twice (first on line 1): rename one\r\n"
            "d.txt:4: error: a field line must start with exactly 2 spaces\r\n"
            "d.txt:5: error: a field line must start with exactly 1 space\r\n"
            "d.txt:6: warning: field name \"" + std::string(64, 'F') +
                "...\" (70 bytes) is a reserved word: choose another name\r\n"
            "d.txt:7: warning: UseUnit=" + std::string(64, 'F') +
                "... (70 bytes) is not a unit name: use letters, digits and \"_\"\r\n");
  EXPECT_EQ(out.Report("d.txt", kJapanese),
            "d.txt:3: warning: クラスTAが2回宣言されています(最初は1行目): "
            "どちらかの名前を変えてください\r\n"
            "d.txt:4: error: フィールド行はちょうど2個のスペースで始めてください\r\n"
            "d.txt:5: error: フィールド行はちょうど1個のスペースで始めてください\r\n"
            "d.txt:6: warning: フィールド名\"" + std::string(64, 'F') +
                "...\"(70バイト)は予約語です: 別の名前にしてください\r\n"
            "d.txt:7: warning: UseUnit=" + std::string(64, 'F') +
                "...(70バイト)はユニット名ではありません: 英字、数字、\"_\"を使ってください\r\n");
}

}  // namespace
}  // namespace morvane::test
