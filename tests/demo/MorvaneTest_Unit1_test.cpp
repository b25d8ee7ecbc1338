// The demo window, driven through its controls as a user would: clicks,
// keys, menus and message boxes.  The demo object's INI file lies beside this
// test program.
#include "MorvaneTest_Unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"

namespace {

namespace fs = std::filesystem;

// The INI file's path is the running test program's path with its extension changed to ".ini". It
// is recomputed on each call, so every helper below agrees on one file.
QString IniPath() {
  return QString::fromStdString(
      morvane::ChangeFileExt(morvane::platform::ExecutablePath(), ".ini"));
}

void RemoveIni() {
  // The error_code overload keeps a missing file from throwing. remove_all also deletes the
  // directory that writeFailure puts in the file's place.
  std::error_code ignored;
  fs::remove_all(IniPath().toStdString(), ignored);
}

// An unopenable or absent file gives nullopt, so "no file" differs from an empty file. Binary mode
// keeps the "\r\n" line ends for an exact comparison with IniWith.
std::optional<std::string> ReadIni() {
  std::ifstream in(IniPath().toStdString(), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the exact bytes expected in the file: a section named after the executable's stem, then
// one StringItem line. For "app.exe" and "ccc" it is "[app]\r\nStringItem=ccc\r\n".
std::string IniWith(const std::string& value) {
  return "[" + fs::path(morvane::platform::ExecutablePath()).stem().string() +
         "]\r\nStringItem=" + value + "\r\n";
}

// What a message box showed before it was answered.
struct BoxSeen {
  QString title, text;
  // Stays NoIcon unless the box had an icon; versionBox expects exactly that.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Answers every message box that appears while it lives with OK, and keeps
// what each one showed.
class BoxAnswerer {
 public:
  // A message box runs its own modal event loop, so this 10 ms timer still fires while the code
  // that opened the box waits. Each tick looks at the active modal widget, records it and presses
  // OK. That lets a test's call return past a box that would otherwise block it.
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A box can already be the active modal widget before it is shown; it is then left for a
      // later tick.
      if (!box || !box->isVisible()) return;
      seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start(10);
  }
  // Boxes are listed in the order they were answered. Tests compare the count to prove that
  // exactly one box appeared.
  std::vector<BoxSeen> seen;

 private:
  // Declared after seen, so it is destroyed first, and with it the connection whose lambda writes
  // into seen.
  QTimer timer_;
};

}  // namespace

// Stands in for the system's mail program and browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // URLs are kept in the order they were opened; mailAndWebPage relies on mail first, web page
  // second.
  QList<QUrl> urls;
 public slots:
  // Must stay a slot named "open": setUrlHandler is given this name as a string and calls the
  // method by it.
  void open(const QUrl& url) { urls << url; }
};

// Each private slot is one test, and init and cleanup wrap every one of them. Each test therefore
// meets a fresh window, a fresh Param and no INI file, unless the test itself writes one.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void windowSettings();
  void columns_data();
  void columns();
  void captionsFit();
  void focusOrder();
  void actionsAndMenus();
  void fileMenuLeavesTheDisplay();
  void sequences_data();
  void sequences();
  void shortcutsWinInEditBoxes_data();
  void shortcutsWinInEditBoxes();
  void clearDisplayAndInput();
  void versionBox();
  void mailAndWebPage();
  void writeFailure();
  void restartShowsSavedValue();

 private:
  // A missing child aborts the whole run with its name, rather than crashing later on a null
  // pointer.
  template <class T>
  T* Find(const QString& name) {
    T* child = form_->findChild<T*>(name);
    if (!child) qFatal("no %s", qPrintable(name));
    return child;
  }
  // The texts come back in the order of names, so comparisons against literal lists depend on this
  // order.
  QStringList Texts(const QStringList& names) {
    QStringList texts;
    for (const QString& name : names) texts << Find<QLineEdit>(name)->text();
    return texts;
  }
  QStringList Left() {
    // The left box's display boxes, in column order Zero, Option, Initer, Param.
    return Texts({"edtZeroGetSelf", "edtOptionGetSelf", "edtIniterGetSelf", "edtParamGetSelf"});
  }
  QStringList Right() {
    return Texts({"edtZeroGet", "edtOptionGet", "edtIniterGet", "edtParamGet"});
  }
  QStringList Inputs() {
    // The left box's four input boxes, then the right box's four. In a fresh window they hold
    // "aaa" to "hhh".
    return Texts({"edtZeroSelf", "edtOptionSelf", "edtIniterSelf", "edtParamSelf", "edtZero",
                  "edtOption", "edtIniter", "edtParam"});
  }
  // A button is clicked, an action runs as its menu item would run it.
  void Do(const QString& name) {
    // A button is tried first. Any other name must be an action, or Find aborts. The button gets
    // real mouse events, so a disabled or hidden one would not react.
    if (auto* button = form_->findChild<QPushButton*>(name))
      QTest::mouseClick(button, Qt::LeftButton);
    else
      Find<QAction>(name)->trigger();
  }
  void Start() {
    // Param gets a new object before the window is built, so no value from an earlier window
    // carries over.
    Param = std::make_unique<TParam>();
    form_ = new TForm1;
    form_->show();
    form_->activateWindow();
    // Key clicks and focusWidget() only work on the active window. A failure here returns from
    // Start only, but it is recorded against the running test.
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }
  // Destroys the window as the program's end does.
  void Stop() {
    // Deleting the window is what the tests expect to save the INI file and release Param (see
    // writeFailure). form_ is nulled so that a second Stop is harmless.
    delete form_;
    form_ = nullptr;
  }

