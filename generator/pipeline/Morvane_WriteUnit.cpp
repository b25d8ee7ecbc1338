#include "Morvane_WriteUnit.h"

#include "Morvane_GeneratedNames.h"
#include "Morvane_TextReader.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The companion file's lines, copied as read.  Read-then-test, so an empty
// companion file gives one empty line.
void CopyCompanion(std::string_view text) {
  TTextReader reader(text);
  size_t line = 0;
  do {
    WritePas->Source(TSourceFile::Companion, ++line);
    WritePas->WriteLine(reader.ReadLine());
  } while (!reader.Eof());
  // What the compiler finds wrong at "implementation" was left open there.
}

}  // namespace

void WriteUnit(TTextSink& sink, const TTyperList& list, std::string_view unitName,
               std::string_view useUnit, std::optional<std::string_view> companion,
               TLineMap* map) {
  TWritePas writer(sink, IndentUnit, map);
  TWriterScope scope(writer);
  WritePas->WriteLine("unit ", unitName, ";");
  WritePas->WriteLine("interface");
  WritePas->WriteLine("uses");
  WritePas->WriteLineAt(1, kUsedUnits[0], ",");
  if (!useUnit.empty()) WritePas->WriteLineAt(1, useUnit, ",");
  WritePas->WriteLineAt(1, kUsedUnits[1], ";");
  WritePas->WriteLine("type");
  list.WriteTypeSection();
  if (companion) {
    WritePas->WriteLine();
    CopyCompanion(*companion);
  }
  WritePas->WriteLine();
  WritePas->WriteLine("implementation");
  WritePas->Source(0);
  list.WriteImplementations();
  list.WriteIniRead();
  list.WriteIniWrite();
  WritePas->Source(0);
  WritePas->WriteLine("end.");
}

}  // namespace morvane
