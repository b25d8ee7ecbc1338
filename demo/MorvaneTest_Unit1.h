// TForm1: the demo's one window.  Two group boxes side by side, one column per
// data class in each: the left box drives the per-class ("Self") operations,
// the right box the dispatched ones, and after every change all eight values
// are shown again, so one can see which copy of the item each kind of
// operation reaches.  A main menu with shortcuts reads and writes the INI
// file, initialises or blanks the items, clears display or input boxes, opens
// a mail or the web page, shows the version and ends the program.
#pragma once

#include <QMainWindow>
#include <exception>
#include <memory>

#include "MorvaneTest_Ini.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate.  The demo object (Param) must
  // exist.
  explicit TForm1(QWidget* parent = nullptr);
  // Runs FormDestroy, which destroys the demo object and so saves the INI
  // file; a failed save is shown in the error box, not thrown.
  ~TForm1() override;

  // The eight display boxes from the demo object.
  void ShowFields();

  // Window events.
  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);

  // Buttons.  Every handler gets the clicked control and ignores it.
  void btnZeroSetSelfClick(QObject* Sender);
  void btnOptionSetSelfClick(QObject* Sender);
  void btnIniterSetSelfClick(QObject* Sender);
  void btnParamSetSelfClick(QObject* Sender);
  void btnZeroSetClick(QObject* Sender);
  void btnOptionSetClick(QObject* Sender);
  void btnIniterSetClick(QObject* Sender);
  void btnParamSetClick(QObject* Sender);
  void btnZeroInitialSelfClick(QObject* Sender);
  void btnOptionInitialSelfClick(QObject* Sender);
  void btnIniterInitialSelfClick(QObject* Sender);
  void btnParamInitialSelfClick(QObject* Sender);
  void btnZeroInitialClick(QObject* Sender);
  void btnOptionInitialClick(QObject* Sender);
  void btnIniterInitialClick(QObject* Sender);
  void btnParamInitialClick(QObject* Sender);

  // Actions.
  void actExitExecute(QObject* Sender);
  void actClearExecute(QObject* Sender);
  void actVersionExecute(QObject* Sender);
  void actiniReadExecute(QObject* Sender);
  void actiniWriteExecute(QObject* Sender);
  void actInitializeExecute(QObject* Sender);
  void actInputAreaClearExecute(QObject* Sender);
  void actMailExecute(QObject* Sender);
  void actWebSiteExecute(QObject* Sender);
  void actNullInitializeExecute(QObject* Sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Handler = void (TForm1::*)(QObject*);

  void CreateControls();
  void CreateActions();
  void CreateMenu();
  void SetFocusOrder();
  QAction* NewAction(const char* name, const char* caption, const QKeySequence& shortcut,
                     Handler handler);
  // Runs a handler; an error that escapes it is shown in the error box, and
  // the window goes on.
  void Run(Handler handler, QObject* sender);

  QGroupBox* GroupBox1 = nullptr;  // right: dispatched operations
  QGroupBox* GroupBox2 = nullptr;  // left: per-class operations

  QLineEdit* edtZeroGetSelf = nullptr;
  QLineEdit* edtOptionGetSelf = nullptr;
  QLineEdit* edtIniterGetSelf = nullptr;
  QLineEdit* edtParamGetSelf = nullptr;
  QPushButton* btnZeroSetSelf = nullptr;
  QPushButton* btnOptionSetSelf = nullptr;
  QPushButton* btnIniterSetSelf = nullptr;
  QPushButton* btnParamSetSelf = nullptr;
  QLineEdit* edtZeroSelf = nullptr;
  QLineEdit* edtOptionSelf = nullptr;
  QLineEdit* edtIniterSelf = nullptr;
  QLineEdit* edtParamSelf = nullptr;
  QPushButton* btnZeroInitialSelf = nullptr;
  QPushButton* btnOptionInitialSelf = nullptr;
  QPushButton* btnIniterInitialSelf = nullptr;
  QPushButton* btnParamInitialSelf = nullptr;

  QLineEdit* edtZeroGet = nullptr;
  QLineEdit* edtOptionGet = nullptr;
  QLineEdit* edtIniterGet = nullptr;
  QLineEdit* edtParamGet = nullptr;
  QPushButton* btnZeroSet = nullptr;
  QPushButton* btnOptionSet = nullptr;
  QPushButton* btnIniterSet = nullptr;
  QPushButton* btnParamSet = nullptr;
  QLineEdit* edtZero = nullptr;
  QLineEdit* edtOption = nullptr;
  QLineEdit* edtIniter = nullptr;
  QLineEdit* edtParam = nullptr;
  QPushButton* btnZeroInitial = nullptr;
  QPushButton* btnOptionInitial = nullptr;
  QPushButton* btnIniterInitial = nullptr;
  QPushButton* btnParamInitial = nullptr;

  QObject* ActionList1 = nullptr;
  QAction* actExit = nullptr;
  QAction* actClear = nullptr;
  QAction* actVersion = nullptr;
  QAction* actiniRead = nullptr;
  QAction* actiniWrite = nullptr;
  QAction* actInitialize = nullptr;
  QAction* actInputAreaClear = nullptr;
  QAction* actMail = nullptr;
  QAction* actWebSite = nullptr;
  QAction* actNullInitialize = nullptr;
};

// The program's main window, and its demo object: created by the program
// before the window, destroyed (and saved) by the window's FormDestroy.
extern TForm1* Form1;
extern std::unique_ptr<TParam> Param;

// The application title, which also titles every message box.
inline constexpr const char* kApplicationTitle = "MorvaneTest";

// The error box: the error's message with an error icon and an OK button,
// titled with the application title.  A "." is appended when the message's
// last character sorts after ".".
void ShowException(QWidget* parent, const std::exception& error);
