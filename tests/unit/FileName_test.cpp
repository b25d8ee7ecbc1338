/*
 * Checks the file-name helpers against a table of paths: the name part is what follows the last
 * slash, and the extension runs from the last point inside that name part. A point in a directory,
 * as in "dir.v2/defs", therefore gives no extension. A second test checks that lower-casing
 * changes ASCII letters only.
 */
#include "Morvane_FileName.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(FileName, ExtensionRunsFromTheLastPointOfTheNamePart) {
  struct Case {
    std::string_view path, name, ext, pas, unit;
  };
  const Case cases[] = {
      {"Sample.txt", "Sample.txt", ".txt", "Sample.pas", "Sample"},
      {"dir/Sample.txt", "Sample.txt", ".txt", "dir/Sample.pas", "Sample"},
      {"defs", "defs", "", "defs.pas", "defs"},
      {"a.b.txt", "a.b.txt", ".txt", "a.b.pas", "a.b"},
      {".hidden", ".hidden", ".hidden", ".pas", ""},
      {"dir.v2/defs", "defs", "", "dir.v2/defs.pas", "defs"},
      {"my defs.txt", "my defs.txt", ".txt", "my defs.pas", "my defs"},
      {"x.", "x.", ".", "x.pas", "x"},
      {"/abs/path/X.PAS", "X.PAS", ".PAS", "/abs/path/X.pas", "X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".pas"), c.pas) << c.path;
    // Taking the extension off the name part gives the unit name, so ".hidden" gives an empty unit
    // name and "x." gives "x".
    EXPECT_EQ(ChangeFileExt(ExtractFileName(c.path), ""), c.unit) << c.path;
  }
}

TEST(FileName, LowerCaseTouchesOnlyAscii) {
  EXPECT_EQ(AnsiLowerCase("MORVANE.Exe"), "morvane.exe");
  // Bytes above 0x7F must pass through unchanged.
  EXPECT_EQ(AnsiLowerCase("\xe3\x81\x82"), "\xe3\x81\x82");
}

}  // namespace
}  // namespace morvane
