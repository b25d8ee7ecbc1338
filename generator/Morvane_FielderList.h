// TFielderList: a class with fields.  Writes the field declarations, every
// generated method (InitialSelf, InitialSuper, Initial, SetAllSelf, the four
// accessors of each field, Create, Destroy) and the INI statements.
#pragma once

#include <memory_resource>
#include <vector>

#include "Morvane_Fielder.h"
#include "Morvane_Typer.h"

namespace morvane {

class TFielderList : public TTyper {
 public:
  // The fields live in `memory`, the model's.
  TFielderList(std::string_view className, std::string_view parentName,
               std::pmr::memory_resource* memory)
      : TTyper(className, parentName), FFields(memory) {}

  // Appends a field, in file order.
  void AddField(const TFielder& field) { FFields.push_back(field); }
  const std::pmr::vector<TFielder>& GetFields() const { return FFields; }

  bool HasField(std::string_view fieldName) const override;
  void WriteFieldDeclarations() const override;
  void WriteMethodDeclarations() const override;
  void WriteMethodBodies() const override;
  void WriteIniReadItems() const override;
  void WriteIniWriteItems() const override;

 private:
  // "xxx:string;yyy:integer", the SetAllSelf parameter list.
  void WriteParameters() const;

  std::pmr::vector<TFielder> FFields;
};

}  // namespace morvane
