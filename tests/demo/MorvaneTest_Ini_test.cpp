// The demo's data classes: which copy of the item each operation reaches,
// and what construction, iniRead, iniWrite and destruction do with the INI
// file beside the executable (here: beside this test program).
#include "MorvaneTest_Ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using morvane::ChangeFileExt;
using morvane::ExtractFileName;
using morvane::platform::ExecutablePath;

// The INI file sits beside the executable under the same name with its extension changed to
// ".ini", so a program at d/demo_test reads and writes d/demo_test.ini.
std::string IniPath() {
  return ChangeFileExt(ExecutablePath(), ".ini");
}
// The section is the executable's file name without its extension, so d/demo_test.exe gives
// "demo_test"; FileAndSectionFollowTheExecutable checks that the object picks the same one.
std::string Section() {
  return ChangeFileExt(ExtractFileName(ExecutablePath()), "");
}

// The file as the INI writer leaves it with one key in our section.
std::string IniWith(const std::string& value) {
  // With "\r\n" line ends and only the one key, an exact match against ReadFile also shows that
  // the writer adds nothing else to a file it creates.
  return "[" + Section() + "]\r\nStringItem=" + value + "\r\n";
}

void WriteFile(const std::string& path, const std::string& text) {
  morvane::test::WriteBytes(path, text);
}

std::optional<std::string> ReadFile(const std::string& path) {
  return morvane::test::ReadBytesIfAny(path);
}

// An inode of 0 is taken as a failed look-up, so a missing file is reported here, yet a value is
// still returned for the caller's comparison.
ino_t InodeOf(const std::string& path) {
  const ino_t inode = morvane::test::Inode(path);
  EXPECT_NE(inode, 0u) << path;
  return inode;
}

// The four copies of the item: TZero's, TOption's, TIniter's, TParam's.
struct Copies {
  // Each field holds what that class's own GetSelfStringItem returns, base first; the defaulted ==
  // lets a row compare all four in one EXPECT_EQ, and operator<< prints them when it fails.
  std::string zero, option, initer, param;
  bool operator==(const Copies&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Copies& c) {
  return out << '"' << c.zero << "\" / \"" << c.option << "\" / \"" << c.initer << "\" / \""
             << c.param << '"';
}

Copies CopiesOf(const TParam& p) {
  // Qualified calls bypass virtual dispatch, so each reads the copy that class itself holds, not
  // the final override's.
  return {p.TZero::GetSelfStringItem(), p.TOption::GetSelfStringItem(),
          p.TIniter::GetSelfStringItem(), p.TParam::GetSelfStringItem()};
}

void BlankAll(TParam& p) {
  // Empties all four copies, so a later step shows which copy an operation refills with its own
  // default.
  p.TZero::SetSelfStringItem("");
  p.TOption::SetSelfStringItem("");
  p.TIniter::SetSelfStringItem("");
  p.TParam::SetSelfStringItem("");
}

class DemoDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Remove(); }
  void TearDown() override { Remove(); }
  static void Remove() {
    std::error_code ignored;
    // The error code absorbs the case where nothing is there; remove_all also clears a directory
    // left at the path by UnwritableFileRaisesAndLeavesTheItemsAlone.
    fs::remove_all(IniPath(), ignored);
  }
};

struct Row {
  const char* sequence;
  std::optional<std::string> stored;   // the key's value in the file at start
  std::function<void(TParam&)> steps;  // on a new object
  Copies copies;                       // afterwards
  std::string dispatched;              // GetStringItem afterwards
  std::optional<std::string> file;     // the file afterwards; nullopt: no file
};

