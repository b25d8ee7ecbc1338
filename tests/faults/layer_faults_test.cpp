// Faults at the layers below the generator run: the output file that appears
// whole or not at all, the INI file on damaged contents and on a path that
// cannot be written, special files in the place of either, and the
// settings' reading of unusable values and their saving beside others'
// changes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Morvane_Common.h"
#include "Morvane_CompareSink.h"
#include "Morvane_Error.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Platform.h"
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

// --- Comparing with a file -------------------------------------------------------

// The text written into the sink, against the file: same only when equal
// byte for byte, whatever the sizes of the pieces and of the buffer.
TEST_F(LayerFaults, CompareSinkTellsOnlyAnEqualFileTheSame) {
  std::string big(300 * 1024, 'x');  // more than the buffer and the pieces
  for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
  std::string changedLast = big;
  changedLast.back() = '!';
  struct TCase {
    const char* name;
    std::string file, text;
    bool same;
  } cases[] = {
      {"empty", "", "", true},
      {"equal", big, big, true},
      {"file shorter", big.substr(0, big.size() - 1), big, false},
      {"file longer", big + "\n", big, false},
      {"last byte", changedLast, big, false},
      {"first byte", "y" + big.substr(1), big, false},
      {"file empty", "", "x", false},
  };
  for (const TCase& c : cases) {
    Put(Path("unit"), c.file);
    TCompareSink compare(Path("unit"));
    // In pieces of every size, one line of a unit at a time.
    for (size_t at = 0, piece = 1; at < c.text.size(); at += piece, piece = piece * 3 % 70001 + 1)
      compare.Write(std::string_view(c.text).substr(at, piece));
    EXPECT_EQ(compare.Same(), c.same) << c.name;
  }
  // A file that cannot be read is an error that names it.
  try {
    TCompareSink compare(Path("missing"));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), Path("missing") + ": cannot open: No such file or directory");
  }
}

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
  std::string before;    // the file as found
  std::string tab_read;  // ReadString of [Morvane] Tab with the fallback "none"
  int32_t tab_number;    // ReadInteger of it with the fallback 2
  std::string after;     // the file after CheckWriteInteger(Tab, 3)
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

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
        DamagedCase{"DuplicateKeysFirstCounts", "[Morvane]\r\nTab=5\r\nTAB=6\r\n", "5", 5,
                    "[Morvane]\r\nTab=3\r\nTAB=6\r\n"},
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
  } cases[] = {{"4", 4},
               {"0", 0},
               {"-7", -7},
               {"255", kMaxTab},
               {"256", kDefaultTab},
               {"2147483647", kDefaultTab},
               {"x", kDefaultTab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Put(Path("gen.ini"), "[gen]\r\nTab=" + c.stored + "\r\n");
    TIniter settings;
    settings.iniRead("gen", Path("gen.ini"));
    EXPECT_EQ(settings.GetTab(), c.used);
  }
}

// --- Special files -------------------------------------------------------------

// What each layer makes of a FIFO (or a folder) where it expects a regular
// file: refused at once, without waiting for a writer, and left as it is.
struct SpecialCase {
  const char* name;
  bool folder;                                  // a folder, else a FIFO
  std::function<void(const std::string&)> use;  // what is done on the path
  std::string message;                          // the error, after the path; "" none
};

void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.name;
}

class SpecialFiles : public LayerFaults, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFiles, AreRefusedAtOnceAndKept) {
  const SpecialCase& c = GetParam();
  const std::string path = Path("special");
  if (c.folder) {
    fs::create_directory(path);
  } else {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  if (c.message.empty()) {
    EXPECT_NO_THROW(c.use(path));
  } else {
    try {
      c.use(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), path + c.message);
    }
  }
  EXPECT_EQ(fs::status(path).type(), c.folder ? fs::file_type::directory : fs::file_type::fifo);
}

