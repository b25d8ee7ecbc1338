// TFielder: one field of one generated class, and every piece of generated
// text that concerns that field alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

class TFielder {
 public:
  TFielder(std::string Name, std::string TypeName, std::string InitialText, bool Redeclared,
           bool NotPersisted);

  const std::string& Name() const { return FName; }
  const std::string& TypeName() const { return FTypeName; }
  const std::string& InitialText() const { return FInitialText; }
  bool Redeclared() const { return FRedeclared; }
  bool NotPersisted() const { return FNotPersisted; }

  bool IsNamed(std::string_view text) const { return text == FName; }

  // True unless the field is a "boolean" whose initial text is no integer.
  bool HasValidInitialValue() const;
  // The initial value as Pascal text: the number of an "integer", True or
  // False for a "boolean", else a quoted string or one of the two
  // file-name/section expressions.  Raises Error for an invalid boolean.
  std::string InitialValueText() const;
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
  std::string_view Item() const;
  std::optional<int32_t> BooleanNumber() const;

  const std::string FName;
  const std::string FTypeName;
  const std::string FInitialText;
  const bool FRedeclared;
  const bool FNotPersisted;
};

}  // namespace morvane
