// An output file that appears whole or not at all.
//
// Text streams into a temporary file beside the target; Commit() drains the
// buffer and renames the temporary file over the target in one step.  An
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
  // its folder is missing or it names a directory.
  explicit TOutputFile(std::string target);
  ~TOutputFile() override;

  // Makes the text written so far the target file (Error naming the target).
  void Commit();

 private:
  void Drain(std::string_view bytes) override;

  std::string FTarget;
  std::string FTempPath;
  std::FILE* FFile = nullptr;
};

}  // namespace morvane
