#include "Morvane_OutputFile.h"

#include <cerrno>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane {

TOutputFile::TOutputFile(std::string target, bool sync) : target_(std::move(target)), FSync(sync) {
  file_ = platform::CreateTempBeside(target_, temp_path_);
  std::setvbuf(file_, nullptr, _IONBF, 0);  // we buffer ourselves
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

TOutputFile::~TOutputFile() {
  if (file_) platform::DiscardTempFile(file_, temp_path_);
}

void TOutputFile::Flush() {
  WriteThrough(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void TOutputFile::WriteOverflow(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kBufferSize) {
    WriteThrough(bytes);
  } else {
    std::char_traits<char>::copy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
}

void TOutputFile::WriteThrough(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    ThrowIoError(target_, "cannot write", errno);
}

void TOutputFile::Commit() {
  Flush();
  std::FILE* file = file_;
  file_ = nullptr;
  platform::CommitTempFile(file, temp_path_, target_, FSync);
}

}  // namespace morvane
