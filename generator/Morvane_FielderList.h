// TFielderList: a class with fields.  Writes the field declarations, every
// generated method (InitialSelf, InitialSuper, Initial, SetAllSelf, the four
// accessors of each field, Create, Destroy) and the INI statements.
#pragma once

#include <memory>
#include <vector>

#include "Morvane_Fielder.h"
#include "Morvane_Typer.h"

namespace morvane {

class TFielderList : public TTyper {
 public:
  using TTyper::TTyper;

  // Appends a field, in file order; the class owns it.
  void AddField(std::unique_ptr<TFielder> field) { Fields.push_back(std::move(field)); }
  const std::vector<std::unique_ptr<TFielder>>& GetFields() const { return Fields; }

  bool HasField(std::string_view fieldName) const override;
  void WriteFieldDeclarations() const override;
  void WriteMethodDeclarations() const override;
  void WriteMethodBodies() const override;
  void WriteIniReadItems() const override;
  void WriteIniWriteItems() const override;

 private:
  // "xxx:string;yyy:integer", the SetAllSelf parameter list.
  void WriteParameters() const;

  std::vector<std::unique_ptr<TFielder>> Fields;
};

}  // namespace morvane
