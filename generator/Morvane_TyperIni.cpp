/*
 * Writes the INI class's own methods. For each of the read and write names it declares and defines
 * two overloads that store their arguments in the automatic file-name and section fields and then
 * call the parameterless overload. It also writes that overload's head line, whose body the class
 * list frames.
 */
#include "Morvane_TyperIni.h"

#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The parameters take the item names of the two automatic fields.
std::string_view S() { return ItemName(cSection); }
std::string_view F() { return ItemName(cFileName); }

}  // namespace

void TTyperIni::WriteExtraDeclarations() const {
  WritePas->WriteLine();
  for (const std::string* method : {&cIniRead, &cIniWrite}) {
    // The three overloads differ only in their parameters, so each needs the overload directive.
    WritePas->WriteLineAt(3, "procedure ", *method, "(", S(), ",", F(), ":string);overload;");
    WritePas->WriteLineAt(3, "procedure ", *method, "(", S(), ":string);overload;");
    WritePas->WriteLineAt(3, "procedure ", *method, ";overload;");
  }
}

void TTyperIni::WriteExtraBodies() const {
  const std::string_view N = GetClassName();
  WritePas->WriteLine();
  for (const std::string* method : {&cIniRead, &cIniWrite}) {
    WritePas->WriteLine("procedure ", N, ".", *method, "(", S(), ",", F(), ":string);");
    WritePas->WriteLine("begin");
    WritePas->WriteLineAt(1, cFileName, " := ", F(), ";");
    WritePas->WriteLineAt(1, cSection, " := ", S(), ";");
    // Without arguments this resolves to the third overload, whose body follows the head written
    // by WriteIniReadHead or WriteIniWriteHead.
    WritePas->WriteLineAt(1, *method, ";");
    WritePas->WriteLine("end;");
    WritePas->WriteLine("procedure ", N, ".", *method, "(", S(), ":string);");
    WritePas->WriteLine("begin");
    WritePas->WriteLineAt(1, cSection, " := ", S(), ";");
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