  // Owned here; it is null between Stop and Start.
  TForm1* form_ = nullptr;
  // Lives for the whole run; init empties its list before every test.
  UrlCatcher catcher_;
};

void WindowTest::initTestCase() {
  // As the program does.
  QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
  // Tests close the window; that must not end the message boxes of later ones.
  QApplication::setQuitOnLastWindowClosed(false);
  // From here on, QDesktopServices::openUrl for these schemes only appends the URL to catcher_, so
  // no mail program or browser opens.
  QDesktopServices::setUrlHandler("mailto", &catcher_, "open");
  QDesktopServices::setUrlHandler("http", &catcher_, "open");
  QDesktopServices::setUrlHandler("https", &catcher_, "open");
}

void WindowTest::cleanupTestCase() {
  // mailAndWebPage also calls this in the middle of a test, to see the actions with no handler
  // installed.
  QDesktopServices::unsetUrlHandler("mailto");
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
}

void WindowTest::init() {
  // The file is removed before Start, so the window starts from its defaults and not from a value
  // saved by an earlier test.
  RemoveIni();
  catcher_.urls.clear();
  Start();
}

void WindowTest::cleanup() {
  // Stop comes before RemoveIni, so the file that Stop's deletion writes is removed too.
  BoxAnswerer answerer;  // should a test leave the INI file unwritable
  Stop();
  RemoveIni();
}

