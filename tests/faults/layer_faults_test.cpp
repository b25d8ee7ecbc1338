// Faults at the layers below the generator run: the output file that appears
// whole or not at all, the INI file on damaged contents and on a path that
// cannot be written, and the settings' reading of an unusable Tab.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Morvane_Common.h"
#include "Morvane_Error.h"
#include "Morvane_OutputFile.h"
#include "Morvane_ini.h"
#include "TestSupport.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class LayerFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    // Whatever failed, no temporary file may be left behind.
    for (const auto& entry : fs::recursive_directory_iterator(FDir.path()))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }

  std::string Path(const std::string& name) const { return FDir / name; }

  static void Put(const std::string& path, const std::string& bytes) {
    test::WriteBytes(path, bytes);
  }
  static std::string Get(const std::string& path) { return test::ReadBytes(path); }

  test::TempDir FDir;
};

// --- Output file ---------------------------------------------------------------

TEST_F(LayerFaults, OutputIntoAMissingFolderFailsAtOnce) {
  const std::string target = Path("missing/X.pas");
  try {
    TOutputFile out(target);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), target + ": cannot write: No such file or directory");
  }
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(LayerFaults, OutputOntoADirectoryFailsAtOnce) {
  fs::create_directory(Path("X.pas"));
  EXPECT_THROW(TOutputFile out(Path("X.pas")), Error);
  EXPECT_TRUE(fs::is_directory(Path("X.pas")));
}

TEST_F(LayerFaults, OutputAbandonedBeforeCommitLeavesTheEarlierFile) {
  Put(Path("X.pas"), "earlier\r\n");
  {
    TOutputFile out(Path("X.pas"));
    out.Write(std::string(600 * 1024, 'x'));  // more than the buffer: on disk already
  }
  EXPECT_EQ(Get(Path("X.pas")), "earlier\r\n");
}

// Writing through a link replaces the file it names; the link stays.
TEST_F(LayerFaults, OutputThroughALinkKeepsTheLink) {
  fs::create_directory(Path("real"));
  Put(Path("real/X.pas"), "earlier\r\n");
  fs::create_symlink("real/X.pas", Path("X.pas"));
  TOutputFile out(Path("X.pas"));
  out.Write("new\r\n");
  out.Commit();
  EXPECT_TRUE(fs::is_symlink(Path("X.pas")));
  EXPECT_EQ(Get(Path("real/X.pas")), "new\r\n");
}

