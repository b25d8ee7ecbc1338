/*
 * Text written through the sink goes into a temporary file beside the target; Commit drains what
 * is left and puts that file in the target's place, and a destructor run before Commit discards
 * it.
 */
#include "Morvane_OutputFile.h"

#include <cerrno>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane {

TOutputFile::TOutputFile(std::string target, bool sync) : FTarget(std::move(target)), FSync(sync) {
  FFile = platform::CreateTempBeside(FTarget, FTempPath);
  std::setvbuf(FFile, nullptr, _IONBF, 0);  // the sink's buffer is the only one
}

TOutputFile::~TOutputFile() {
  if (FFile) platform::DiscardTempFile(FFile, FTempPath);
}

void TOutputFile::Drain(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size())
    ThrowIoError(FTarget, TIoWhat::Write, errno);
}

void TOutputFile::Commit() {
  Flush();
  std::FILE* file = FFile;
  // Cleared before CommitTempFile, which closes the file even when it fails, so the destructor
  // never discards it a second time.
  FFile = nullptr;
  platform::CommitTempFile(file, FTempPath, FTarget, FSync);
}

}  // namespace morvane