void WindowTest::windowSettings() {
  QCOMPARE(form_->windowTitle(), "MorvaneTest");
  // Equal minimum and maximum sizes mean the window has a fixed size.
  QCOMPARE(form_->minimumSize(), form_->maximumSize());
  QCOMPARE(form_->size(), form_->minimumSize());
  const QPoint centre = form_->screen()->availableGeometry().center();
  // Placed before the frame is known: off by the frame's width at most.
  QVERIFY2((form_->frameGeometry().center() - centre).manhattanLength() <= 8,
           "the window is not centred");

  // First the requested family and pixel size are checked. Then QFontInfo gives the family
  // actually used, which may be a substitute, and that family must cover Japanese.
  QCOMPARE(form_->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
  QCOMPARE(form_->font().pixelSize(), 12);
  const QString used = QFontInfo(form_->font()).family();
  QVERIFY2(QFontDatabase::writingSystems(used).contains(QFontDatabase::Japanese),
           qPrintable("no Japanese in the font used: " + used));

  // The sizes follow the font; the arrangement does not: a frame around the
  // whole client area, two boxes of one size side by side, the left one
  // first.
  const QRect client = form_->centralWidget()->rect();
  // Geometries are relative to the parent, so Bevel1 fills the client area exactly.
  QCOMPARE(Find<QWidget>("Bevel1")->geometry(), client);
  auto* left = Find<QGroupBox>("GroupBox2");
  auto* right = Find<QGroupBox>("GroupBox1");
  QCOMPARE(left->title(), QStringLiteral("継承しないメソッド"));
  QCOMPARE(right->title(), QStringLiteral("継承するメソッド"));
  QCOMPARE(left->size(), right->size());
  QCOMPARE(left->y(), right->y());
  // right() is the last pixel column, so this forbids overlap but allows the boxes to sit edge to
  // edge.
  QVERIFY(left->geometry().right() < right->x());
  QVERIFY(client.contains(left->geometry()) && client.contains(right->geometry()));
}

void WindowTest::columns_data() {
  // One row for each of the eight columns. The expected input text differs per column, "aaa" to
  // "hhh".
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("index");             // 0 to 3, from left to right
  QTest::addColumn<QStringList>("names");     // display, set, input, initialise
  QTest::addColumn<QStringList>("captions");  // label, set, input text, initialise
  const QString left = "GroupBox2", right = "GroupBox1";
  QTest::newRow("Zero, not inherited")
      << left << 0
      << QStringList{"edtZeroGetSelf", "btnZeroSetSelf", "edtZeroSelf", "btnZeroInitialSelf"}
      << QStringList{"Zero.GetSelf", "ZeroSetSelf", "aaa", "ZeroInitialSelf"};
  QTest::newRow("Option, not inherited")
      << left << 1
      << QStringList{"edtOptionGetSelf", "btnOptionSetSelf", "edtOptionSelf",
                     "btnOptionInitialSelf"}
      << QStringList{"Option.GetSelf", "OptionSetSelf", "bbb", "Option.InitialSelf"};
  QTest::newRow("Initer, not inherited")
      << left << 2
      << QStringList{"edtIniterGetSelf", "btnIniterSetSelf", "edtIniterSelf",
                     "btnIniterInitialSelf"}
      << QStringList{"TIniter.GetSelf", "IniterSetSelf", "ccc", "IniterInitialSelf"};
  QTest::newRow("Param, not inherited")
      << left << 3
      << QStringList{"edtParamGetSelf", "btnParamSetSelf", "edtParamSelf", "btnParamInitialSelf"}
      << QStringList{"Param.GetSelf", "ParamSetSelf", "ddd", "ParamInitialSelf"};
  QTest::newRow("Zero, inherited")
      << right << 0 << QStringList{"edtZeroGet", "btnZeroSet", "edtZero", "btnZeroInitial"}
      << QStringList{"Zero.Get", "ZeroSet", "eee", "ZeroInitial"};
  QTest::newRow("Option, inherited")
      << right << 1 << QStringList{"edtOptionGet", "btnOptionSet", "edtOption", "btnOptionInitial"}
      << QStringList{"Option.Get", "OptionSet", "fff", "OptionInitial"};
  QTest::newRow("Initer, inherited")
      << right << 2 << QStringList{"edtIniterGet", "btnIniterSet", "edtIniter", "btnIniterInitial"}
      << QStringList{"TIniter.Get", "IniterSet", "ggg", "IniterInitial"};
  QTest::newRow("Param, inherited")
      << right << 3 << QStringList{"edtParamGet", "btnParamSet", "edtParam", "btnParamInitial"}
      << QStringList{"Param.Get", "ParamSet", "hhh", "ParamInitial"};
}

void WindowTest::columns() {
  QFETCH(QString, box);
  QFETCH(int, index);
  QFETCH(QStringList, names);
  QFETCH(QStringList, captions);

  // One grid of cells of one size in both boxes: the column's cells lie
  // where the Zero column's lie in the left box, moved right by the column's
  // index times the distance between the Zero and the Option column.
  const QStringList zero = {"edtZeroGetSelf", "btnZeroSetSelf", "edtZeroSelf",
                            "btnZeroInitialSelf"};
  // Both boxes are measured against the left box's Zero column. Geometries are relative to each
  // box, so the right box's widgets must sit at the same offsets inside GroupBox1.
  const int pitch = Find<QWidget>("edtOptionGetSelf")->x() - Find<QWidget>("edtZeroGetSelf")->x();
  // A pitch wider than a cell means neighbouring columns cannot overlap.
  QVERIFY(pitch > Find<QWidget>("edtZeroGetSelf")->width());
  for (int row = 0; row < 4; ++row) {
    auto* widget = Find<QWidget>(names[row]);
    QCOMPARE(widget->parentWidget()->objectName(), box);
    const QRect cell = Find<QWidget>(zero[row])->geometry();
    // With index 2 and a pitch of 80, for example, the cell must lie exactly 160 pixels right of
    // the matching Zero cell.
    QCOMPARE(widget->geometry(), cell.translated(index * pitch, 0));
    // Each row starts below the bottom of the row above; there is no overlap.
    if (row > 0) QVERIFY(Find<QWidget>(zero[row - 1])->geometry().bottom() < cell.top());
    // Every Zero cell, buttons included, has the same size as the display box.
    QCOMPARE(cell.size(), Find<QWidget>(zero[0])->size());
  }

  auto* display = Find<QLineEdit>(names[0]);
  QVERIFY(display->isReadOnly());
  // Read-only and out of the Tab chain; focusOrder checks the same from the other side.
  QVERIFY(!(display->focusPolicy() & Qt::TabFocus));
  // The base colour equals the window colour, so the display box looks like the window background,
  // not like an input box.
  QCOMPARE(display->palette().color(QPalette::Base), display->palette().color(QPalette::Window));
  QLabel* label = nullptr;
  // The label is found through its buddy. If several labels name this display, the last one found
  // is checked.
  for (auto* candidate : form_->findChildren<QLabel*>())
    if (candidate->buddy() == display) label = candidate;
  QVERIFY(label);
  QCOMPARE(label->text(), captions[0]);
  // The label must end above the first pixel row of its display box.
  QVERIFY(label->geometry().bottom() < display->geometry().top());

  QCOMPARE(Find<QPushButton>(names[1])->text(), captions[1]);
  auto* input = Find<QLineEdit>(names[2]);
  QCOMPARE(input->text(), captions[2]);
  QVERIFY(!input->isReadOnly());
  QCOMPARE(Find<QPushButton>(names[3])->text(), captions[3]);
}

// Every caption and label is whole on screen, in the font the window really
// got: a button is at least as large as its style asks for its caption, a
// label's text fits its width, a box's title fits the box, and no two
// controls of a box overlap or touch (their texts would run into each
// other); all of them lie under the box's title.  Every problem is listed.
void WindowTest::captionsFit() {
  QStringList problems;
  // The "text" property exists on labels, buttons and line edits. A widget without text is named
  // by its object name alone.
  auto name = [](const QWidget* widget) {
    const QString text = widget->property("text").toString();
    return widget->objectName() + (text.isEmpty() ? QString() : " \"" + text + "\"");
  };
  auto size = [](const QSize& extent) {
    return QString("%1x%2").arg(extent.width()).arg(extent.height());
  };
  for (const char* boxName : {"GroupBox2", "GroupBox1"}) {
    auto* box = Find<QGroupBox>(boxName);
    // Fills the option the way a group box would itself, so the style returns the title rectangle
    // the box really draws.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int titleWidth = box->fontMetrics().horizontalAdvance(box->title());
    // The title must be at least as wide as its text and lie wholly inside the box.
    if (title.width() < titleWidth || !box->rect().contains(title))
      problems << QString("%1: title needs %2 pixels, has %3")
                      .arg(name(box))
                      .arg(titleWidth)
                      .arg(title.width());

    QList<QWidget*> controls;
    // Only direct children count; labels, line edits and buttons are the controls measured.
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child) ||
          qobject_cast<QPushButton*>(child))
        controls << child;
    QCOMPARE(controls.size(), 4 * 5);  // per column: label, display, set, input, initialise

    for (QWidget* control : controls) {
      const QRect area = control->geometry();
      if (auto* label = qobject_cast<QLabel*>(control)) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        // contentsRect leaves out the label's margins, so the text must fit the width that is
        // really left for it.
        if (needed > label->contentsRect().width() || label->sizeHint().height() > area.height())
          problems << QString("%1: text needs %2, label is %3")
                          .arg(name(label))
                          .arg(size({needed, label->sizeHint().height()}))
                          .arg(size(area.size()));
      } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QSize needed = button->sizeHint();
        if (needed.width() > area.width() || needed.height() > area.height())
          problems << QString("%1: caption needs %2, button is %3")
                          .arg(name(button))
                          .arg(size(needed))
                          .arg(size(area.size()));
      } else {
        const int needed = control->sizeHint().height();
        if (needed > area.height())
          problems << QString("%1: needs %2 pixels high, is %3")
                          .arg(name(control))
                          .arg(needed)
                          .arg(area.height());
      }
      // Each control must start below the title's last pixel row and inside the box's contents.
      if (!box->contentsRect().contains(area) || area.top() <= title.bottom())
        problems << QString("%1: outside the box or under its title").arg(name(control));
    }
    // One pixel at least between any two: grown by one, they must still not meet.
    for (int i = 0; i < controls.size(); ++i)
      for (int j = i + 1; j < controls.size(); ++j)
        if (controls[i]->geometry().adjusted(0, 0, 1, 1).intersects(controls[j]->geometry()) ||
            controls[j]->geometry().adjusted(0, 0, 1, 1).intersects(controls[i]->geometry()))
          problems << QString("%1 and %2 overlap or touch")
                          .arg(name(controls[i]))
                          .arg(name(controls[j]));
  }
  auto* left = Find<QGroupBox>("GroupBox2");
  auto* right = Find<QGroupBox>("GroupBox1");
  // Only the left box is grown, since windowSettings already places it to the left of the right
  // box.
  if (left->geometry().adjusted(0, 0, 1, 1).intersects(right->geometry()))
    problems << "the two boxes overlap or touch";
  for (QGroupBox* box : {left, right})
    if (!form_->centralWidget()->rect().contains(box->geometry()))
      problems << box->objectName() + " reaches out of the window";
  // Every problem is printed before the single failure, so one run shows them all.
  for (const QString& problem : problems) qWarning().noquote() << problem;
  QVERIFY2(problems.isEmpty(),
           qPrintable(QString("%1 problems, listed above").arg(problems.size())));
}

