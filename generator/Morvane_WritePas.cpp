#include "Morvane_WritePas.h"

#include "Morvane_FileName.h"

namespace morvane {

std::string IndentUnit;
TWritePas* WritePas = nullptr;

TWritePas::TWritePas(std::string_view input_path)
    : file_(std::make_unique<TOutputFile>(OutputPath(input_path))) {}

TWritePas::TWritePas() = default;

std::string TWritePas::OutputPath(std::string_view input_path) {
  return ChangeFileExt(input_path, ".pas");
}

void TWritePas::Commit() {
  if (file_) file_->Commit();
}

}  // namespace morvane
