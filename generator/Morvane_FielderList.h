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
  TFielderList(std::string_view ClassName, std::string_view ParentName,
               std::pmr::memory_resource* memory)
      : TTyper(ClassName, ParentName), Fields(memory) {}

  // Appends a field, in file order.
  void AddField(const TFielder& field) { Fields.push_back(field); }
  const std::pmr::vector<TFielder>& GetFields() const { return Fields; }

  bool HasField(std::string_view fieldName) const override;
  void WriteFieldDeclarations() const override;
  void WriteMethodDeclarations() const override;
  void WriteMethodBodies() const override;
  void WriteIniReadItems() const override;
  void WriteIniWriteItems() const override;

 private:
  // "xxx:string;yyy:integer", the SetAllSelf parameter list.
  void WriteParameters() const;

  std::pmr::vector<TFielder> Fields;
};

}  // namespace morvane