// Tab runs through the right box, then the left; set buttons, input boxes,
// initialise buttons; and never stops on a display box.
void WindowTest::focusOrder() {
  // The first entry is the control focused when the window opens. The list ends with it again, to
  // prove that Tab wraps around.
  const QStringList expected = {"btnZeroSet",
                                "btnOptionSet",
                                "btnIniterSet",
                                "btnParamSet",
                                "edtZero",
                                "edtOption",
                                "edtIniter",
                                "edtParam",
                                "btnZeroInitial",
                                "btnOptionInitial",
                                "btnIniterInitial",
                                "btnParamInitial",
                                "btnZeroSetSelf",
                                "btnOptionSetSelf",
                                "btnIniterSetSelf",
                                "btnParamSetSelf",
                                "edtZeroSelf",
                                "edtOptionSelf",
                                "edtIniterSelf",
                                "edtParamSelf",
                                "btnZeroInitialSelf",
                                "btnOptionInitialSelf",
                                "btnIniterInitialSelf",
                                "btnParamInitialSelf",
                                "btnZeroSet"};
  QStringList visited;
  // Each turn records the focused widget, then presses Tab on it. The final Tab after the 25th
  // record is not checked.
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    // A missing focus widget fails at once, not at the list comparison.
    QVERIFY(focus);
    visited << focus->objectName();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QCOMPARE(visited, expected);
}

