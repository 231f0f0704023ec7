#include "testing/qt_application.h"

#include <QApplication>
#include <string>

namespace testkit {

void EnsureQtApplication(const char* name) {
  if (QApplication::instance() != nullptr) return;
  // QApplication keeps argc and argv for its whole life.
  static std::string program = name;
  static int argc = 1;
  static char* argv[] = {program.data(), nullptr};
  new QApplication(argc, argv);
}

}  // namespace testkit
