#include "Morvane_FielderList.h"

#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

bool TFielderList::HasField(std::string_view fieldName) const {
  for (const auto& field : Fields)
    if (field.IsNamed(fieldName)) return true;
  return false;
}

void TFielderList::WriteFieldDeclarations() const {
  for (const auto& field : Fields) field.WriteFieldDeclaration();
}

void TFielderList::WriteParameters() const {
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (i > 0) WritePas->Write(";");
    Fields[i].WriteParameter();
  }
}

void TFielderList::WriteMethodDeclarations() const {
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSelf, ";");
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSuper, ";");
  WritePas->WriteAt(3, "procedure ", cInitial, ";");
  WritePas->WriteLine(GetParentName().empty() ? "virtual;" : "override;");
  WritePas->WriteAt(3, "procedure Set", cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  for (const auto& field : Fields) {
    field.WriteSetSelfDeclaration();
    field.WriteSetDeclaration();
    field.WriteGetSelfDeclaration();
    field.WriteGetDeclaration();
  }
  WritePas->WriteLine();
  WritePas->WriteLineAt(3, "constructor Create;");
  WritePas->WriteLineAt(3, "destructor Destroy;override;");
}

void TFielderList::WriteMethodBodies() const {
  const std::string_view N = GetClassName();
  const bool has_parent = !GetParentName().empty();

  WritePas->WriteLine();
  WritePas->WriteLine("procedure ", N, ".", cInitial, cSelf, ";");
  WritePas->WriteLine("begin");
  for (const auto& field : Fields) field.WriteInitialSelfStatement();
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", N, ".", cInitial, cSuper, ";");
  WritePas->WriteLine("begin");
  for (const auto& field : Fields) field.WriteInitialSuperStatement();
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", N, ".", cInitial, ";");
  WritePas->WriteLine("begin");
  if (has_parent) WritePas->WriteLineAt(1, "Inherited ", cInitial, ";");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  WritePas->WriteLine("end;");

  WritePas->Write("procedure ", N, ".Set", cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  WritePas->WriteLine("begin");
  for (const auto& field : Fields) field.WriteSetAllSelfStatement();
  WritePas->WriteLine("end;");

  for (const auto& field : Fields) {
    field.WriteSetSelfBody(N);
    field.WriteSetBody(N);
    field.WriteGetSelfBody(N);
    field.WriteGetBody(N);
  }

  // The constructor initialises this level's own fields directly (not the
  // virtual Initial) after the ancestor's constructor has done its own.
  const bool is_ini_class = N == cTIniter;
  WritePas->WriteLine();
  WritePas->WriteLine("constructor ", N, ".Create;");
  WritePas->WriteLine("begin");
  if (has_parent) WritePas->WriteLineAt(1, "Inherited Create;");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  if (is_ini_class) WritePas->WriteLineAt(1, cIniRead, ";");
  WritePas->WriteLine("end;");

  WritePas->WriteLine("destructor ", N, ".Destroy;");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Inherited Destroy;");
  if (is_ini_class) WritePas->WriteLineAt(1, cIniWrite, ";");
  WritePas->WriteLine("end;");
}

void TFielderList::WriteIniReadItems() const {
  for (const auto& field : Fields) field.WriteIniReadStatement();
}

void TFielderList::WriteIniWriteItems() const {
  for (const auto& field : Fields) field.WriteIniWriteStatement();
}

}  // namespace morvane
