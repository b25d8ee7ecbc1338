/*
 * Writes a class's share of the unit field by field, calling each TFielder's writers in a fixed
 * order for each section. When the writer keeps a map, Mark notes each field's definition line
 * before that field's text. BackToClass then returns the source to the class header, so frame
 * lines are not charged to the last field. Every method here goes through WritePas and so needs a
 * live TWriterScope.
 */
#include "Morvane_FielderList.h"

#include "Morvane_GeneratedNames.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

bool TFielderList::HasField(std::string_view fieldName) const {
  // Names are compared byte for byte, one field after another, so a name that differs only in
  // letter case is not found.
  for (const auto& field : GetFields())
    if (field.IsNamed(fieldName)) return true;
  return false;
}

void TFielderList::WriteFieldDeclarations() const {
  const bool mapped = WritePas->Mapping();
  for (const auto& field : GetFields()) Mark(mapped, field).WriteFieldDeclaration();
}

void TFielderList::WriteParameters() const {
  const std::span<const TFielder> fields = GetFields();
  // Separators go only between parameters, so a class without fields gets an empty list,
  // SetAllSelf().
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) WritePas->Write(";");
    fields[i].WriteParameter();
  }
}

void TFielderList::MarkSource(const TFielder& field) const {
  // An automatic field comes from the class's header line.
  if (field.Line()) WritePas->Source(field.Line());
  else WritePas->BackToClass();
}

void TFielderList::WriteMethodDeclarations() const {
  const bool mapped = WritePas->Mapping();
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSelf, ";");
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSuper, ";");
  WritePas->WriteAt(3, "procedure ", cInitial, ";");
  // The root class introduces Initial as virtual; a class with a parent overrides it.
  WritePas->WriteLine(GetParentName().empty() ? "virtual;" : "override;");
  WritePas->WriteAt(3, "procedure ", kSetPrefix, cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  for (const auto& field : GetFields()) {
    Mark(mapped, field);
    field.WriteSetSelfDeclaration();
    field.WriteSetDeclaration();
    field.WriteGetSelfDeclaration();
    field.WriteGetDeclaration();
  }
  // Without this, the constructor and destructor declarations would map to the last field's line.
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine();
  WritePas->WriteLineAt(3, "constructor ", kConstructor, ";");
  WritePas->WriteLineAt(3, "destructor ", kDestructor, ";override;");
}

void TFielderList::WriteMethodBodies() const {
  const bool mapped = WritePas->Mapping();
  const std::string_view className = GetClassName();
  const bool hasParent = !GetParentName().empty();

  WritePas->WriteLine();
  WritePas->WriteLine("procedure ", className, ".", cInitial, cSelf, ";");
  WritePas->WriteLine("begin");
  for (const auto& field : GetFields()) Mark(mapped, field).WriteInitialSelfStatement();
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", className, ".", cInitial, cSuper, ";");
  WritePas->WriteLine("begin");
  for (const auto& field : GetFields()) Mark(mapped, field).WriteInitialSuperStatement();
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", className, ".", cInitial, ";");
  WritePas->WriteLine("begin");
  // The order matters: the ancestor's Initial runs first, then this level's initial values, then
  // InitialSuper, which gives redeclared fields the values their ancestor's copies hold.
  if (hasParent) WritePas->WriteLineAt(1, "Inherited ", cInitial, ";");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");

  WritePas->Write("procedure ", className, ".", kSetPrefix, cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  WritePas->WriteLine("begin");
  for (const auto& field : GetFields()) Mark(mapped, field).WriteSetAllSelfStatement();
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");

  for (const auto& field : GetFields()) {
    Mark(mapped, field);
    field.WriteSetSelfBody(className);
    field.WriteSetBody(className);
    field.WriteGetSelfBody(className);
    field.WriteGetBody(className);
  }

  if (mapped) WritePas->BackToClass();
  // The constructor initialises this level's own fields directly (not the
  // virtual Initial) after the ancestor's constructor has done its own.
  const bool isIniClass = className == cTIniter;
  WritePas->WriteLine();
  WritePas->WriteLine("constructor ", className, ".", kConstructor, ";");
  WritePas->WriteLine("begin");
  if (hasParent) WritePas->WriteLineAt(1, "Inherited ", kConstructor, ";");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  // Reading comes after the initial values are set, because each read uses them as its defaults.
  if (isIniClass) WritePas->WriteLineAt(1, cIniRead, ";");
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");

  WritePas->WriteLine("destructor ", className, ".", kDestructor, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Inherited ", kDestructor, ";");
  if (isIniClass) WritePas->WriteLineAt(1, cIniWrite, ";");
  if (mapped) WritePas->BackToClass();
  WritePas->WriteLine("end;");
}

void TFielderList::WriteIniReadItems() const {
  const bool mapped = WritePas->Mapping();
  for (const auto& field : GetFields()) Mark(mapped, field).WriteIniReadStatement();
}

void TFielderList::WriteIniWriteItems() const {
  const bool mapped = WritePas->Mapping();
  for (const auto& field : GetFields()) Mark(mapped, field).WriteIniWriteStatement();
}

}  // namespace morvane
