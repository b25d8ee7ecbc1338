#include "MorvaneTest_Unit1.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

TForm1* Form1 = nullptr;
std::unique_ptr<TParam> Param;

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}
std::string ToStdString(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// The grid of each group box is measured on its controls in the font the
// window gets: a column as wide as the widest caption or label asks, a row as
// high as the tallest button or edit box, never smaller than 82 x 20 pixels.
// The spaces between them are fixed.
constexpr int kMinColumnWidth = 82;
constexpr int kMinRowHeight = 20;
constexpr int kColumnGap = 6;     // between two columns
constexpr int kRowGap = 4;        // between two rows
constexpr int kLabelGap = 1;      // between a label and its display box
constexpr int kBoxMargin = 8;     // inside a box, left, right and bottom
constexpr int kClientMargin = 8;  // around and between the two boxes

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("MorvaneTest"));
  // The system's own Japanese face first; where it is missing, a font of the
  // same kind that the system has.
  QFont face;
  face.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
  face.setPixelSize(12);
  setFont(face);

  CreateControls();
  CreateActions();
  CreateMenu();
  SetFocusOrder();

  // A fixed border around a client area of fixed size, centred on the screen.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (const QScreen* desktop = screen())
    move(desktop->availableGeometry().center() - rect().center());

  FormCreate(this);
}

TForm1::~TForm1() {
  FormDestroy(this);
}