TEST_F(DemoDataTest, EachOperationReachesItsCopy) {
  const std::string A = "alpha", B = "beta";
  // On construction the copies are "000", "111", "000", "000"; a stored key reaches only TOption's
  // copy, and the dispatched GetStringItem reads TParam's.
  const Row rows[] = {
      {"nothing", {}, [](TParam&) {}, {"000", "111", "000", "000"}, "000", {}},
      {"the key holds A at start", A, [](TParam&) {}, {"000", A, "000", "000"}, "000", IniWith(A)},
      {"the key is empty at start",
       "",
       [](TParam&) {},
       {"000", "", "000", "000"},
       "000",
       IniWith("")},
      {"TOption's SetSelfStringItem(A)",
       {},
       [&](TParam& p) { p.TOption::SetSelfStringItem(A); },
       {"000", A, "000", "000"},
       "000",
       {}},
      {"SetStringItem(A) through a TZero&",
       {},
       [&](TParam& p) { static_cast<TZero&>(p).SetStringItem(A); },
       {"000", "111", "000", A},
       A,
       {}},
      {"SetStringItem(A) through a TOption&",
       {},
       [&](TParam& p) { static_cast<TOption&>(p).SetStringItem(A); },
       {"000", "111", "000", A},
       A,
       {}},
      {"SetStringItem(A) through a TIniter&",
       {},
       [&](TParam& p) { static_cast<TIniter&>(p).SetStringItem(A); },
       {"000", "111", "000", A},
       A,
       {}},
      {"SetStringItem(A) through a TParam&",
       {},
       [&](TParam& p) { p.SetStringItem(A); },
       {"000", "111", "000", A},
       A,
       {}},
      {"TIniter's InitialSelf",
       {},
       [](TParam& p) { p.TIniter::InitialSelf(); },
       {"000", "111", "222", "000"},
       "000",
       {}},
      {"TParam's InitialSelf",
       {},
       [](TParam& p) { p.TParam::InitialSelf(); },
       {"000", "111", "000", "333"},
       "333",
       {}},
      {"all blank, then TZero's InitialSelf",
       {},
       [](TParam& p) {
         // After BlankAll only TZero's copy gets its "000" back; the other three stay empty.
         BlankAll(p);
         p.TZero::InitialSelf();
       },
       {"000", "", "", ""},
       "",
       {}},
      {"all blank, then TOption's InitialSelf",
       {},
       [](TParam& p) {
         // TOption's InitialSelf likewise refills only its own copy, with "111", so the dispatched
         // read still sees TParam's empty one.
         BlankAll(p);
         p.TOption::InitialSelf();
       },
       {"", "111", "", ""},
       "",
       {}},
      {"the dispatched Initial",
       {},
       [](TParam& p) { static_cast<TZero&>(p).Initial(); },
       {"000", "000", "000", "000"},
       "000",
       {}},
      {"the dispatched Initial, with A stored",
       A,
       [](TParam& p) { static_cast<TZero&>(p).Initial(); },
       {"000", "000", "000", "000"},
       "000",
       IniWith(A)},
      {"each class's SetSelfStringItem with the empty text",
       {},
       BlankAll,
       {"", "", "", ""},
       "",
       {}},
      {"TZero's SetAllSelf(A)",
       {},
       [&](TParam& p) { p.TZero::SetAllSelf(A); },
       {A, "111", "000", "000"},
       "000",
       {}},
      {"TParam's SetAllSelf(A)",
       {},
       [&](TParam& p) { p.TParam::SetAllSelf(A); },
       {"000", "111", "000", A},
       A,
       {}},
      {"TIniter's SetSelfStringItem(A), iniWrite, iniRead",
       {},
       [&](TParam& p) {
         // iniWrite saves TIniter's copy and iniRead loads the key into TOption's copy, so both
         // end as A while TZero and TParam keep "000".
         p.TIniter::SetSelfStringItem(A);
         p.iniWrite();
         p.iniRead();
       },
       {"000", A, A, "000"},
       "000",
       IniWith(A)},
      {"TOption's SetSelfStringItem(B), iniWrite",
       {},
       [&](TParam& p) {
         // B goes only into TOption's copy; iniWrite stores TIniter's unchanged "000", so the file
         // holds "000", not B.
         p.TOption::SetSelfStringItem(B);
         p.iniWrite();
       },
       {"000", B, "000", "000"},
       "000",
       IniWith("000")},
      {"TParam's SetSelfStringItem(B), iniWrite, with A stored",
       A,
       [&](TParam& p) {
         // A is read into TOption's copy at construction and survives the write, while the file
         // takes TIniter's "000".
         p.TParam::SetSelfStringItem(B);
         p.iniWrite();
       },
       {"000", A, "000", B},
       B,
       IniWith("000")},
  };

  // Each row starts without a file and with a new object, and the inner block ends the object's
  // life before the file is read.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sequence);
    Remove();
    if (row.stored) WriteFile(IniPath(), IniWith(*row.stored));
    {
      TParam param;
      row.steps(param);
      EXPECT_EQ(CopiesOf(param), row.copies);
      EXPECT_EQ(static_cast<TZero&>(param).GetStringItem(), row.dispatched);
    }  // released without Destroy(): nothing saved here
    // A row.file of nullopt requires that no file exist at all.
    EXPECT_EQ(ReadFile(IniPath()), row.file);
  }
}

TEST_F(DemoDataTest, FileAndSectionFollowTheExecutable) {
  TParam param;
  const std::string exe = ExecutablePath();
  // The expected names come from std::filesystem rather than ChangeFileExt, a check against a
  // second way of deriving them.
  EXPECT_EQ(param.GetFileName(), fs::path(exe).replace_extension(".ini").string());
  EXPECT_EQ(param.GetSection(), fs::path(exe).stem().string());

  // Initial recomputes them; the INI file is not touched.
  static_cast<TZero&>(param).Initial();
  // Changing both names and then calling Initial shows that Initial restores the executable-based
  // file and section, and neither call creates the file.
  param.SetFileName("elsewhere.ini");
  param.SetSection("Elsewhere");
  static_cast<TZero&>(param).Initial();
  EXPECT_EQ(param.TIniter::GetSelfFileName(), IniPath());
  EXPECT_EQ(param.TIniter::GetSelfSection(), Section());
  EXPECT_FALSE(fs::exists(IniPath()));
}