void WindowTest::actionsAndMenus() {
  struct ExpectedAction {
    const char* name;
    QString caption;
    QKeySequence shortcut;
  };
  // Each Ctrl+letter matches the letter of the caption's mnemonic.
  const ExpectedAction expected[] = {
      {"actExit", "終了(&X)", QKeySequence("Ctrl+X")},
      {"actClear", "クリア（表示エリア）(&C)", QKeySequence("Ctrl+C")},
      {"actVersion", "バージョン情報(&V)", QKeySequence("Ctrl+V")},
      {"actiniRead", "iniファイルの読み込み(&R)", QKeySequence("Ctrl+R")},
      {"actiniWrite", "iniファイルの書き込み(&W)", QKeySequence("Ctrl+W")},
      {"actInitialize", "フィールドを初期化する(&I)", QKeySequence("Ctrl+I")},
      {"actInputAreaClear", "クリア（入力エリア）(&A)", QKeySequence("Ctrl+A")},
      {"actMail", "作者宛メール(&M)", QKeySequence("Ctrl+M")},
      {"actWebSite", "作者のホームページ(&H)", QKeySequence("Ctrl+H")},
      {"actNullInitialize", "フィールドをブランクにする(&N)", QKeySequence("Ctrl+N")},
  };
  for (const ExpectedAction& want : expected) {
    auto* action = Find<QAction>(want.name);
    QCOMPARE(action->text(), want.caption);
    QCOMPARE(action->shortcut(), want.shortcut);
    // Every action belongs to the object named ActionList1.
    QCOMPARE(action->parent()->objectName(), "ActionList1");
    QVERIFY2(form_->actions().contains(action), want.name);  // the window's shortcut
  }

  // Titles from left to right, items from top to bottom; the items are the
  // actions themselves, so they show the actions' captions and shortcuts.
  auto* bar = Find<QMenuBar>("MainMenu1");
  QCOMPARE(form_->menuBar(), bar);
  QStringList titles, names;
  for (QAction* title : bar->actions()) {
    titles << title->text();
    QStringList items;
    for (QAction* item : title->menu()->actions()) {
      items << item->objectName();
      // Items named with a leading N, such as N1 and N2, must be separators; no action name here
      // starts with N.
      if (item->objectName().startsWith('N')) QVERIFY(item->isSeparator());
    }
    // A menu's object name need not match its title: "Clear1" is the File menu.
    names << title->menu()->objectName() + ": " + items.join(", ");
  }
  QCOMPARE(titles, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"}));
  QCOMPARE(names,
           (QStringList{"Clear1: actiniRead, actiniWrite, N1, actExit",
                        "E1: actInitialize, actNullInitialize", "V1: actClear, actInputAreaClear",
                        "H1: actMail, actWebSite, N2, actVersion"}));
  // The File title has no shortcut of its own; Alt+F reaches it through the &F mnemonic.
  QVERIFY(bar->actions().value(0)->shortcut().isEmpty());
}

// Opening the File menu (Alt+F) runs nothing: the display stays filled.
void WindowTest::fileMenuLeavesTheDisplay() {
  auto* file = Find<QMenu>("Clear1");
  // The popup shows asynchronously. QTRY_VERIFY polls until it does, or until its default timeout.
  QTest::keyClick(form_, Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(file->isVisible());
  // These are the start values that the "start" row of sequences expects.
  QCOMPARE(Left(), (QStringList{"000", "111", "000", "000"}));
  QTest::keyClick(file, Qt::Key_Escape);
  QTRY_VERIFY(!file->isVisible());
}

void WindowTest::sequences_data() {
  // steps run in order on a fresh window. left holds the four left display boxes, Zero to Param.
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<QString>("right");  // the same in all four right-hand boxes

  QTest::newRow("start") << QStringList{} << QStringList{"000", "111", "000", "000"} << "000";
  // As the table expects, an inherited set fills every right-hand box and the left Param column
  // with that column's input; here "eee" comes from edtZero.
  QTest::newRow("ZeroSet") << QStringList{"btnZeroSet"} << QStringList{"000", "111", "000", "eee"}
                           << "eee";
  QTest::newRow("OptionSet") << QStringList{"btnOptionSet"}
                             << QStringList{"000", "111", "000", "fff"} << "fff";
  QTest::newRow("IniterSet") << QStringList{"btnIniterSet"}
                             << QStringList{"000", "111", "000", "ggg"} << "ggg";
  QTest::newRow("ParamSet") << QStringList{"btnParamSet"} << QStringList{"000", "111", "000", "hhh"}
                            << "hhh";
  QTest::newRow("ZeroSetSelf") << QStringList{"btnZeroSetSelf"}
                               << QStringList{"aaa", "111", "000", "000"} << "000";
  QTest::newRow("OptionSetSelf") << QStringList{"btnOptionSetSelf"}
                                 << QStringList{"000", "bbb", "000", "000"} << "000";
  QTest::newRow("IniterSetSelf") << QStringList{"btnIniterSetSelf"}
                                 << QStringList{"000", "111", "ccc", "000"} << "000";
  // Only ParamSetSelf also changes the right-hand boxes, to "ddd".
  QTest::newRow("ParamSetSelf") << QStringList{"btnParamSetSelf"}
                                << QStringList{"000", "111", "000", "ddd"} << "ddd";
  // After all four SetSelf steps, ZeroInitialSelf turns only the Zero column back to "000"; the
  // others keep their set values.
  QTest::newRow("all SetSelf, then ZeroInitialSelf")
      << QStringList{"btnZeroSetSelf", "btnOptionSetSelf", "btnIniterSetSelf", "btnParamSetSelf",
                     "btnZeroInitialSelf"}
      << QStringList{"000", "bbb", "ccc", "ddd"} << "ddd";
  QTest::newRow("all SetSelf, then OptionInitialSelf")
      << QStringList{"btnZeroSetSelf", "btnOptionSetSelf", "btnIniterSetSelf", "btnParamSetSelf",
                     "btnOptionInitialSelf"}
      << QStringList{"aaa", "111", "ccc", "ddd"} << "ddd";
  QTest::newRow("IniterInitialSelf")
      << QStringList{"btnIniterInitialSelf"} << QStringList{"000", "111", "222", "000"} << "000";
  QTest::newRow("ParamInitialSelf")
      << QStringList{"btnParamInitialSelf"} << QStringList{"000", "111", "000", "333"} << "333";
  // Adds five rows, one for each inherited initialiser and for actInitialize; after
  // ParamInitialSelf, each of them gives "000" everywhere.
  for (const char* initial : {"btnZeroInitial", "btnOptionInitial", "btnIniterInitial",
                              "btnParamInitial", "actInitialize"}) {
    QTest::addRow("ParamInitialSelf, then %s", initial)
        << QStringList{"btnParamInitialSelf", initial} << QStringList{"000", "000", "000", "000"}
        << "000";
  }
  QTest::newRow("NullInitialize") << QStringList{"actNullInitialize"} << QStringList{"", "", "", ""}
                                  << "";
  QTest::newRow("Clear, then ZeroInitialSelf") << QStringList{"actClear", "btnZeroInitialSelf"}
                                               << QStringList{"000", "111", "000", "000"} << "000";
  // The value written from the Initer column comes back in the Option column as well as the Initer
  // one.
  QTest::newRow("IniterSetSelf, iniWrite, iniRead")
      << QStringList{"btnIniterSetSelf", "actiniWrite", "actiniRead"}
      << QStringList{"000", "ccc", "ccc", "000"} << "000";
  QTest::newRow("InputAreaClear, then ZeroSetSelf")
      << QStringList{"actInputAreaClear", "btnZeroSetSelf"} << QStringList{"", "111", "000", "000"}
      << "000";
  // Writing the file does not refill a cleared display.
  QTest::newRow("iniWrite leaves a cleared display")
      << QStringList{"btnIniterSetSelf", "actClear", "actiniWrite"} << QStringList{"", "", "", ""}
      << "";
}

void WindowTest::sequences() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, left);
  QFETCH(QString, right);

  // The inputs are taken before any step, to prove the steps did not edit them.
  const QStringList inputs = Inputs();
  for (const QString& step : steps) Do(step);
  QCOMPARE(Left(), left);
  // QStringList(4, right) repeats the one expected text four times.
  QCOMPARE(Right(), QStringList(4, right));
  // The input boxes keep their texts, unless a step clears them.
  if (!steps.contains("actInputAreaClear")) QCOMPARE(Inputs(), inputs);
}

