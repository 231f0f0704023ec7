// par2zttW: the dialog front end of par2ztt. The converter is looked for
// below the tools root ($VADAVURADIZA) and runs in this program's folder;
// the fields are remembered in the user's configuration folder.
#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/settings_file.h"
#include "frontend/ui/par2zttw_dialog.h"
#include "base/command_line.h"
#include "base/tools_root.h"

namespace {

void PrintUsage(std::ostream& out, const std::string& name) {
  out << "usage: " << name << " [Qt options such as -platform offscreen]\n"
      << "The dialog front end of par2ztt: converts a parameter file with a conversion\n"
      << "configuration, running $VADAVURADIZA/ConversionTools/par2ztt. VADAVURADIZA names\n"
      << "the tools root. The fields are remembered in Par2zttW_ORN.ini in the user's\n"
      << "configuration folder.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = base::ProgramName(argc > 0 ? argv[0] : "par2zttW");
  // Before Qt: help needs no display.
  if (base::AsksForHelp(std::vector<std::string>(argv + std::min(argc, 1), argv + argc))) {
    PrintUsage(std::cout, name);
    return 0;
  }
  QApplication app(argc, argv);
  // Qt took its own options; anything left is not ours either.
  if (const QStringList rest = QCoreApplication::arguments(); rest.size() > 1) {
    std::cerr << name << ": unknown argument " << rest[1].toStdString() << "\n";
    PrintUsage(std::cerr, name);
    return 2;
  }
  const std::filesystem::path program_folder = QCoreApplication::applicationDirPath().toStdString();
  frontend::DialogSetup setup{
      program_folder,
      frontend::ProcessEnvironment(
          base::ToolsRootVariable().c_str())
          .value_or(""),
      frontend::SettingsFilePath(frontend::ProcessEnvironment, program_folder)};
  frontend::Par2zttWDialog dialog(std::move(setup));
  dialog.exec();
  return 0;
}
