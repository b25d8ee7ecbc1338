// MorvaneTest: a window over the four demo data classes, showing which copy
// of the item each kind of operation reaches.
#include <QApplication>
#include <memory>

#include "MorvaneTest_Ini.h"
#include "MorvaneTest_Unit1.h"

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  // The demo object exists before the window; creating it reads the INI file
  // beside the executable.
  Param = std::make_unique<TParam>();
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
  Form1 = new TForm1;  // shows the demo object's values
  Form1->show();
  const int result = QApplication::exec();
  // Destroying the window destroys the demo object, which saves the INI file.
  delete Form1;
  Form1 = nullptr;
  return result;
}