TEST_F(LayerFaults, OutputThroughBrokenLinksFailsAndKeepsThem) {
  fs::create_symlink("missing/X.pas", Path("dangling.pas"));
  fs::create_symlink("loop2.pas", Path("loop1.pas"));
  fs::create_symlink("loop1.pas", Path("loop2.pas"));
  for (const char* name : {"dangling.pas", "loop1.pas"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(TOutputFile out(Path(name)), Error);
    EXPECT_TRUE(fs::is_symlink(Path(name)));
  }
  EXPECT_EQ(fs::read_symlink(Path("dangling.pas")), "missing/X.pas");
}

// --- INI file that cannot be written -------------------------------------------

// Under a regular file nothing can be created, not even by root.
TEST_F(LayerFaults, IniFileUnderARegularFileReadsEmptyAndFailsOnlyWhenWriting) {
  Put(Path("blocker"), "a regular file\n");
  const std::string path = Path("blocker/Morvane.ini");
  TIniFileMine ini(path);
  EXPECT_EQ(ini.ReadString("Morvane", "UseUnit", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadInteger("Morvane", "Tab", 7), 7);
  try {
    ini.CheckWriteInteger("Morvane", "Tab", 2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), path + " に書き込めません");
  }
  EXPECT_EQ(Get(Path("blocker")), "a regular file\n");
}

TEST_F(LayerFaults, IniFileThatNeedsNoChangeIsNotWritten) {
  // A directory in place of the file: it reads as empty, and writing fails...
  fs::create_directory(Path("dir.ini"));
  TIniFileMine dir_ini(Path("dir.ini"));
  EXPECT_THROW(dir_ini.WriteString("S", "k", "v"), Error);
  // ...while unchanged values are never written, so saving them works even
  // when the file could not be written any more.
  fs::create_directory(Path("sub"));
  Put(Path("sub/same.ini"), "[S]\r\nk=v\r\nn=5\r\n");
  TIniFileMine ini(Path("sub/same.ini"));
  fs::remove_all(Path("sub"));
  Put(Path("sub"), "now a regular file\n");
  EXPECT_NO_THROW(ini.CheckWriteString("S", "k", "v"));
  EXPECT_NO_THROW(ini.CheckWriteInteger("S", "n", 5));
  EXPECT_THROW(ini.CheckWriteInteger("S", "n", 6), Error);
  EXPECT_EQ(Get(Path("sub")), "now a regular file\n");
}

// A value ending in CR, rewritten in a line that ends with a lone LF: the
// line then ends with CR LF, or the CR would read back as part of the line
// end.
TEST_F(LayerFaults, ValueEndingInCrReadsBackFromAnLfFile) {
  Put(Path("lf.ini"), "[S]\nk=1\nz=2\n");
  TIniFileMine(Path("lf.ini")).WriteString("S", "k", "x\r");
  EXPECT_EQ(Get(Path("lf.ini")), "[S]\nk=x\r\r\nz=2\n");
  EXPECT_EQ(TIniFileMine(Path("lf.ini")).ReadString("S", "k", ""), "x\r");
}

// --- Damaged INI contents ------------------------------------------------------

struct DamagedCase {
  const char* name;
  std::string before;      // the file as found
  std::string tab_read;    // ReadString of [Morvane] Tab with the fallback "none"
  int32_t tab_number;      // ReadInteger of it with the fallback 2
  std::string after;       // the file after CheckWriteInteger(Tab, 3)
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedIni : public LayerFaults, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedIni, ReadsWhatIsUsableAndKeepsEveryOtherLine) {
  const DamagedCase& c = GetParam();
  Put(Path("s.ini"), c.before);
  {
    TIniFileMine ini(Path("s.ini"));
    EXPECT_EQ(ini.ReadString("Morvane", "Tab", "none"), c.tab_read);
    EXPECT_EQ(ini.ReadInteger("Morvane", "Tab", 2), c.tab_number);
    ini.CheckWriteInteger("Morvane", "Tab", 3);
  }
  EXPECT_EQ(Get(Path("s.ini")), c.after);
  EXPECT_EQ(TIniFileMine(Path("s.ini")).ReadInteger("Morvane", "Tab", 0), 3);
}

const std::string kLong(1 << 20, 'v');
const std::string kGarbage = [] {
  std::string s;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIni,
    ::testing::Values(
        DamagedCase{"Garbage", kGarbage, "none", 2, kGarbage + "\r\n[Morvane]\r\nTab=3\r\n"},
        DamagedCase{"MissingSection", "[Other]\r\nTab=5\r\n", "none", 2,
                    "[Other]\r\nTab=5\r\n[Morvane]\r\nTab=3\r\n"},
        DamagedCase{"DuplicateKeysFirstCounts",
                    "[Morvane]\r\nTab=5\r\nTAB=6\r\n", "5", 5, "[Morvane]\r\nTab=3\r\nTAB=6\r\n"},
        DamagedCase{"BlanksAroundEquals", "[Morvane]\n \tTab \t=\t 5 \n; note\n", "5", 5,
                    "[Morvane]\nTab=3\n; note\n"},
        DamagedCase{"NoNumber", "[Morvane]\r\nTab=5x\r\n", "5x", 2, "[Morvane]\r\nTab=3\r\n"},
        DamagedCase{"OutOfRange", "[Morvane]\r\nTab=2147483648\r\n", "2147483648", 2,
                    "[Morvane]\r\nTab=3\r\n"},
        DamagedCase{"VeryLongValue", "[Morvane]\r\nTab=" + kLong + "\r\nk=" + kLong, kLong, 2,
                    "[Morvane]\r\nTab=3\r\nk=" + kLong},
        DamagedCase{"VeryLongLineBeforeSection", kLong + "\r\n[Morvane]\r\n", "none", 2,
                    kLong + "\r\n[Morvane]\r\nTab=3\r\n"},
        DamagedCase{"NulBytes", "[Morvane]\r\nT\0b=1\r\nTab=4\0\r\n"s, "4\0"s, 2,
                    "[Morvane]\r\nT\0b=1\r\nTab=3\r\n"s},
        DamagedCase{"OnlyCRsOneLine", "[Morvane]\rTab=5\r", "none", 2,
                    "[Morvane]\rTab=5\r\r\nTab=3\r\n"},
        DamagedCase{"LastLineWithoutEnd", "[Morvane]\r\nx=1", "none", 2,
                    "[Morvane]\r\nx=1\r\nTab=3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Settings ------------------------------------------------------------------

// A Tab wider than any indent anyone means (a damaged file) would make every
// indent megabytes long: it reads as the default, like one that is no number.
TEST_F(LayerFaults, SettingsTabBeyondTheLimitReadsAsDefault) {
  struct {
    std::string stored;
    int32_t used;
  } cases[] = {{"4", 4},          {"0", 0},     {"-7", -7},         {"255", kMaxTab},
               {"256", kDefaultTab}, {"2147483647", kDefaultTab}, {"x", kDefaultTab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Put(Path("gen.ini"), "[gen]\r\nTab=" + c.stored + "\r\n");
    TIniter settings;
    settings.iniRead("gen", Path("gen.ini"));
    EXPECT_EQ(settings.GetTab(), c.used);
  }
}

}  // namespace
}  // namespace morvane
