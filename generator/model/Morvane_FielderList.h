// TFielderList: a class with fields.  Writes the field declarations, every
// generated method (InitialSelf, InitialSuper, Initial, SetAllSelf, the four
// accessors of each field, Create, Destroy) and the INI statements.
#pragma once

#include <cassert>
#include <memory_resource>
#include <span>
#include <vector>

#include "Morvane_Fielder.h"
#include "Morvane_Typer.h"

namespace morvane {

class TFielderList : public TTyper {
 public:
  // The fields of every class of the model live in one array, `fields`, in
  // file order: a class's fields are the run appended while it is the last
  // class (one array instead of a growing one per class takes a third of
  // the memory).  `fields` outlives the class.
  TFielderList(std::string_view className, std::string_view parentName,
               std::pmr::vector<TFielder>& fields)
      : TTyper(className, parentName), FAll(&fields), FFirst(fields.size()) {}

  // Appends a field, in file order; no other class may have appended one
  // since this class was created.
  void AddField(const TFielder& field) {
    assert(FFirst + FCount == FAll->size());
    FAll->push_back(field);
    ++FCount;
  }
  // Its fields, valid until the next field of the model is appended.
  std::span<const TFielder> GetFields() const { return {FAll->data() + FFirst, FCount}; }

  bool HasField(std::string_view fieldName) const override;
  void WriteFieldDeclarations() const override;
  void WriteMethodDeclarations() const override;
  void WriteMethodBodies() const override;
  void WriteIniReadItems() const override;
  void WriteIniWriteItems() const override;

 private:
  // "xxx:string;yyy:integer", the SetAllSelf parameter list.
  void WriteParameters() const;
  // Notes `field`'s line as the source of what follows, when the writer
  // keeps a map of sources (`mapped`); returns the field.
  const TFielder& Mark(bool mapped, const TFielder& field) const {
    if (mapped) MarkSource(field);
    return field;
  }
  void MarkSource(const TFielder& field) const;

  std::pmr::vector<TFielder>* FAll;
  size_t FFirst;
  size_t FCount = 0;
};

}  // namespace morvane
