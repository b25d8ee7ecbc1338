/*
 * Checks TIniter end to end. A default object takes its file name and section from the running
 * executable. iniRead lays stored values over the defaults, and iniWrite writes the file only when
 * something changed. The setters and Initial move values into and out of the object. Each file
 * test works in a fresh TempDir and compares the bytes on disk with a fixture or a literal CR LF
 * text.
 */
#include "Morvane_ini.h"

#include <gtest/gtest.h>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "TestSupport.h"

namespace morvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The file name is the executable path with its extension changed to ".ini", and the section is
// the executable's file name with its extension removed.
TEST(Settings, LiveBesideTheExecutableInItsSection) {
  TIniter settings;
  const std::string exe = platform::ExecutablePath();
  EXPECT_EQ(settings.GetFileName(), ChangeFileExt(exe, ".ini"));
  EXPECT_EQ(settings.GetSection(), ChangeFileExt(ExtractFileName(exe), ""));
}

TEST(Settings, FirstSaveWritesEveryKeyInOrderAndLaterSavesNothing) {
  TempDir dir;
  const std::string path = dir / "Morvane.ini";
  TIniter settings;
  settings.iniRead("Morvane", path);
  EXPECT_EQ(settings.GetTab(), 2);
  EXPECT_EQ(settings.GetUseUnit(), "Morvane_common");
  settings.iniWrite();
  EXPECT_EQ(ReadBytes(path), test::Fixture("settings/first_run.ini"));

  // The inode shows whether the second save left the same file in place; a zero would mean the
  // file was not found, and the comparison would prove nothing.
  const ino_t before = test::Inode(path);
  ASSERT_NE(before, 0u);
  TIniter again;
  again.iniRead("Morvane", path);
  again.iniWrite();
  EXPECT_EQ(test::Inode(path), before) << "unchanged settings must leave the file alone";
  EXPECT_EQ(ReadBytes(path), test::Fixture("settings/first_run.ini"));
}

TEST(Settings, StoredValuesOverDefaults) {
  TempDir dir;
  const std::string path = dir / "Morvane.ini";
  // The stored file uses CR LF line ends and holds only four keys, so every other key must come
  // from the defaults.
  const std::string stored =
      "[Morvane]\r\n"
      "Tab=abc\r\n"       // no number: 2, written back
      "UseUnit=\r\n"      // present and empty: kept empty
      "cSelf=self\r\n"    // letter case is the user's
      "cTIniter=TConfig\r\n";
  WriteBytes(path, stored);
  TIniter settings;
  settings.iniRead("Morvane", path);
  EXPECT_EQ(settings.GetTab(), 2);
  EXPECT_EQ(settings.GetUseUnit(), "");
  EXPECT_EQ(settings.GetcSelf(), "self");
  EXPECT_EQ(settings.GetcTIniter(), "TConfig");
  // A key missing from the file keeps its default.
  EXPECT_EQ(settings.GetcCheck(), "Check");

  // ApplySettings copies the values that were read into the global names that the rest of the
  // program uses.
  ApplySettings(settings);
  EXPECT_EQ(cTIniter, "TConfig");
  EXPECT_EQ(cSelf, "self");

  // The write puts the stored keys first, then appends every missing key in the fixed order, and
  // replaces the unreadable Tab with 2.
  settings.iniWrite();
  EXPECT_EQ(ReadBytes(path),
            "[Morvane]\r\nTab=2\r\nUseUnit=\r\ncSelf=self\r\ncTIniter=TConfig\r\n"
            "cCheck=Check\r\ncAll=All\r\ncFileName=FFileName\r\ncSection=FSection\r\n"
            "cIniRead=iniRead\r\ncIniWrite=iniWrite\r\ncInitial=Initial\r\n"
            "cTIniFileMine=TIniFileMine\r\ncSuper=Super\r\n");
}

TEST(Settings, GeneratedClassPattern) {
  TIniter s;
  s.SetTab(4);  // dispatched to the per-class setter
  EXPECT_EQ(s.GetSelfTab(), 4);
  s.SetcSuper("Up");
  EXPECT_EQ(s.GetcSuper(), "Up");
  s.Initial();  // back to the defaults, file name and section recomputed
  EXPECT_EQ(s.GetTab(), 2);
  EXPECT_EQ(s.GetcSuper(), "Super");
  // SetAllSelf sets the file name and section as given, with nothing derived from the executable.
  s.SetAllSelf("f.ini", "sec");
  EXPECT_EQ(s.GetFileName(), "f.ini");
  EXPECT_EQ(s.GetSection(), "sec");
}

}  // namespace
}  // namespace morvane