void WindowTest::shortcutsWinInEditBoxes_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("action");
  const std::pair<Qt::Key, const char*> keys[] = {
      {Qt::Key_X, "actExit"},           {Qt::Key_C, "actClear"},    {Qt::Key_V, "actVersion"},
      {Qt::Key_R, "actiniRead"},        {Qt::Key_W, "actiniWrite"}, {Qt::Key_I, "actInitialize"},
      {Qt::Key_A, "actInputAreaClear"}, {Qt::Key_M, "actMail"},     {Qt::Key_H, "actWebSite"},
      {Qt::Key_N, "actNullInitialize"},
  };
  // One row per window action, with the focus in an input box.
  for (const auto& [key, action] : keys)
    QTest::addRow("%s in an input box", action) << "edtZero" << int(key) << action;
  // A read-only box still claims copy and select-all.
  for (const auto& [key, action] : {keys[1], keys[6]})
    QTest::addRow("%s in a display box", action) << "edtZeroGetSelf" << int(key) << action;
}

// The window's shortcuts run their action even in a line edit, which would
// otherwise take Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+A for the clipboard.
void WindowTest::shortcutsWinInEditBoxes() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(QString, action);

  // Every window action gets a spy, so a shortcut that fired the wrong action, or two of them, is
  // caught. QSignalSpy cannot be copied, hence the pointers.
  QMap<QString, QSignalSpy*> spies;
  for (QAction* each : form_->actions())
    spies[each->objectName()] = new QSignalSpy(each, &QAction::triggered);
  auto* edit = Find<QLineEdit>(focus);
  // Clicking gives the edit box focus the way a user would; QTRY waits until it has it.
  QTest::mouseClick(edit, Qt::LeftButton);
  QTRY_COMPARE(QApplication::focusWidget(), edit);
  // With all text selected, a cut would empty the box and a paste would replace its text, so
  // either would show.
  edit->selectAll();
  const QString text = edit->text();
  // A known clipboard text reveals any copy or cut done by the edit box.
  QApplication::clipboard()->setText("clipboard");

  BoxAnswerer answerer;  // the version box
  QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);

  // Exactly one spy may have fired, that of the expected action, and only once.
  for (auto it = spies.cbegin(); it != spies.cend(); ++it)
    QVERIFY2(it.value()->count() == (it.key() == action ? 1 : 0), qPrintable(it.key()));
  qDeleteAll(spies);
  // The line edit did not cut, copy or paste.
  QCOMPARE(QApplication::clipboard()->text(), "clipboard");
  // Only the two clear actions may change the box's text.
  if (action != "actInputAreaClear" && action != "actClear") QCOMPARE(edit->text(), text);
  // Exit hides the window; cleanup's Stop still deletes it.
  if (action == "actExit") QVERIFY(!form_->isVisible());
  // The version box must have appeared exactly once, and the answerer closed it.
  if (action == "actVersion") QCOMPARE(answerer.seen.size(), size_t(1));
}

