/*
 * Turns one field into Pascal text. Each Write method puts one declaration, statement or accessor
 * body through the writer reference WritePas, so a TWriterScope must be live whenever one is
 * called. InitialValue derives the field's starting value, which both the InitialSelf assignment
 * and the INI read default use. Parameters and accessors are named after the field's item, and
 * each virtual accessor only forwards to its per-class Self counterpart.
 */
#include "Morvane_Fielder.h"

#include "Morvane_GeneratedNames.h"
#include "Morvane_Error.h"
#include "Morvane_StrToInt.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"
#include "velto.h"

namespace morvane {

std::optional<bool> TFielder::BooleanValue() const {
  // A number is tried before the words, so "0" is read as a number, which the header gives as
  // False, before True and False are compared.
  if (auto number = TryStrToInt(FInitialText)) return IntToBool(*number);
  if (SameName(FInitialText, "True")) return true;
  if (SameName(FInitialText, "False")) return false;
  return std::nullopt;
}

TFielder::TValueText TFielder::InitialValue() const {
  if (FKind == TTypeKind::Whole || FKind == TTypeKind::Real) return {"", FInitialText, ""};
  if (FKind == TTypeKind::Boolean) {
    auto value = BooleanValue();
    // Any text that is neither a number nor True or False ends up here, for example "yes", and the
    // message names both the field and its text.
    if (!value) throw Error("%s", "field " + std::string(FName) + ": '" + std::string(FInitialText) +
                                      "' is not a valid boolean value");
    return {"", BoolToText(*value), ""};
  }
  // A non-empty string text goes between quotes exactly as written: initial text abc gives 'abc'.
  if (!FInitialText.empty()) return {"'", FInitialText, "'"};
  // Only an empty text gets this far. The two automatic INI fields, matched by exact name, default
  // to their expressions; any other string field defaults to the empty Pascal string.
  if (FName == cFileName) return {"", kDefaultFileName, ""};
  if (FName == cSection) return {"", kDefaultSection, ""};
  return {"", "''", ""};
}

// --- Declarations ------------------------------------------------------------

void TFielder::WriteFieldDeclaration() const {
  WritePas->WriteLineAt(3, FName, ":", FTypeName, ";");
}

void TFielder::WriteSetSelfDeclaration() const {
  WritePas->WriteLineAt(3, "procedure ", kSetPrefix, cSelf, Item(), "(", Item(), ":", FTypeName,
                        ");");
}

void TFielder::WriteSetDeclaration() const {
  WritePas->WriteLineAt(3, "procedure ", kSetPrefix, Item(), "(", Item(), ":", FTypeName, ");",
                        DirectiveText(), ";");
}

void TFielder::WriteGetSelfDeclaration() const {
  WritePas->WriteLineAt(3, "function ", kGetPrefix, cSelf, Item(), ":", FTypeName, ";");
}

void TFielder::WriteGetDeclaration() const {
  WritePas->WriteLineAt(3, "function ", kGetPrefix, Item(), ":", FTypeName, ";", DirectiveText(),
                        ";");
}

void TFielder::WriteParameter() const { WritePas->Write(Item(), ":", FTypeName); }

// --- Statements --------------------------------------------------------------

void TFielder::WriteInitialSelfStatement() const {
  const TValueText value = InitialValue();
  // This is written one indent unit deep inside InitialSelf. For example, FCount of type integer
  // with initial text 5 gives FCount := 5;
  WritePas->WriteLineAt(1, FName, " := ", value.FOpen, value.FText, value.FClose, ";");
}

// A redeclared field starts from the value its ancestor's copy holds.
void TFielder::WriteInitialSuperStatement() const {
  // This writes nothing for a field declared only at this level. Initial runs it after
  // InitialSelf, so the ancestor's value replaces this level's initial text.
  if (FRedeclared) WritePas->WriteLineAt(1, FName, " := Inherited ", kGetPrefix, Item(), ";");
}

void TFielder::WriteSetAllSelfStatement() const {
  // SetAllSelf hands each parameter, which is named after the item, to that field's own per-class
  // setter.
  WritePas->WriteLineAt(1, kSetPrefix, cSelf, Item(), "(", Item(), ");");
}

// --- Accessor bodies ---------------------------------------------------------

void TFielder::WriteSetSelfBody(std::string_view className) const {
  WritePas->WriteLine("procedure ", className, ".", kSetPrefix, cSelf, Item(), "(", Item(), ":",
                      FTypeName, ");");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, FName, " := ", Item(), ";");
  WritePas->WriteLine("end;");
}

void TFielder::WriteSetBody(std::string_view className) const {
  WritePas->WriteLine("procedure ", className, ".", kSetPrefix, Item(), "(", Item(), ":", FTypeName,
                      ");");
  WritePas->WriteLine("begin");
  // The virtual setter only forwards to the per-class SetSelf, which is the one body that assigns
  // the storage field.
  WritePas->WriteLineAt(1, kSetPrefix, cSelf, Item(), "(", Item(), ");");
  WritePas->WriteLine("end;");
}

void TFielder::WriteGetSelfBody(std::string_view className) const {
  WritePas->WriteLine("function ", className, ".", kGetPrefix, cSelf, Item(), ":", FTypeName, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Result := ", FName, ";");
  WritePas->WriteLine("end;");
}

void TFielder::WriteGetBody(std::string_view className) const {
  WritePas->WriteLine("function ", className, ".", kGetPrefix, Item(), ":", FTypeName, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Result := ", kGetPrefix, cSelf, Item(), ";");
  WritePas->WriteLine("end;");
}

// --- INI statements ----------------------------------------------------------

// Stored through the nearest ancestor's per-class setter, defaulting to the
// field's initial value.
void TFielder::WriteIniReadStatement() const {
  if (FNotPersisted) return;
  const TValueText value = InitialValue();
  // The type name is appended to Read as written, which Pascal resolves whatever the letter case.
  // The key is the quoted item, and the default is the same initial value that InitialSelf uses.
  WritePas->WriteLineAt(1, "Inherited ", kSetPrefix, cSelf, Item(), "(", kIniFileVariable, ".Read",
                        FTypeName, "(", cSection, ",'", Item(), "',", value.FOpen, value.FText,
                        value.FClose, "));");
}

void TFielder::WriteIniWriteStatement() const {
  if (FNotPersisted) return;
  // This saves the storage field itself, not an accessor, under the same section and item key that
  // the read uses.
  WritePas->WriteLineAt(1, kIniFileVariable, ".", cCheck, "Write", FTypeName, "(", cSection, ",'",
                        Item(), "',", FName, ");");
}

}  // namespace morvane
