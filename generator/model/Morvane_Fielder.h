// TFielder: one field of one generated class, and every piece of generated
// text that concerns that field alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Morvane_Pascal.h"
#include "Morvane_WritePas.h"

namespace morvane {

// The texts are views into the definition text (or the process-wide name
// values), which outlive the model; a field is a few words, kept by value.
class TFielder {
 public:
  TFielder(std::string_view name, std::string_view typeName, std::string_view initialText,
           bool notPersisted, size_t line = 0)
      : FName(name),
        FTypeName(typeName),
        FInitialText(initialText),
        FNotPersisted(notPersisted),
        FKind(KindOfType(typeName)),
        FLine(static_cast<uint32_t>(line)) {}

  std::string_view Name() const { return FName; }
  std::string_view TypeName() const { return FTypeName; }
  std::string_view InitialText() const { return FInitialText; }
  bool Redeclared() const { return FRedeclared; }
  // Said by the reader once the whole file is read.
  void MarkRedeclared() { FRedeclared = true; }
  bool NotPersisted() const { return FNotPersisted; }
  // The line of the field in the definition file; 0 for an automatic field.
  size_t Line() const { return FLine; }

  bool IsNamed(std::string_view text) const { return text == FName; }

  // The kind of the type word (letter case ignored).
  TTypeKind Kind() const { return FKind; }
  // The value of a boolean's initial text: a whole number (0 is False) or
  // True or False in any letter case; empty when it is none of these.
  std::optional<bool> BooleanValue() const;
  // The initial value as Pascal text: the text as written for a number type
  // ("integer", "double", ...), True or False for a "boolean", else a quoted
  // string or one of the two file-name/section expressions.  Raises Error
  // for an invalid boolean.  In three pieces, a string's quotes around its
  // text, so that it goes into the unit as written, without a copy.
  struct TValueText {
    std::string_view FOpen, FText, FClose;
  };
  TValueText InitialValue() const;
  // "override" for a redeclared field, else "virtual".
  std::string_view DirectiveText() const { return FRedeclared ? "override" : "virtual"; }

  void WriteFieldDeclaration() const;
  void WriteSetSelfDeclaration() const;
  void WriteSetDeclaration() const;
  void WriteGetSelfDeclaration() const;
  void WriteGetDeclaration() const;
  void WriteParameter() const;
  void WriteInitialSelfStatement() const;
  void WriteInitialSuperStatement() const;
  void WriteSetAllSelfStatement() const;
  void WriteSetSelfBody(std::string_view className) const;
  void WriteSetBody(std::string_view className) const;
  void WriteGetSelfBody(std::string_view className) const;
  void WriteGetBody(std::string_view className) const;
  void WriteIniReadStatement() const;
  void WriteIniWriteStatement() const;

 private:
  std::string_view Item() const { return ItemName(FName); }

  std::string_view FName;
  std::string_view FTypeName;
  std::string_view FInitialText;
  bool FRedeclared = false;
  bool FNotPersisted;
  TTypeKind FKind;
  uint32_t FLine;
};

}  // namespace morvane
