// par2zttW: the dialog front end of par2ztt. The converter is looked for
// below the tools root ($VADAVURADIZA) and runs in this program's folder;
// the fields are remembered in the user's configuration folder.
#include <QApplication>
#include <filesystem>

#include "frontend/settings_file.h"
#include "frontend/ui/par2zttw_dialog.h"
#include "outside/resources.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::filesystem::path program_folder = QCoreApplication::applicationDirPath().toStdString();
  frontend::DialogSetup setup{
      program_folder,
      frontend::ProcessEnvironment(
          outside::GetResourceString(outside::res::kToolsRootVariable).c_str())
          .value_or(""),
      frontend::SettingsFilePath(frontend::ProcessEnvironment, program_folder)};
  frontend::Par2zttWDialog dialog(std::move(setup));
  dialog.exec();
  return 0;
}