const std::string kNotFifo = ": not a regular file (FIFO)";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialFiles,
    ::testing::Values(
        SpecialCase{"ReadFileFifo", false, [](auto& p) { platform::ReadFile(p); },
                    ": cannot read" + kNotFifo},
        SpecialCase{"ReadFileIfAnyFifo", false, [](auto& p) { platform::ReadFileIfAny(p); },
                    ": cannot read" + kNotFifo},
        SpecialCase{"IniFileFifo", false, [](auto& p) { TIniFile ini(p); },
                    ": cannot read" + kNotFifo},
        SpecialCase{"OutputFifo", false, [](auto& p) { TOutputFile out(p); },
                    ": cannot write" + kNotFifo},
        SpecialCase{"IniFolderReadsAsMissing", true, [](auto& p) { TIniFile ini(p); }, ""},
        SpecialCase{"IniFolderIsAnError", true,
                    [](auto& p) { TIniFile ini(p, TIniLoad::FolderIsAnError); },
                    ": cannot read: Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerFaults, NothingAtThePathIsNoError) {
  EXPECT_FALSE(platform::ReadFileIfAny(Path("missing")).has_value());
  EXPECT_FALSE(platform::ReadFileIfAny(Path("missing/below")).has_value());
  Put(Path("file"), "x");
  EXPECT_FALSE(platform::ReadFileIfAny(Path("file/below")).has_value());
}

// --- Written files ---------------------------------------------------------------

// The earlier file's permission bits stay, without setuid, setgid and sticky.
TEST_F(LayerFaults, RewrittenFileKeepsItsModeWithoutSpecialBits) {
  Put(Path("X.pas"), "earlier\r\n");
  ASSERT_EQ(chmod(Path("X.pas").c_str(), 07751), 0);
  TOutputFile out(Path("X.pas"));
  out.Write("new\r\n");
  out.Commit();
  struct stat st;
  ASSERT_EQ(stat(Path("X.pas").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(Get(Path("X.pas")), "new\r\n");
}

// A name of 255 bytes, the longest there is: its temporary name fits too.
TEST_F(LayerFaults, OutputWithTheLongestNameIsWrittenNewAndOver) {
  const std::string path = Path(std::string(251, 'n') + ".pas");
  for (const char* text : {"first\r\n", "second\r\n"}) {
    TOutputFile out(path);
    out.Write(text);
    out.Commit();
    EXPECT_EQ(Get(path), text);
  }
}

// Writes between BeginUpdate and EndUpdate make one save, or none.
TEST_F(LayerFaults, IniUpdateSavesOnceOrNotAtAll) {
  const std::string path = Path("u.ini");
  Put(path, "[S]\r\na=1\r\n");
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  {
    TIniFileMine ini(path);
    ini.BeginUpdate();
    ini.CheckWriteString("S", "a", "1");
    ini.EndUpdate();
  }
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "nothing to write, yet written";
  {
    TIniFileMine ini(path);
    ini.BeginUpdate();
    ini.WriteString("S", "b", "2");
    fs::remove(path);  // a save now would put the file back at once
    ini.WriteString("T", "c", "3");
    ini.WriteString("S", "a", "4");
    EXPECT_FALSE(fs::exists(path));
    ini.EndUpdate();
  }
  EXPECT_EQ(Get(path), "[S]\r\na=4\r\nb=2\r\n[T]\r\nc=3\r\n");
}

// --- Settings ------------------------------------------------------------------

// A name setting longer than any name anyone means (a damaged file) reads
// as its default, like an unusable Tab, and the save puts the default back.
TEST_F(LayerFaults, SettingsNameBeyondTheLimitReadsAsDefault) {
  const std::string longest(kMaxName, 'n'), longer(kMaxName + 1, 'n');
  Put(Path("gen.ini"), "[gen]\r\ncSelf=" + longest + "\r\ncSuper=" + longer + "\r\n");
  TIniter settings;
  settings.iniRead("gen", Path("gen.ini"));
  EXPECT_EQ(settings.GetcSelf(), longest);
  EXPECT_EQ(settings.GetcSuper(), "Super");
  settings.iniWrite();
  EXPECT_EQ(TIniFile(Path("gen.ini")).ReadString("gen", "cSuper", ""), "Super");
  EXPECT_EQ(TIniFile(Path("gen.ini")).ReadString("gen", "cSelf", ""), longest);
}

// The save writes only what this run has to add or repair, into the file
// as it is at the save: what others changed meanwhile stays.
TEST_F(LayerFaults, SettingsSaveKeepsChangesMadeMeanwhile) {
  const std::string path = Path("gen.ini");
  Put(path, "[gen]\r\nTab=x\r\nUseUnit=mine\r\n");
  TIniter settings;
  settings.iniRead("gen", path);
  EXPECT_EQ(settings.GetTab(), kDefaultTab);
  // Meanwhile someone repairs Tab, changes UseUnit, adds cSelf and a line.
  Put(path, "; note\r\n[gen]\r\nTab=4\r\nUseUnit=theirs\r\ncSelf=Own\r\n");
  settings.iniWrite();
  EXPECT_EQ(Get(path),
            "; note\r\n[gen]\r\nTab=4\r\nUseUnit=theirs\r\ncSelf=Own\r\ncTIniter=TIniter\r\n"
            "cCheck=Check\r\ncAll=All\r\ncFileName=FFileName\r\ncSection=FSection\r\n"
            "cIniRead=iniRead\r\ncIniWrite=iniWrite\r\ncInitial=Initial\r\n"
            "cTIniFileMine=TIniFileMine\r\ncSuper=Super\r\n");
  // Saved: a second save has nothing left to do and does not touch the file.
  fs::remove(path);
  settings.iniWrite();
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace morvane
