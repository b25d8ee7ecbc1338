/*
 * Gives the INI-persisting class the overloads of its read and write methods and their head lines.
 * The same text is produced once for read and once for write.
 */
#include "Morvane_TyperIni.h"

#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The overloads' parameters take the item names of the two automatic fields.
std::string_view SectionParameter() { return ItemName(cSection); }
std::string_view FileNameParameter() { return ItemName(cFileName); }

}  // namespace

void TTyperIni::WriteExtraDeclarations() const {
  WritePas->WriteLine();
  // Each method gets three overloads: one with section and file name, one with the section only,
  // and one with neither.
  for (const std::string* method : {&cIniRead, &cIniWrite}) {
    WritePas->WriteLineAt(3, "procedure ", *method, "(", SectionParameter(), ",", FileNameParameter(), ":string);overload;");
    WritePas->WriteLineAt(3, "procedure ", *method, "(", SectionParameter(), ":string);overload;");
    WritePas->WriteLineAt(3, "procedure ", *method, ";overload;");
  }
}

void TTyperIni::WriteExtraBodies() const {
  const std::string_view className = GetClassName();
  WritePas->WriteLine();
  for (const std::string* method : {&cIniRead, &cIniWrite}) {
    WritePas->WriteLine("procedure ", className, ".", *method, "(", SectionParameter(), ",", FileNameParameter(), ":string);");
    WritePas->WriteLine("begin");
    // The arguments are stored in the automatic fields first, because the parameterless overload
    // called next works from those fields.
    WritePas->WriteLineAt(1, cFileName, " := ", FileNameParameter(), ";");
    WritePas->WriteLineAt(1, cSection, " := ", SectionParameter(), ";");
    WritePas->WriteLineAt(1, *method, ";");
    WritePas->WriteLine("end;");
    WritePas->WriteLine("procedure ", className, ".", *method, "(", SectionParameter(), ":string);");
    WritePas->WriteLine("begin");
    // The section-only overload keeps whatever file name the object already holds.
    WritePas->WriteLineAt(1, cSection, " := ", SectionParameter(), ";");
    WritePas->WriteLineAt(1, *method, ";");
    WritePas->WriteLine("end;");
  }
}

void TTyperIni::WriteIniReadHead() const {
  WritePas->WriteLine("procedure ", GetClassName(), ".", cIniRead, ";");
}

void TTyperIni::WriteIniWriteHead() const {
  WritePas->WriteLine("procedure ", GetClassName(), ".", cIniWrite, ";");
}

}  // namespace morvane
