#include "Morvane_OutputFile.h"

#include <cerrno>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane {

TOutputFile::TOutputFile(std::string target) : FTarget(std::move(target)) {
  FFile = platform::CreateTempBeside(FTarget, FTempPath);
  std::setvbuf(FFile, nullptr, _IONBF, 0);  // the sink's buffer is the only one
}

TOutputFile::~TOutputFile() {
  if (FFile) {
    std::fclose(FFile);
    platform::RemoveFileQuietly(FTempPath);
  }
}

void TOutputFile::Drain(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size())
    ThrowIoError(FTarget, "cannot write", errno);
}

void TOutputFile::Commit() {
  Flush();
  std::FILE* file = FFile;
  FFile = nullptr;
  if (std::fclose(file) != 0) {
    const int err = errno;
    platform::RemoveFileQuietly(FTempPath);
    ThrowIoError(FTarget, "cannot write", err);
  }
  try {
    platform::ReplaceFile(FTempPath, FTarget);
  } catch (...) {
    platform::RemoveFileQuietly(FTempPath);
    throw;
  }
}

}  // namespace morvane
