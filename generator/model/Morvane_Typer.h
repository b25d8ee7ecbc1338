// TTyper: one class of the definition file, and the slot interface through
// which the class list asks each class for its share of the unit.  A plain
// TTyper is a class without fields: its slots write nothing.
#pragma once

#include <string_view>

namespace morvane {

// The names are views into the definition text, which outlives the model.
class TTyper {
 public:
  TTyper(std::string_view className, std::string_view parentName);
  virtual ~TTyper() = default;

  TTyper(const TTyper&) = delete;
  TTyper& operator=(const TTyper&) = delete;

  std::string_view GetClassName() const { return FClassName; }
  // Empty when the class has no parent.
  std::string_view GetParentName() const { return FParentName; }

  // "  TOption = class" or "  TIniter = class(TOption)".
  void WriteClassHeader() const;
  // "  OOption:TOption;".
  void WriteVarDeclaration() const;

  // The slots through which the class list asks for the class's share of
  // each section of the unit.
  // Does the class declare a field of exactly this name?
  virtual bool HasField(std::string_view fieldName) const;
  // The storage fields, in the "private" part of the class declaration.
  virtual void WriteFieldDeclarations() const {}
  // The method declarations, in the "public" part.
  virtual void WriteMethodDeclarations() const {}
  // The method bodies, in the implementation.
  virtual void WriteMethodBodies() const {}
  // Further declarations, last before the class's "end;".
  virtual void WriteExtraDeclarations() const {}
  // Further bodies, after the method bodies.
  virtual void WriteExtraBodies() const {}
  // The head line of the INI read method ("procedure TIniter.iniRead;").
  virtual void WriteIniReadHead() const {}
  // The head line of the INI write method.
  virtual void WriteIniWriteHead() const {}
  // The statements of the INI read method that load the class's fields.
  virtual void WriteIniReadItems() const {}
  // The statements of the INI write method that save the class's fields.
  virtual void WriteIniWriteItems() const {}

 private:
  const std::string_view FClassName;
  const std::string_view FParentName;
};

}  // namespace morvane
