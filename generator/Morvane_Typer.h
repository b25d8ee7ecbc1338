// TTyper: one class of the definition file, and the slot interface through
// which the class list asks each class for its share of the unit.  A plain
// TTyper is a class without fields: its slots write nothing.
#pragma once

#include <string_view>

namespace morvane {

// The names are views into the definition text, which outlives the model.
class TTyper {
 public:
  TTyper(std::string_view ClassName, std::string_view ParentName);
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

  // The slots, in the order the class list knows them.
  virtual bool HasField(std::string_view fieldName) const;  // 0
  virtual void WriteFieldDeclarations() const {}            // 1: after "private"
  virtual void WriteMethodDeclarations() const {}           // 2: after "public"
  virtual void WriteMethodBodies() const {}                 // 3
  virtual void WriteExtraDeclarations() const {}            // 4: before the class's "end;"
  virtual void WriteExtraBodies() const {}                  // 5: after slot 3
  virtual void WriteIniReadHead() const {}                  // 6
  virtual void WriteIniWriteHead() const {}                 // 7
  virtual void WriteIniReadItems() const {}                 // 8
  virtual void WriteIniWriteItems() const {}                // 9

 private:
  const std::string_view FClassName;
  const std::string_view FParentName;
};

}  // namespace morvane
