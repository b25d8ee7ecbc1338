// An output file that appears whole or not at all.
//
// Text streams into a temporary file beside the target (on Linux one without
// a name, which no end of the process can leave behind); Commit() drains the
// buffer and puts the temporary file in the target's place in one step.  An
// object destroyed without Commit() removes its temporary file, so a failed
// run leaves any earlier target exactly as it was.
#pragma once

#include <cstdio>
#include <string>

#include "Morvane_TextSink.h"

namespace morvane {

class TOutputFile : public TTextSink {
 public:
  // Fails at once (Error naming `target`) when the target cannot be written:
  // its folder is missing or it names something that is not a regular file.
  // With `sync`, Commit() has the data on the disk before the file takes
  // the target's place.
  explicit TOutputFile(std::string target, bool sync = false);
  ~TOutputFile() override;

  // Makes the text written so far the target file (Error naming the target).
  void Commit();

 private:
  void Drain(std::string_view bytes) override;

  std::string FTarget;
  std::string FTempPath;
  std::FILE* FFile = nullptr;
  bool FSync;
};

}  // namespace morvane