void TForm1::CreateControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);

  auto* Bevel1 = new QFrame(client);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  GroupBox2 = new QGroupBox(QStringLiteral("継承しないメソッド"), client);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox1 = new QGroupBox(QStringLiteral("継承するメソッド"), client);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

  // One column per data class: display box (with its label), set button,
  // input box, initialise button, from top to bottom.
  struct Column {
    QGroupBox* box;
    int index;  // 0 to 3, from left to right
    QLineEdit* TForm1::*display;
    const char* displayName;
    const char* label;
    QPushButton* TForm1::*set;
    const char* setName;
    const char* setCaption;
    Handler setHandler;
    QLineEdit* TForm1::*input;
    const char* inputName;
    const char* inputText;
    QPushButton* TForm1::*initial;
    const char* initialName;
    const char* initialCaption;
    Handler initialHandler;
  };
  const Column columns[] = {
      {GroupBox2, 0, &TForm1::edtZeroGetSelf, "edtZeroGetSelf", "Zero.GetSelf",
       &TForm1::btnZeroSetSelf, "btnZeroSetSelf", "ZeroSetSelf", &TForm1::btnZeroSetSelfClick,
       &TForm1::edtZeroSelf, "edtZeroSelf", "aaa", &TForm1::btnZeroInitialSelf,
       "btnZeroInitialSelf", "ZeroInitialSelf", &TForm1::btnZeroInitialSelfClick},
      {GroupBox2, 1, &TForm1::edtOptionGetSelf, "edtOptionGetSelf", "Option.GetSelf",
       &TForm1::btnOptionSetSelf, "btnOptionSetSelf", "OptionSetSelf",
       &TForm1::btnOptionSetSelfClick, &TForm1::edtOptionSelf, "edtOptionSelf", "bbb",
       &TForm1::btnOptionInitialSelf, "btnOptionInitialSelf", "Option.InitialSelf",
       &TForm1::btnOptionInitialSelfClick},
      {GroupBox2, 2, &TForm1::edtIniterGetSelf, "edtIniterGetSelf", "TIniter.GetSelf",
       &TForm1::btnIniterSetSelf, "btnIniterSetSelf", "IniterSetSelf",
       &TForm1::btnIniterSetSelfClick, &TForm1::edtIniterSelf, "edtIniterSelf", "ccc",
       &TForm1::btnIniterInitialSelf, "btnIniterInitialSelf", "IniterInitialSelf",
       &TForm1::btnIniterInitialSelfClick},
      {GroupBox2, 3, &TForm1::edtParamGetSelf, "edtParamGetSelf", "Param.GetSelf",
       &TForm1::btnParamSetSelf, "btnParamSetSelf", "ParamSetSelf", &TForm1::btnParamSetSelfClick,
       &TForm1::edtParamSelf, "edtParamSelf", "ddd", &TForm1::btnParamInitialSelf,
       "btnParamInitialSelf", "ParamInitialSelf", &TForm1::btnParamInitialSelfClick},
      {GroupBox1, 0, &TForm1::edtZeroGet, "edtZeroGet", "Zero.Get", &TForm1::btnZeroSet,
       "btnZeroSet", "ZeroSet", &TForm1::btnZeroSetClick, &TForm1::edtZero, "edtZero", "eee",
       &TForm1::btnZeroInitial, "btnZeroInitial", "ZeroInitial", &TForm1::btnZeroInitialClick},
      {GroupBox1, 1, &TForm1::edtOptionGet, "edtOptionGet", "Option.Get", &TForm1::btnOptionSet,
       "btnOptionSet", "OptionSet", &TForm1::btnOptionSetClick, &TForm1::edtOption, "edtOption",
       "fff", &TForm1::btnOptionInitial, "btnOptionInitial", "OptionInitial",
       &TForm1::btnOptionInitialClick},
      {GroupBox1, 2, &TForm1::edtIniterGet, "edtIniterGet", "TIniter.Get", &TForm1::btnIniterSet,
       "btnIniterSet", "IniterSet", &TForm1::btnIniterSetClick, &TForm1::edtIniter, "edtIniter",
       "ggg", &TForm1::btnIniterInitial, "btnIniterInitial", "IniterInitial",
       &TForm1::btnIniterInitialClick},
      {GroupBox1, 3, &TForm1::edtParamGet, "edtParamGet", "Param.Get", &TForm1::btnParamSet,
       "btnParamSet", "ParamSet", &TForm1::btnParamSetClick, &TForm1::edtParam, "edtParam", "hhh",
       &TForm1::btnParamInitial, "btnParamInitial", "ParamInitial", &TForm1::btnParamInitialClick},
  };

  auto button = [this](const Column& column, const char* name, const char* caption,
                       Handler handler) {
    auto* result = new QPushButton(QString::fromUtf8(caption), column.box);
    result->setObjectName(QString::fromUtf8(name));
    connect(result, &QPushButton::clicked, this, [this, result, handler] { Run(handler, result); });
    return result;
  };
  auto edit = [this](const Column& column, const char* name) {
    auto* result = new QLineEdit(column.box);
    result->setObjectName(QString::fromUtf8(name));
    result->installEventFilter(this);  // the window's shortcuts come first
    return result;
  };

  // The controls of a column from top to bottom: label, then the four rows.
  struct TColumnControls {
    const Column* FColumn;
    QLabel* FLabel;
    QWidget* FRows[4];
  };
  std::vector<TColumnControls> placed;
  for (const Column& column : columns) {
    QLineEdit* display = edit(column, column.displayName);
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    QPalette face = display->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    display->setPalette(face);
    auto* label = new QLabel(QString::fromUtf8(column.label), column.box);
    label->setObjectName(QString::fromUtf8(column.displayName) + QStringLiteral("Label"));
    label->setBuddy(display);
    this->*column.display = display;

    this->*column.set = button(column, column.setName, column.setCaption, column.setHandler);

    QLineEdit* input = edit(column, column.inputName);
    input->setText(QString::fromUtf8(column.inputText));
    this->*column.input = input;

    this->*column.initial =
        button(column, column.initialName, column.initialCaption, column.initialHandler);
    placed.push_back({&column, label, {display, this->*column.set, input, this->*column.initial}});
  }

  // One grid for both boxes, from what the controls ask for in this font.
  int columnWidth = kMinColumnWidth;
  int rowHeight = kMinRowHeight;
  int labelHeight = 0;
  for (const TColumnControls& each : placed) {
    columnWidth = std::max(columnWidth, each.FLabel->sizeHint().width());
    labelHeight = std::max(labelHeight, each.FLabel->sizeHint().height());
    for (const QWidget* row : each.FRows) {
      const QSize wanted = row->sizeHint();
      if (qobject_cast<const QPushButton*>(row))
        columnWidth = std::max(columnWidth, wanted.width());
      rowHeight = std::max(rowHeight, wanted.height());
    }
  }
  // The box's own frame and title come first; the style knows their size.
  const QMargins frame = GroupBox2->contentsMargins();
  const int labelTop = frame.top();
  const int firstRowTop = labelTop + labelHeight + kLabelGap;
  const int boxWidth =
      frame.left() + kBoxMargin + 4 * columnWidth + 3 * kColumnGap + kBoxMargin + frame.right();
  const int boxHeight = firstRowTop + 4 * rowHeight + 3 * kRowGap + kBoxMargin + frame.bottom();
  const int boxWidthWithTitles = std::max(
      {boxWidth, GroupBox2->minimumSizeHint().width(), GroupBox1->minimumSizeHint().width()});

  for (const TColumnControls& each : placed) {
    const int left = frame.left() + kBoxMargin + each.FColumn->index * (columnWidth + kColumnGap);
    each.FLabel->setGeometry(left, labelTop, columnWidth, labelHeight);
    for (int row = 0; row < 4; ++row)
      each.FRows[row]->setGeometry(left, firstRowTop + row * (rowHeight + kRowGap), columnWidth,
                                   rowHeight);
  }
  GroupBox2->setGeometry(kClientMargin, kClientMargin, boxWidthWithTitles, boxHeight);
  GroupBox1->setGeometry(2 * kClientMargin + boxWidthWithTitles, kClientMargin, boxWidthWithTitles,
                         boxHeight);
  const QSize clientSize(3 * kClientMargin + 2 * boxWidthWithTitles, 2 * kClientMargin + boxHeight);
  client->setFixedSize(clientSize);
  Bevel1->setGeometry(QRect(QPoint(0, 0), clientSize));
}

