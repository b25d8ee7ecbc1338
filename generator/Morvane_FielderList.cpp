/*
 * Writes one class's field declarations, method declarations, method bodies and INI items by
 * looping over the fields in file order and handing each per-field piece to TFielder. Before each
 * field's text, Mark points WritePas's source line at that field or the class line. After each
 * loop the class line is restored, so closing text maps back to the class.
 */
#include "Morvane_FielderList.h"

#include "Morvane_GeneratedNames.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

// Uses IsNamed, plain text equality with each field's name.
bool TFielderList::HasField(std::string_view fieldName) const {
  for (const auto& field : GetFields())
    if (field.IsNamed(fieldName)) return true;
  return false;
}

void TFielderList::WriteFieldDeclarations() const {
  for (const auto& field : GetFields()) Mark(field).WriteFieldDeclaration();
}

void TFielderList::WriteParameters() const {
  const std::span<const TFielder> fields = GetFields();
  // A semicolon goes only between entries, so two fields give "x:T;y:U" and no fields give an
  // empty list.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) WritePas->Write(";");
    fields[i].WriteParameter();
  }
}

const TFielder& TFielderList::Mark(const TFielder& field) const {
  // An automatic field comes from the class's header line.
  WritePas->Source(field.Line() ? field.Line() : Line());
  return field;
}

void TFielderList::WriteMethodDeclarations() const {
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSelf, ";");
  WritePas->WriteLineAt(3, "procedure ", cInitial, cSuper, ";");
  WritePas->WriteAt(3, "procedure ", cInitial, ";");
  // A class with no parent introduces Initial as virtual and each class with a parent overrides
  // it.
  WritePas->WriteLine(GetParentName().empty() ? "virtual;" : "override;");
  WritePas->WriteAt(3, "procedure ", kSetPrefix, cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  for (const auto& field : GetFields()) {
    Mark(field);
    field.WriteSetSelfDeclaration();
    field.WriteSetDeclaration();
    field.WriteGetSelfDeclaration();
    field.WriteGetDeclaration();
  }
  WritePas->Source(Line());
  WritePas->WriteLine();
  WritePas->WriteLineAt(3, "constructor ", kConstructor, ";");
  WritePas->WriteLineAt(3, "destructor ", kDestructor, ";override;");
}

void TFielderList::WriteMethodBodies() const {
  const std::string_view className = GetClassName();
  const bool hasParent = !GetParentName().empty();

  WritePas->WriteLine();
  WritePas->WriteLine("procedure ", className, ".", cInitial, cSelf, ";");
  WritePas->WriteLine("begin");
  for (const auto& field : GetFields()) Mark(field).WriteInitialSelfStatement();
  WritePas->Source(Line());
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", className, ".", cInitial, cSuper, ";");
  WritePas->WriteLine("begin");
  // InitialSuper runs after InitialSelf, so a redeclared field first takes its own initial value
  // and is then overwritten with the ancestor getter's result.
  for (const auto& field : GetFields()) Mark(field).WriteInitialSuperStatement();
  WritePas->Source(Line());
  WritePas->WriteLine("end;");

  WritePas->WriteLine("procedure ", className, ".", cInitial, ";");
  WritePas->WriteLine("begin");
  // The ancestor's Initial runs first, so when InitialSuper reads the inherited getters, the
  // ancestor's copies already hold their initial values.
  if (hasParent) WritePas->WriteLineAt(1, "Inherited ", cInitial, ";");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  WritePas->Source(Line());
  WritePas->WriteLine("end;");

  WritePas->Write("procedure ", className, ".", kSetPrefix, cAll, cSelf, "(");
  WriteParameters();
  WritePas->WriteLine(");");
  WritePas->WriteLine("begin");
  for (const auto& field : GetFields()) Mark(field).WriteSetAllSelfStatement();
  WritePas->Source(Line());
  WritePas->WriteLine("end;");

  for (const auto& field : GetFields()) {
    Mark(field);
    field.WriteSetSelfBody(className);
    field.WriteSetBody(className);
    field.WriteGetSelfBody(className);
    field.WriteGetBody(className);
  }

  WritePas->Source(Line());
  // The constructor initialises this level's own fields directly (not the
  // virtual Initial) after the ancestor's constructor has done its own.
  const bool isIniClass = className == cTIniter;
  WritePas->WriteLine();
  WritePas->WriteLine("constructor ", className, ".", kConstructor, ";");
  WritePas->WriteLine("begin");
  if (hasParent) WritePas->WriteLineAt(1, "Inherited ", kConstructor, ";");
  WritePas->WriteLineAt(1, cInitial, cSelf, ";");
  WritePas->WriteLineAt(1, cInitial, cSuper, ";");
  // For the cTIniter class, cIniRead comes last, after the initial values, so values read from the
  // INI file replace them.
  if (isIniClass) WritePas->WriteLineAt(1, cIniRead, ";");
  WritePas->Source(Line());
  WritePas->WriteLine("end;");

  WritePas->WriteLine("destructor ", className, ".", kDestructor, ";");
  WritePas->WriteLine("begin");
  // Inherited Destroy is written whether or not there is a parent, and only the cTIniter class
  // then writes its INI items.
  WritePas->WriteLineAt(1, "Inherited ", kDestructor, ";");
  if (isIniClass) WritePas->WriteLineAt(1, cIniWrite, ";");
  WritePas->Source(Line());
  WritePas->WriteLine("end;");
}

void TFielderList::WriteIniReadItems() const {
  for (const auto& field : GetFields()) Mark(field).WriteIniReadStatement();
}

void TFielderList::WriteIniWriteItems() const {
  for (const auto& field : GetFields()) Mark(field).WriteIniWriteStatement();
}

}  // namespace morvane
