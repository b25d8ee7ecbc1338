// Where the controls of the demo window lie on screen, for a script that
// clicks them in a real X server: builds the window as the program does, in
// the same display and font, and prints for every control named on the
// command line its name and the point in its middle, in pixels from the
// window's top left corner ("btnZeroSet 120 84").  Exit code 1 when a name
// is unknown.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <memory>

#include "MorvaneTest_Ini.h"
#include "MorvaneTest_Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The demo object keeps its INI file beside this program.
  Param = std::make_unique<TParam>();
  auto* form = new TForm1;
  form->show();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const auto* control = form->findChild<QWidget*>(QString::fromLocal8Bit(argv[i]));
    if (!control) {
      std::fprintf(stderr, "no control %s\n", argv[i]);
      status = 1;
      continue;
    }
    const QPoint middle = control->mapTo(form, control->rect().center());
    std::printf("%s %d %d\n", argv[i], middle.x(), middle.y());
  }
  delete form;
  return status;
}