QAction* TForm1::NewAction(const char* name, const char* caption, const QKeySequence& shortcut,
                           Handler handler) {
  auto* action = new QAction(QString::fromUtf8(caption), ActionList1);
  action->setObjectName(QString::fromUtf8(name));
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [this, action, handler] { Run(handler, action); });
  addAction(action);  // the shortcut works wherever the focus is in this window
  return action;
}

void TForm1::CreateActions() {
  ActionList1 = new QObject(this);  // owns the actions
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  actExit = NewAction("actExit", "終了(&X)", Qt::CTRL | Qt::Key_X, &TForm1::actExitExecute);
  actClear = NewAction("actClear", "クリア（表示エリア）(&C)", Qt::CTRL | Qt::Key_C,
                       &TForm1::actClearExecute);
  actVersion = NewAction("actVersion", "バージョン情報(&V)", Qt::CTRL | Qt::Key_V,
                         &TForm1::actVersionExecute);
  actiniRead = NewAction("actiniRead", "iniファイルの読み込み(&R)", Qt::CTRL | Qt::Key_R,
                         &TForm1::actiniReadExecute);
  actiniWrite = NewAction("actiniWrite", "iniファイルの書き込み(&W)", Qt::CTRL | Qt::Key_W,
                          &TForm1::actiniWriteExecute);
  actInitialize = NewAction("actInitialize", "フィールドを初期化する(&I)", Qt::CTRL | Qt::Key_I,
                            &TForm1::actInitializeExecute);
  actInputAreaClear = NewAction("actInputAreaClear", "クリア（入力エリア）(&A)",
                                Qt::CTRL | Qt::Key_A, &TForm1::actInputAreaClearExecute);
  actMail = NewAction("actMail", "作者宛メール(&M)", Qt::CTRL | Qt::Key_M, &TForm1::actMailExecute);
  actWebSite = NewAction("actWebSite", "作者のホームページ(&H)", Qt::CTRL | Qt::Key_H,
                         &TForm1::actWebSiteExecute);
  actNullInitialize = NewAction("actNullInitialize", "フィールドをブランクにする(&N)",
                                Qt::CTRL | Qt::Key_N, &TForm1::actNullInitializeExecute);
}

