// The demo's data classes, in the shape the generator gives the unit it
// writes for MorvaneTest_Ini.txt (default settings, uses clause naming myobj):
//
//   TZero              FStringItem "000"
//   TOption(TZero)     FStringItem "111"
//   TIniter(TOption)   FStringItem "222"  (the INI-persisting class)
//   TParam(TIniter)    FStringItem "333"
//
// Every class declares its own FStringItem.  A C++ member of the same name
// hides the parent's instead of replacing it, so a TParam object carries four
// separate copies.  The "Self" operations and InitialSelf/InitialSuper are
// non-virtual: a call names the class whose copy it reaches, for example
// param.TOption::SetSelfStringItem("x") or a call through a TOption&.
// Initial, SetStringItem and GetStringItem are virtual and always reach the
// copy of the object's own class.
//
// Construction runs each class's InitialSelf and InitialSuper, root class
// first; TIniter's constructor then loads the INI file (iniRead).  Only the
// copies of TZero and TOption are persisted, both under the key "StringItem"
// in the section named after the executable, in the INI file beside it.
//
// Destruction has two halves.  Destroy() runs the destruction steps, root
// class first, and TIniter's steps end by saving the INI file (iniWrite),
// which may throw morvane::Error.  The C++ destructor only releases memory and
// never throws, so an object can be released while an error unwinds.  Owners
// call Free(), which runs Destroy() and releases the object even when the save
// fails, letting the error go on to the caller.  Deleting an object without
// Destroy() releases it without saving.
#pragma once

#include <memory>
#include <string>

#include "myobj.h"

class TZero {
 public:
  TZero();
  virtual ~TZero() = default;
  virtual void Destroy();

  void InitialSelf();
  void InitialSuper();
  virtual void Initial();
  void SetAllSelf(std::string StringItem);
  void SetSelfStringItem(std::string StringItem);
  virtual void SetStringItem(std::string StringItem);
  std::string GetSelfStringItem() const;
  virtual std::string GetStringItem() const;

 private:
  std::string FStringItem;
};

class TOption : public TZero {
 public:
  TOption();
  void Destroy() override;

  void InitialSelf();
  void InitialSuper();
  void Initial() override;
  void SetAllSelf(std::string StringItem);
  void SetSelfStringItem(std::string StringItem);
  void SetStringItem(std::string StringItem) override;
  std::string GetSelfStringItem() const;
  std::string GetStringItem() const override;

 private:
  std::string FStringItem;
};

class TIniter : public TOption {
 public:
  TIniter();
  void Destroy() override;

  void InitialSelf();
  void InitialSuper();
  void Initial() override;
  void SetAllSelf(std::string FileName, std::string Section, std::string StringItem);
  void SetSelfFileName(std::string FileName);
  virtual void SetFileName(std::string FileName);
  std::string GetSelfFileName() const;
  virtual std::string GetFileName() const;
  void SetSelfSection(std::string Section);
  virtual void SetSection(std::string Section);
  std::string GetSelfSection() const;
  virtual std::string GetSection() const;
  void SetSelfStringItem(std::string StringItem);
  void SetStringItem(std::string StringItem) override;
  std::string GetSelfStringItem() const;
  std::string GetStringItem() const override;

  // Loads the persisted copies (TZero's and TOption's items, both stored
  // through TOption's SetSelfStringItem) from section FSection of FFileName.
  // The forms with arguments first store them in FSection (and FFileName).
  void iniRead(std::string Section, std::string FileName);
  void iniRead(std::string Section);
  void iniRead();
  // Saves TIniter's own copy of the item under "StringItem", writing the
  // file only when the value changed.  Throws morvane::Error when the file
  // cannot be written.
  void iniWrite(std::string Section, std::string FileName);
  void iniWrite(std::string Section);
  void iniWrite();

 private:
  std::string FFileName;
  std::string FSection;
  std::string FStringItem;
};

class TParam : public TIniter {
 public:
  TParam();
  void Destroy() override;

  void InitialSelf();
  void InitialSuper();
  void Initial() override;
  void SetAllSelf(std::string StringItem);
  void SetSelfStringItem(std::string StringItem);
  void SetStringItem(std::string StringItem) override;
  std::string GetSelfStringItem() const;
  std::string GetStringItem() const override;

 private:
  std::string FStringItem;
};

// Destroys `object`: its Destroy() steps, then release, also when a step
// throws (the error then goes on to the caller).  Does nothing for null.
void Free(std::unique_ptr<TZero> object);
