// TTyperIni: the INI-persisting class.  Besides everything a class with
// fields gets, it declares the read and write methods in three forms each
// (section and file name, section, none), implements the forms with
// parameters, and writes the heads of the two plain forms, whose shared body
// the class list writes.
#pragma once

#include "Morvane_FielderList.h"

namespace morvane {

class TTyperIni : public TFielderList {
 public:
  using TFielderList::TFielderList;

  void WriteExtraDeclarations() const override;
  void WriteExtraBodies() const override;
  void WriteIniReadHead() const override;
  void WriteIniWriteHead() const override;
};

}  // namespace morvane
