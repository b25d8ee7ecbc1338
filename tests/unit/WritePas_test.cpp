/*
 * Tests for the Pascal text writer and the two places it writes to: memory, and an output file
 * replaced only on commit. TWritePas indents each line by level times the Tab setting and ends it
 * with CR LF. It writes either into TStringSink, which collects text and counts bytes, or into
 * TOutputFile, which keeps the target as it was until Commit and throws Error when constructed for
 * a path it cannot write. The indent comes from settings put in force with ApplySettings, so every
 * test sets the Tab it needs first.
 */
#include "Morvane_WritePas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "Morvane_Error.h"
#include "Morvane_OutputFile.h"
#include "Morvane_ini.h"
#include "TestSupport.h"

namespace morvane {
namespace {

using test::ListDir;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Settings with this Tab, put in force.
void ApplyTab(int32_t tab) {
  TOption settings;
  settings.SetSelfTab(tab);
  ApplySettings(settings);
}

class WritePasTest : public ::testing::Test {
 protected:
  // Tab 2 is put in force before each test, so a Tab that an earlier test applied does not carry
  // over.
  void SetUp() override { ApplyTab(2); }
};

TEST_F(WritePasTest, IndentsInUnitsAndEndsLinesWithCrLf) {
  TStringSink sink;
  TWritePas w(sink, IndentUnit);
  // At Tab 2, level 3 gives 3 × 2 = 6 spaces.
  w.WriteLineAt(3, "text");
  // WriteAt indents and leaves the line open, and Write appends with no indent. WriteLine then
  // closes the line with CR LF, so all three pieces share one line.
  w.WriteAt(3, "first");
  w.Write("second");
  w.WriteLine("third");
  // A negative level gives no indent, as zero does.
  w.WriteLineAt(-1, "negative");
  w.WriteLineAt(0, "zero");
  w.WriteLine();
  w.WriteLine("a\rb\nc");  // passes through unchanged
  // Bytes above 127 are written as they are, with no recoding.
  w.WriteLine("\x83\x41\xff");
  EXPECT_EQ(sink.Text(),
            "      text\r\n"
            "      firstsecondthird\r\n"
            "negative\r\n"
            "zero\r\n"
            "\r\n"
            "a\rb\nc\r\n"
            "\x83\x41\xff\r\n");
}

TEST_F(WritePasTest, IndentUnitIsTabSpacesAndNoneForTabZeroOrLess) {
  // Level 3 gives 12 spaces at Tab 4 and 3 at Tab 1; a Tab of zero or less gives no indent.
  for (const auto& [tab, line] : {std::pair<int32_t, const char*>{4, "            x\r\n"},
                                  {1, "   x\r\n"},
                                  {0, "x\r\n"},
                                  {-3, "x\r\n"}}) {
    SCOPED_TRACE(tab);
    ApplyTab(tab);
    TStringSink sink;
    TWritePas w(sink, IndentUnit);
    w.WriteLineAt(3, "x");
    EXPECT_EQ(sink.Text(), line);
  }
}

// The place in the text counts every byte, whether it went through the
// buffer or, larger than the buffer, straight on.
TEST(TextSink, PositionCountsPiecesLargerThanTheBuffer) {
  TStringSink sink;
  sink.Write("ab");
  const std::string large(1024 * 1024, 'x');
  sink.Write(large);
  EXPECT_EQ(sink.Position(), 2 + large.size());
  sink.Write("c");
  EXPECT_EQ(sink.Position(), 3 + large.size());
  sink.Write(large);
  EXPECT_EQ(sink.Position(), 3 + 2 * large.size());
  EXPECT_EQ(sink.Text(), "ab" + large + "c" + large);
  // Reading the text does not move the position.
  EXPECT_EQ(sink.Position(), 3 + 2 * large.size());
}

TEST(OutputFile, OutputAppearsOnlyOnCommit) {
  TempDir dir;
  // Earlier bytes at the target show whether they were replaced or kept.
  WriteBytes(dir / "Sample.pas", "earlier output");
  {
    TOutputFile out(dir / "Sample.pas");
    TWritePas w(out, IndentUnit);
    w.WriteLine("unit Sample;");
    // Before Commit the target still holds its earlier bytes.
    EXPECT_EQ(ReadBytes(dir / "Sample.pas"), "earlier output");
    out.Commit();
  }
  EXPECT_EQ(ReadBytes(dir / "Sample.pas"), "unit Sample;\r\n");
  // After Commit no other file is left beside the target.
  EXPECT_EQ(ListDir(dir.path()), "Sample.pas");
}

TEST(OutputFile, ReleasedWithoutCommitLeavesEverythingAsItWas) {
  TempDir dir;
  WriteBytes(dir / "Sample.pas", "earlier output");
  {
    TOutputFile out(dir / "Sample.pas");
    TWritePas w(out, IndentUnit);
    w.WriteLine(std::string(1 << 20, 'x'));  // enough to reach the disk
  }
  // Dropping the output without Commit keeps the earlier bytes and leaves no other file.
  EXPECT_EQ(ReadBytes(dir / "Sample.pas"), "earlier output");
  EXPECT_EQ(ListDir(dir.path()), "Sample.pas");

  { TOutputFile out(dir / "Other.pas"); }
  EXPECT_EQ(ListDir(dir.path()), "Sample.pas") << "no output where there was none";
}

// The file writer buffers; whatever the sizes of the lines and pieces
// (a few bytes, around the buffer's size, much more), the file holds
// exactly the text the memory writer collects for the same calls.
TEST_F(WritePasTest, FileGetsTheSameBytesAsMemoryAcrossBufferBoundaries) {
  TempDir dir;
  TOutputFile out(dir / "Big.pas");
  TStringSink text;
  TWritePas file(out, IndentUnit);
  TWritePas memory(text, IndentUnit);
  auto both = [&](auto&& write) {
    write(file);
    write(memory);
  };
  // 40000 short lines at levels 0 to 3 fill the buffer many times over.
  for (int i = 0; i < 40000; ++i)
    both([&](TWritePas& w) { w.WriteLineAt(i % 4, "procedure T", std::to_string(i), ".Set;"); });
  // Pieces of 262144, 262139, 262151 and 786432 bytes, each written inside a line and on its own.
  for (size_t size :
       {size_t{1} << 18, (size_t{1} << 18) - 5, (size_t{1} << 18) + 7, size_t{3} << 18}) {
    // Each size gets its own letter, from size % 26, so a piece put in the wrong place shows in
    // the comparison.
    const std::string piece(size, static_cast<char>('a' + size % 26));
    both([&](TWritePas& w) { w.WriteLineAt(2, "x", piece, "y"); });
    both([&](TWritePas& w) { w.Write(piece); });
    both([&](TWritePas& w) { w.WriteLine("z"); });
  }
  both([&](TWritePas& w) { w.WriteLine("end."); });
  out.Commit();
  EXPECT_EQ(ReadBytes(dir / "Big.pas"), text.Text());
}

TEST(OutputFile, FailsAtOnceWhenTheOutputCannotBeWritten) {
  TempDir dir;
  // A directory with the target's name makes the open fail.
  std::filesystem::create_directory(dir / "Taken.pas");
  // Each target is paired with the exact message of its Error: the path, then the system's reason.
  const struct {
    std::string FTarget, FMessage;
  } cases[] = {
      {dir / "missing/Sample.pas",
       dir / "missing/Sample.pas: cannot write: No such file or directory"},
      {dir / "Taken.pas", dir / "Taken.pas: cannot write: Is a directory"},
  };
  for (const auto& c : cases) {
    try {
      TOutputFile out(c.FTarget);
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << "no error for " << c.FTarget;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), c.FMessage);
    }
  }
  // The failed opens leave nothing; only the directory made above remains.
  EXPECT_EQ(ListDir(dir.path()), "Taken.pas");
}

}  // namespace
}  // namespace morvane