// Destruction saves TIniter's copy as it is at that moment, leaving the other
// sections and keys of the file as they were.
TEST_F(DemoDataTest, DestroySavesTIniterCopy) {
  // A comment line, another section with the same key, and an extra key in our section; the
  // expected text differs from this only in our StringItem value.
  const std::string before =
      "; kept\r\n[Other]\r\nStringItem=other\r\n[" + Section() + "]\r\nKey=1\r\nStringItem=old\r\n";
  WriteFile(IniPath(), before);
  auto param = std::make_unique<TParam>();
  // Construction has loaded the stored "old" into TOption's copy.
  EXPECT_EQ(param->TOption::GetSelfStringItem(), "old");
  param->TIniter::SetSelfStringItem("first");
  param->TIniter::SetSelfStringItem("last");
  param->TParam::SetSelfStringItem("not this");
  // Only TIniter's copy at release time, "last", reaches the file; TParam's "not this" does not.
  Free(std::move(param));
  EXPECT_EQ(ReadFile(IniPath()), "; kept\r\n[Other]\r\nStringItem=other\r\n[" + Section() +
                                     "]\r\nKey=1\r\nStringItem=last\r\n");
}

TEST_F(DemoDataTest, WriteLeavesAnUnchangedFileAlone) {
  TParam param;
  param.iniWrite();
  // The first write creates the file; an unchanged second write must keep the same inode, which a
  // replacing write would change.
  const ino_t first = InodeOf(IniPath());  // each real write replaces the file
  param.iniWrite();
  EXPECT_EQ(InodeOf(IniPath()), first);
  EXPECT_EQ(ReadFile(IniPath()), IniWith("000"));
}

TEST_F(DemoDataTest, OverloadsSwitchSectionAndFile) {
  const std::string other = IniPath() + ".other";
  TParam param;
  param.TIniter::SetSelfStringItem("x");
  // The one-argument overload switches the object's section before writing, so a new file holds
  // only that section.
  param.iniWrite("Second");
  EXPECT_EQ(param.GetSection(), "Second");
  EXPECT_EQ(ReadFile(IniPath()), "[Second]\r\nStringItem=x\r\n");

  // The two-argument overload also switches the file, which gets only the Third section.
  param.iniWrite("Third", other);
  EXPECT_EQ(param.GetFileName(), other);
  EXPECT_EQ(ReadFile(other), "[Third]\r\nStringItem=x\r\n");

  WriteFile(IniPath(), "[Second]\r\nStringItem=from second\r\n");
  // Reading with both arguments switches the section and the file, then loads the key into
  // TOption's copy.
  param.iniRead("Second", IniPath());
  EXPECT_EQ(param.GetFileName(), IniPath());
  EXPECT_EQ(param.TOption::GetSelfStringItem(), "from second");
  // For a section absent from the file, TOption's copy falls back to "111", as with no file at
  // all.
  param.iniRead("Missing");
  EXPECT_EQ(param.GetSection(), "Missing");
  EXPECT_EQ(param.TOption::GetSelfStringItem(), "111");
  fs::remove(other);
}

// A directory in the INI file's place cannot be written to.
TEST_F(DemoDataTest, UnwritableFileRaisesAndLeavesTheItemsAlone) {
  // With a directory in the file's place, the constructor's read finds no key, so all copies keep
  // their defaults.
  fs::create_directory(IniPath());
  auto param = std::make_unique<TParam>();  // reads as missing
  EXPECT_EQ(CopiesOf(*param), (Copies{"000", "111", "000", "000"}));
  param->TIniter::SetSelfStringItem("kept");
  try {
    param->iniWrite();
    ADD_FAILURE() << "iniWrite did not fail";
  } catch (const morvane::Error& error) {
    // The message is the path followed by fixed text, compared exactly.
    EXPECT_STREQ(error.what(), (IniPath() + " に書き込めません").c_str());
  }
  // The failed write changed no copy; TIniter's copy is still "kept".
  EXPECT_EQ(CopiesOf(*param), (Copies{"000", "111", "kept", "000"}));
  // Destruction fails the same way and still releases the object.
  EXPECT_THROW(Free(std::move(param)), morvane::Error);
  EXPECT_TRUE(fs::is_directory(IniPath()));
}

}  // namespace