// The menus only show the actions, which own caption and shortcut.  The File
// title has no command of its own: opening the menu leaves the display alone.
void TForm1::CreateMenu() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  auto title = [MainMenu1](const char* name, const char* caption) {
    QMenu* menu = MainMenu1->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
  };
  QMenu* Clear1 = title("Clear1", "ファイル(&F)");
  Clear1->addAction(actiniRead);
  Clear1->addAction(actiniWrite);
  Clear1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Clear1->addAction(actExit);
  QMenu* E1 = title("E1", "編集(&E)");
  E1->addAction(actInitialize);
  E1->addAction(actNullInitialize);
  QMenu* V1 = title("V1", "表示(&V)");
  V1->addAction(actClear);
  V1->addAction(actInputAreaClear);
  QMenu* H1 = title("H1", "ヘルプ(&H)");
  H1->addAction(actMail);
  H1->addAction(actWebSite);
  H1->addSeparator()->setObjectName(QStringLiteral("N2"));
  H1->addAction(actVersion);
}

// Right box before left box; in each, the set buttons, the input boxes and
// the initialise buttons, each row from left to right.  The focus starts on
// the first of them.
void TForm1::SetFocusOrder() {
  QWidget* const order[] = {
      btnZeroSet,
      btnOptionSet,
      btnIniterSet,
      btnParamSet,
      edtZero,
      edtOption,
      edtIniter,
      edtParam,
      btnZeroInitial,
      btnOptionInitial,
      btnIniterInitial,
      btnParamInitial,
      btnZeroSetSelf,
      btnOptionSetSelf,
      btnIniterSetSelf,
      btnParamSetSelf,
      edtZeroSelf,
      edtOptionSelf,
      edtIniterSelf,
      edtParamSelf,
      btnZeroInitialSelf,
      btnOptionInitialSelf,
      btnIniterInitialSelf,
      btnParamInitialSelf,
  };
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  order[0]->setFocus();
}

