#include "Morvane_IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Morvane_Common.h"
#include "Morvane_Error.h"
#include "TestSupport.h"

namespace morvane {
namespace {

using test::Inode;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(IniFile, ReadsLikeTheProfileFunctions) {
  TempDir dir;
  const std::string path = dir / "a.ini";
  WriteBytes(path,
             "top=before any section\r\n"
             "[Other]\r\n"
             "Key=other\r\n"
             "  [ Main ]  \r\n"
             "; Key=comment\r\n"
             "  Key  =  spaced value  \r\n"
             "key=second of a duplicate\r\n"
             "Empty=\r\n"
             "Number = 42\n"
             "Bad=4x\n"
             "Hex=0x1F\n"
             "no equals sign here\n"
             "[main]\n"
             "Late=from a second section of that name");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Main", "Key", "d"), "spaced value");
  EXPECT_EQ(ini.ReadString("MAIN", "KEY", "d"), "spaced value");
  EXPECT_EQ(ini.ReadString("Main", "Empty", "d"), "");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("Nowhere", "Key", "d"), "d");
  EXPECT_EQ(ini.ReadString("Other", "Key", "d"), "other");
  EXPECT_EQ(ini.ReadString("Main", "Late", "d"), "from a second section of that name");
  EXPECT_EQ(ini.ReadString("", "top", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("Main", "Number", 7), 42);
  EXPECT_EQ(ini.ReadInteger("Main", "Bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Main", "Hex", 7), 31);
  EXPECT_EQ(ini.ReadInteger("Main", "Key", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Main", "Missing", 7), 7);
}

// The line a value is read from, for messages about it: the first key of a
// name wins, a second section of the same name counts, comments and other
// sections do not; 0 when nothing is read from the file.
TEST(IniFile, TellsTheLineEachValueIsReadFrom) {
  TempDir dir;
  const std::string path = dir / "a.ini";
  WriteBytes(path,
             "[Other]\r\n"
             "Key=other\r\n"
             "  [ Main ]  \r\n"
             "; Key=comment\r\n"
             "  Key  =  spaced value  \r\n"
             "key=second of a duplicate\n"
             "[main]\n"
             "Late=late");
  TIniFile ini(path);
  EXPECT_EQ(ini.KeyLine("Main", "Key"), 5u);
  EXPECT_EQ(ini.KeyLine("MAIN", "key"), 5u);
  EXPECT_EQ(ini.KeyLine("Other", "Key"), 2u);
  EXPECT_EQ(ini.KeyLine("Main", "Late"), 8u);
  EXPECT_EQ(ini.KeyLine("Main", "Missing"), 0u);
  EXPECT_EQ(ini.KeyLine("Nowhere", "Key"), 0u);
  ini.BeginUpdate();
  ini.WriteString("Main", "Added", "x");
  EXPECT_EQ(ini.KeyLine("Main", "Added"), 0u) << "a line added since is in no file yet";
}

TEST(IniFile, MissingFileReadsAsEmptyAndFirstWriteCreatesIt) {
  TempDir dir;
  const std::string path = dir / "new.ini";
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  ini.WriteString("S", "k", "v");
  ini.WriteInteger("S", "n", -5);
  EXPECT_EQ(ReadBytes(path), "[S]\r\nk=v\r\nn=-5\r\n");
}

TEST(IniFile, WritesChangeOnlyTheirOwnLines) {
  TempDir dir;
  const std::string path = dir / "a.ini";
  WriteBytes(path,
             "; settings\n"
             "[A]\n"
             "  Key = old  \n"
             "other=1\n"
             "\n"
             "\n"
             "[B]\r\n"
             "x=1");
  TIniFile ini(path);
  ini.WriteString("a", "KEY", "new");  // replaced in place, stored spelling kept
  ini.WriteString("A", "added", "2");  // after the last non-blank line of [A]
  ini.WriteString("B", "y", "3");      // the last line gets a line end first
  ini.WriteString("C", "z", "4");      // a new section at the end
  EXPECT_EQ(ReadBytes(path),
            "; settings\n"
            "[A]\n"
            "Key=new\n"
            "other=1\n"
            "added=2\r\n"
            "\n"
            "\n"
            "[B]\r\n"
            "x=1\r\n"
            "y=3\r\n"
            "[C]\r\n"
            "z=4\r\n");
  // A second object sees what the first wrote.
  TIniFile again(path);
  EXPECT_EQ(again.ReadString("A", "key", ""), "new");
  EXPECT_EQ(again.ReadString("C", "z", ""), "4");
}

// The same reads, writes and saved file whether the keys asked about were
// announced (found in the pass over their section) or not (an index of
// every key); the line of each key, 1-based, in the file read.
TEST(IniFile, ExpectedKeysAndKeyLinesAgreeWithTheIndex) {
  const std::string text =
      "a=before any section\n"
      "[Main]\r\n"
      "\r\n"
      "  Key = first  \r\n"
      "; Key=comment\n"
      "key=second of a duplicate\n"
      "Tab=4\r"
      "still the Tab line\n"
      "[Other]\n"
      "Gap=in another section\n"
      "  [ main ]\n"
      "Late=from a second section\n"
      "\n";
  struct TRead {
    std::string_view section, key;
    std::string value;
    size_t line;
  };
  const TRead reads[] = {
      {"Main", "key", "first", 4},      {"MAIN", "Tab", "4\rstill the Tab line", 7},
      {"main", "Late", "from a second section", 11},
      {"Main", "Gap", "-", 0},          {"Main", "Missing", "-", 0},
      {"Other", "gap", "in another section", 9}, {"Nowhere", "a", "-", 0},
  };
  for (const bool expect : {false, true}) {
    SCOPED_TRACE(expect ? "expected keys" : "index of every key");
    TempDir dir;
    const std::string path = dir / "a.ini";
    WriteBytes(path, text);
    TIniFile ini(path);
    if (expect) ini.ExpectKeys({"Key", "tab", "late", "gap", "Missing", "a"});
    for (const TRead& read : reads) {
      EXPECT_EQ(ini.ReadString(read.section, read.key, "-"), read.value) << read.key;
      EXPECT_EQ(ini.KeyLine(read.section, read.key), read.line) << read.key;
    }
    ini.BeginUpdate();
    ini.WriteString("Main", "KEY", "new");  // in place, on line 4
    ini.WriteString("Main", "Added", "1");  // after the last non-blank line
    ini.WriteString("Main", "Tab", "x\r");  // a CR before a lone LF stays
    ini.EndUpdate();
    EXPECT_EQ(ini.KeyLine("Main", "Key"), 4u);
    EXPECT_EQ(ini.KeyLine("Main", "Added"), 0u);
    EXPECT_EQ(ini.ReadString("Main", "added", "-"), "1");
    EXPECT_EQ(ReadBytes(path),
              "a=before any section\n"
              "[Main]\r\n"
              "\r\n"
              "Key=new\r\n"
              "; Key=comment\n"
              "key=second of a duplicate\n"
              "Tab=x\r\r\n"
              "Added=1\r\n"
              "[Other]\n"
              "Gap=in another section\n"
              "  [ main ]\n"
              "Late=from a second section\n"
              "\n");
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("Main", "Tab", "-"), "x\r");
  }
}

// A comment may hold '=' anywhere: it is no key, and the line after it is
// read and written whole, with the keys asked about announced or not.
TEST(IniFile, CommentsHoldingEqualsSignsAreWholeLines) {
  struct TCase {
    std::string text;
    std::string_view key;  // read from [S]: not there
    std::string saved;     // after S's "new" was written and saved
  };
  const TCase cases[] = {
      {"[S]\n;a=b=c\n", "b", "[S]\n;a=b=c\nnew=v\r\n"},
      {"[S]\n; note = k=1\n", "k", "[S]\n; note = k=1\nnew=v\r\n"},
      {"[S]\nk=1\n;a=\n\n[T]\n", ";a", "[S]\nk=1\n;a=\nnew=v\r\n\n[T]\n"},
      {"[S]\nk=1\n;a=", "a", "[S]\nk=1\n;a=\r\nnew=v\r\n"},
      {"[S]\n;a=\r\nx\n", "x", "[S]\n;a=\r\nx\nnew=v\r\n"},
  };
  for (const TCase& c : cases) {
    for (const bool expect : {false, true}) {
      SCOPED_TRACE(c.text + (expect ? " (expected keys)" : " (index of every key)"));
      TempDir dir;
      const std::string path = dir / "a.ini";
      WriteBytes(path, c.text);
      TIniFile ini(path);
      if (expect) ini.ExpectKeys({c.key, "new"});
      EXPECT_EQ(ini.ReadString("S", c.key, "-"), "-");
      EXPECT_EQ(ini.ReadString("S", "new", "-"), "-");
      ini.WriteString("S", "new", "v");
      EXPECT_EQ(ReadBytes(path), c.saved);
      EXPECT_EQ(TIniFile(path).ReadString("S", "new", "-"), "v");
    }
  }
}

TEST(IniFile, FailedWriteNamesTheFile) {
  TempDir dir;
  test::WriteBytes(dir / "plain", "x");
  const std::string path = dir / "plain/sub.ini";  // under a regular file
  TIniFile ini(path);
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), (path + " に書き込めません").c_str());
  }
}

TEST(IniFileMine, WritesOnlyWhatChanged) {
  TempDir dir;
  const std::string path = dir / "a.ini";
  WriteBytes(path, "[S]\r\nText=abc\r\nNum=5\r\nMax=2147483647\r\n");
  const ino_t before = Inode(path);
  ASSERT_NE(before, 0u);
  {
    TIniFileMine ini(path);
    ini.CheckWriteString("S", "Text", "abc");
    ini.CheckWriteInteger("S", "Num", 5);
    ini.CheckWriteInteger("S", "Max", INT32_MAX);  // its default wraps round
  }
  EXPECT_EQ(Inode(path), before) << "an unchanged value must not rewrite the file";

  TIniFileMine ini(path);
  ini.CheckWriteString("S", "Text", "ABC");    // letter case counts
  ini.CheckWriteString("S", "Blank", "");      // a missing key is always written
  ini.CheckWriteInteger("S", "Num", 6);
  ini.CheckWriteInteger("S", "Min", INT32_MIN);
  EXPECT_EQ(ReadBytes(path),
            "[S]\r\nText=ABC\r\nNum=6\r\nMax=2147483647\r\nBlank=\r\nMin=-2147483648\r\n");
}

}  // namespace
}  // namespace morvane
