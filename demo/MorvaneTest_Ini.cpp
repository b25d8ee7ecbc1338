/*
 * Implements the four demo data classes, each holding its own hidden copy of the item, and
 * TIniter's INI load and save. A constructor runs only its own class's InitialSelf and then
 * InitialSuper, after the base constructors have run. Each InitialSuper overwrites the class's
 * copy with the parent's, read through a qualified, non-virtual parent getter. With no stored
 * value, a new TParam holds "000" in TZero's copy, "111" in TOption's (from iniRead's default),
 * "000" in TIniter's and "000" in TParam's. Destroy runs the parent's steps first and ends in
 * TIniter's iniWrite; Free drives it.
 */
#include "MorvaneTest_Ini.h"

#include <utility>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"

using morvane::ChangeFileExt;
using morvane::ExtractFileName;
using morvane::platform::ExecutablePath;
using morvane::platform::ExpandFileName;

// --- TZero ---------------------------------------------------------------

void TZero::InitialSelf() {
  FStringItem = "000";
}
// Empty: TZero has no parent copy to take over.
void TZero::InitialSuper() {}
// Resets only TZero's copy; each override calls its parent's Initial first, so a full reset runs
// from the root class down.
void TZero::Initial() {
  InitialSelf();
  InitialSuper();
}
void TZero::SetAllSelf(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
void TZero::SetSelfStringItem(std::string StringItem) {
  FStringItem = std::move(StringItem);
}
void TZero::SetStringItem(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
std::string TZero::GetSelfStringItem() const {
  return FStringItem;
}
std::string TZero::GetStringItem() const {
  return GetSelfStringItem();
}

TZero::TZero() {
  InitialSelf();
  InitialSuper();
}
void TZero::Destroy() {}

// --- TOption -------------------------------------------------------------

void TOption::InitialSelf() {
  FStringItem = "111";
}
// The parent's own GetStringItem, called directly: TZero's copy.
void TOption::InitialSuper() {
  FStringItem = TZero::GetStringItem();
}
void TOption::Initial() {
  // After this parent reset TZero's copy is "000", so InitialSuper below turns TOption's "111"
  // into "000".
  TZero::Initial();
  InitialSelf();
  InitialSuper();
}
void TOption::SetAllSelf(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
void TOption::SetSelfStringItem(std::string StringItem) {
  FStringItem = std::move(StringItem);
}
void TOption::SetStringItem(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
std::string TOption::GetSelfStringItem() const {
  return FStringItem;
}
std::string TOption::GetStringItem() const {
  return GetSelfStringItem();
}

TOption::TOption() {
  InitialSelf();
  InitialSuper();
}
void TOption::Destroy() {
  TZero::Destroy();
}

// --- TIniter -------------------------------------------------------------

void TIniter::InitialSelf() {
  // The INI file lives beside the executable, in the section of its name.
  FFileName = ExpandFileName(ChangeFileExt(ExecutablePath(), ".ini"));
  FSection = ChangeFileExt(ExtractFileName(ExecutablePath()), "");
  FStringItem = "222";
}
void TIniter::InitialSuper() {
  FStringItem = TOption::GetStringItem();
}
void TIniter::Initial() {
  TOption::Initial();
  InitialSelf();
  // No file is reread here: TIniter's copy takes TOption's freshly reset "000", and TOption's copy
  // keeps it until the next iniRead.
  InitialSuper();
}
void TIniter::SetAllSelf(std::string FileName, std::string Section, std::string StringItem) {
  SetSelfFileName(std::move(FileName));
  SetSelfSection(std::move(Section));
  SetSelfStringItem(std::move(StringItem));
}
void TIniter::SetSelfFileName(std::string FileName) {
  FFileName = std::move(FileName);
}
void TIniter::SetFileName(std::string FileName) {
  SetSelfFileName(std::move(FileName));
}
std::string TIniter::GetSelfFileName() const {
  return FFileName;
}
std::string TIniter::GetFileName() const {
  return GetSelfFileName();
}
void TIniter::SetSelfSection(std::string Section) {
  FSection = std::move(Section);
}
void TIniter::SetSection(std::string Section) {
  SetSelfSection(std::move(Section));
}
std::string TIniter::GetSelfSection() const {
  return FSection;
}
std::string TIniter::GetSection() const {
  return GetSelfSection();
}
void TIniter::SetSelfStringItem(std::string StringItem) {
  FStringItem = std::move(StringItem);
}
void TIniter::SetStringItem(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
std::string TIniter::GetSelfStringItem() const {
  return FStringItem;
}
std::string TIniter::GetStringItem() const {
  return GetSelfStringItem();
}

// Loads after InitialSuper has copied TOption's item, so a stored value
// reaches TOption's copy only.
TIniter::TIniter() {
  InitialSelf();
  InitialSuper();
  iniRead();
}
// The parent's steps first, then the save.  Kept out of the C++ destructor
// because the save may throw.
void TIniter::Destroy() {
  TOption::Destroy();
  iniWrite();
}

void TIniter::iniRead(std::string Section, std::string FileName) {
  // These overloads keep the new file and section for later loads and saves, including the save in
  // Destroy.
  FFileName = std::move(FileName);
  FSection = std::move(Section);
  iniRead();
}
void TIniter::iniRead(std::string Section) {
  FSection = std::move(Section);
  iniRead();
}
void TIniter::iniWrite(std::string Section, std::string FileName) {
  FFileName = std::move(FileName);
  FSection = std::move(Section);
  iniWrite();
}
void TIniter::iniWrite(std::string Section) {
  FSection = std::move(Section);
  iniWrite();
}

// One statement per persisted item, in definition order: TZero's and then
// TOption's.  Both share the key, and both store through the parent's
// SetSelfStringItem, so the second one wins.
void TIniter::iniRead() {
  TIniFileMine IniFile(FFileName);
  TOption::SetSelfStringItem(IniFile.ReadString(FSection, "StringItem", "000"));
  // With the key absent, the first read yields "000" and the second "111", which stays in
  // TOption's copy.
  TOption::SetSelfStringItem(IniFile.ReadString(FSection, "StringItem", "111"));
}
// Inside TIniter the name FStringItem means TIniter's own copy; that is what
// both statements save.  The second one finds the value already there.
void TIniter::iniWrite() {
  TIniFileMine IniFile(FFileName);
  // After construction with no file this writes "000" (TIniter's copy), and the next run's iniRead
  // loads that "000" into TOption's copy.
  IniFile.CheckWriteString(FSection, "StringItem", FStringItem);
  IniFile.CheckWriteString(FSection, "StringItem", FStringItem);
}

// --- TParam --------------------------------------------------------------

void TParam::InitialSelf() {
  FStringItem = "333";
}
void TParam::InitialSuper() {
  // This copies TIniter's copy, not the file value; after construction it gives "000".
  FStringItem = TIniter::GetStringItem();
}
void TParam::Initial() {
  TIniter::Initial();
  InitialSelf();
  InitialSuper();
}
void TParam::SetAllSelf(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
void TParam::SetSelfStringItem(std::string StringItem) {
  FStringItem = std::move(StringItem);
}
void TParam::SetStringItem(std::string StringItem) {
  SetSelfStringItem(std::move(StringItem));
}
std::string TParam::GetSelfStringItem() const {
  return FStringItem;
}
std::string TParam::GetStringItem() const {
  return GetSelfStringItem();
}

// Runs after TIniter's constructor has loaded the file, so TParam's copy takes TIniter's "000"
// whatever the file holds.
TParam::TParam() {
  InitialSelf();
  InitialSuper();
}
void TParam::Destroy() {
  TIniter::Destroy();
}

// ---------------------------------------------------------------------------

void Free(std::unique_ptr<TZero> object) {
  // The unique_ptr parameter owns the object, so it is released when this function exits, whether
  // Destroy returns or throws.
  if (object) object->Destroy();
}