// A line edit claims Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+A for the clipboard
// (through ShortcutOverride, before any shortcut is looked at).  Here those
// keys belong to the window's actions, so the override is declined for every
// key sequence of an action, and the action runs whatever has the focus.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction* action : actions()) {
      if (action->isEnabled() && action->shortcut() == pressed) {
        event->ignore();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::Run(Handler handler, QObject* sender) {
  try {
    (this->*handler)(sender);
  } catch (const std::exception& error) {
    ShowException(this, error);
  }
}

void TForm1::ShowFields() {
  edtZeroGetSelf->setText(ToQString(Param->TZero::GetSelfStringItem()));
  edtZeroGet->setText(ToQString(Param->GetStringItem()));
  edtOptionGetSelf->setText(ToQString(Param->TOption::GetSelfStringItem()));
  edtOptionGet->setText(ToQString(Param->GetStringItem()));
  edtIniterGetSelf->setText(ToQString(Param->TIniter::GetSelfStringItem()));
  edtIniterGet->setText(ToQString(Param->GetStringItem()));
  edtParamGetSelf->setText(ToQString(Param->TParam::GetSelfStringItem()));
  edtParamGet->setText(ToQString(Param->GetStringItem()));
}

void TForm1::FormCreate(QObject*) {
  ShowFields();
}

// Destroying the demo object saves the INI file.  The window is on its way
// out, so a failed save is shown without it, and the shutdown goes on.
void TForm1::FormDestroy(QObject*) {
  hide();
  try {
    Free(std::move(Param));
  } catch (const std::exception& error) {
    ShowException(nullptr, error);
  }
}

// --- Buttons -------------------------------------------------------------

void TForm1::btnZeroSetSelfClick(QObject*) {
  Param->TZero::SetSelfStringItem(ToStdString(edtZeroSelf));
  ShowFields();
}
void TForm1::btnOptionSetSelfClick(QObject*) {
  Param->TOption::SetSelfStringItem(ToStdString(edtOptionSelf));
  ShowFields();
}
void TForm1::btnIniterSetSelfClick(QObject*) {
  Param->TIniter::SetSelfStringItem(ToStdString(edtIniterSelf));
  ShowFields();
}
void TForm1::btnParamSetSelfClick(QObject*) {
  Param->TParam::SetSelfStringItem(ToStdString(edtParamSelf));
  ShowFields();
}

// The four set buttons of the right box call the one dispatched operation;
// only the input box differs.
void TForm1::btnZeroSetClick(QObject*) {
  Param->SetStringItem(ToStdString(edtZero));
  ShowFields();
}
void TForm1::btnOptionSetClick(QObject*) {
  Param->SetStringItem(ToStdString(edtOption));
  ShowFields();
}
void TForm1::btnIniterSetClick(QObject*) {
  Param->SetStringItem(ToStdString(edtIniter));
  ShowFields();
}
void TForm1::btnParamSetClick(QObject*) {
  Param->SetStringItem(ToStdString(edtParam));
  ShowFields();
}

void TForm1::btnZeroInitialSelfClick(QObject*) {
  Param->TZero::InitialSelf();
  ShowFields();
}
void TForm1::btnOptionInitialSelfClick(QObject*) {
  Param->TOption::InitialSelf();
  ShowFields();
}
void TForm1::btnIniterInitialSelfClick(QObject*) {
  Param->TIniter::InitialSelf();
  ShowFields();
}
void TForm1::btnParamInitialSelfClick(QObject*) {
  Param->TParam::InitialSelf();
  ShowFields();
}

void TForm1::btnZeroInitialClick(QObject*) {
  Param->Initial();
  ShowFields();
}
void TForm1::btnOptionInitialClick(QObject*) {
  Param->Initial();
  ShowFields();
}
void TForm1::btnIniterInitialClick(QObject*) {
  Param->Initial();
  ShowFields();
}
void TForm1::btnParamInitialClick(QObject*) {
  Param->Initial();
  ShowFields();
}

// --- Actions -------------------------------------------------------------

void TForm1::actExitExecute(QObject*) {
  close();
}

void TForm1::actClearExecute(QObject*) {
  for (QLineEdit* display : {edtZeroGetSelf, edtOptionGetSelf, edtIniterGetSelf, edtParamGetSelf,
                             edtZeroGet, edtOptionGet, edtIniterGet, edtParamGet})
    display->clear();
}

void TForm1::actInputAreaClearExecute(QObject*) {
  for (QLineEdit* input : {edtZeroSelf, edtOptionSelf, edtIniterSelf, edtParamSelf, edtZero,
                           edtOption, edtIniter, edtParam})
    input->clear();
}

void TForm1::actInitializeExecute(QObject*) {
  Param->Initial();
  ShowFields();
}

// Blanks the four copies of the item; file name and section stay.
void TForm1::actNullInitializeExecute(QObject*) {
  Param->TZero::SetSelfStringItem("");
  Param->TOption::SetSelfStringItem("");
  Param->TIniter::SetSelfStringItem("");
  Param->TParam::SetSelfStringItem("");
  ShowFields();
}

void TForm1::actiniReadExecute(QObject*) {
  Param->iniRead();
  ShowFields();
}

// Writing changes no item, so the display stays as it is.
void TForm1::actiniWriteExecute(QObject*) {
  Param->iniWrite();
}

void TForm1::actVersionExecute(QObject*) {
  const QString text = QStringLiteral("\"MorvaneTest\" for Delphi version 1.0\r\n\r\n ") +
                       QString::fromUtf8(MORVANE_RIGHTS);
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("VersionBox"));
  box.exec();
}

// Mail and web page go to the system's mail program and browser; whether one
// is there is not examined, and nothing waits for it.
void TForm1::actMailExecute(QObject*) {
  QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(MORVANE_MAIL) +
                                 QStringLiteral("?subject=from [MorvaneTest.exe version 1.0]")));
}

void TForm1::actWebSiteExecute(QObject*) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(MORVANE_WEB)));
}

// ---------------------------------------------------------------------------

void ShowException(QWidget* parent, const std::exception& error) {
  QString text = QString::fromUtf8(error.what());
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}