void WindowTest::clearDisplayAndInput() {
  // Afterwards all eight display boxes show "eee".
  Do("btnZeroSet");
  // Ctrl+C on the window itself runs actClear.
  QTest::keyClick(form_, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(Left() + Right(), QStringList(8, ""));
  // Clearing empties the display boxes only; the value held by the demo object stays.
  QCOMPARE(Param->GetStringItem(), "eee");  // the demo object is untouched
  QCOMPARE(Inputs(), (QStringList{"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh"}));

  Do("btnIniterSetSelf");
  // The refreshed display shows the values still held, so the Param column brings back "eee" from
  // before the clear.
  QCOMPARE(Left(), (QStringList{"000", "111", "ccc", "eee"}));
  // Ctrl+A runs actInputAreaClear: the input boxes are emptied, the display boxes keep their
  // texts.
  QTest::keyClick(form_, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(Inputs(), QStringList(8, ""));
  QCOMPARE(Left(), (QStringList{"000", "111", "ccc", "eee"}));
  // The call is qualified with TIniter to read that class's own copy, which IniterSetSelf set.
  QCOMPARE(Param->TIniter::GetSelfStringItem(), "ccc");
}

void WindowTest::versionBox() {
  // The answerer must exist before the key press: the box is modal, and keyClick returns only
  // after it is closed.
  BoxAnswerer answerer;
  QTest::keyClick(form_, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(answerer.seen.size(), size_t(1));
  const BoxSeen& box = answerer.seen[0];
  QCOMPARE(box.title, "MorvaneTest");
  // The text is the version line, two CRLF line breaks, a space, then the rights text.
  QCOMPARE(box.text,
           "\"MorvaneTest\" for Delphi version 1.0\r\n\r\n " + QString::fromUtf8(MORVANE_RIGHTS));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  // Answering the box leaves the window open.
  QVERIFY(form_->isVisible());
}

void WindowTest::mailAndWebPage() {
  QTest::keyClick(form_, Qt::Key_M, Qt::ControlModifier);
  QTest::keyClick(form_, Qt::Key_H, Qt::ControlModifier);
  // With handlers installed, each action hands exactly one URL to catcher_.
  QCOMPARE(catcher_.urls.size(), 2);
  const QUrl mail = catcher_.urls[0];
  QCOMPARE(mail.scheme(), "mailto");
  QCOMPARE(mail.path(), QString::fromUtf8(MORVANE_MAIL));
  // The subject is compared fully decoded, so spaces and brackets need no percent-encoding here.
  QCOMPARE(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded),
           "from [MorvaneTest.exe version 1.0]");
  QCOMPARE(catcher_.urls[1], QUrl(QString::fromUtf8(MORVANE_WEB)));

  // Without anyone to take them, the requests come back at once.
  cleanupTestCase();
  // With no handler left, the requests go to the system. Each must return quickly, within five
  // seconds for both.
  QElapsedTimer clock;
  clock.start();
  Do("actMail");
  Do("actWebSite");
  QVERIFY(clock.elapsed() < 5000);
  // Restores the handlers for the tests that follow; cleanupTestCase removes them again at the end
  // of the run.
  initTestCase();
  // The window still reacts after both requests.
  Do("btnZeroSet");
  QCOMPARE(Left().value(3), "eee");
}

// A directory in the INI file's place: the write fails, the error box tells
// the path, and the window goes on; at the end the shutdown completes.
void WindowTest::writeFailure() {
  // A directory at the file's path makes the write fail. cleanup's RemoveIni later deletes it with
  // remove_all.
  fs::create_directory(IniPath().toStdString());
  // The error text is the full INI path followed by a fixed Japanese phrase.
  const QString message = IniPath() + " に書き込めません.";
  Do("btnIniterSetSelf");
  {
    BoxAnswerer answerer;
    // Sent to an input box, which also checks that Ctrl+W is not swallowed by the line edit.
    QTest::keyClick(Find<QLineEdit>("edtZero"), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(answerer.seen.size(), size_t(1));
    const BoxSeen& box = answerer.seen[0];
    QCOMPARE(box.title, "MorvaneTest");
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
  QVERIFY(form_->isVisible());
  // A failed write leaves the object's value in place.
  QCOMPARE(Param->TIniter::GetSelfStringItem(), "ccc");
  // The window still works after the error box.
  Do("btnParamSet");
  QCOMPARE(Right(), QStringList(4, "hhh"));

  // Deleting the window tries to save again, and the same error box must appear once more.
  BoxAnswerer answerer;
  Stop();
  QCOMPARE(answerer.seen.size(), size_t(1));
  QCOMPARE(answerer.seen[0].text, message);
  QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
  // Param is released even though the save failed.
  QVERIFY(!Param);  // released all the same
  // The failed write did not replace the directory.
  QVERIFY(fs::is_directory(IniPath().toStdString()));
}

// Closing the window saves TIniter's copy; the next start loads it into
// TOption's.
void WindowTest::restartShowsSavedValue() {
  Do("btnIniterSetSelf");
  // The window is closed before it is deleted, as on a user's close.
  form_->close();
  Stop();
  // The whole file must match, byte for byte.
  QCOMPARE(ReadIni(), IniWith("ccc"));
  // init runs only before a test, so the file saved above is still there for this second start.
  Start();
  // Only the Option column loads the saved value; the other displays keep their start values.
  QCOMPARE(Left(), (QStringList{"000", "ccc", "000", "000"}));
  QCOMPARE(Right(), QStringList(4, "000"));
}

// Creates the QApplication and runs WindowTest's slots. The .moc file included below holds the
// meta-object code for the two Q_OBJECT classes defined in this file.
QTEST_MAIN(WindowTest)
#include "MorvaneTest_Unit1_test.moc"
