// A sink that compares the text written into it with a file, piece by
// piece as the buffer drains, instead of keeping either in memory: whether
// a file already holds exactly what would be written costs the memory of
// writing it, whatever its size.
#pragma once

#include <memory>
#include <string>

#include "Morvane_Platform.h"
#include "Morvane_TextSink.h"

namespace morvane {

class TCompareSink : public TTextSink {
 public:
  // Opens `path` for reading (Error naming it when it cannot be read).
  explicit TCompareSink(const std::string& path);

  // Whether the file holds exactly the text written, no more, no less.
  // Called once, after the whole text was written.
  bool Same();

 private:
  void Drain(std::string_view bytes) override;

  platform::TInputFile FFile;
  std::unique_ptr<char[]> FBuffer;
  bool FDiffers = false;
};

}  // namespace morvane
