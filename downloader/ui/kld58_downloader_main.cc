// KLD58_Downloader: the dialog program. A launching tool may preset the port,
// rate, adapter and the boot and loader files' directory with the keys
// "ZTEx=", "COM:", "BR=" and "ADP=" on the command line; "--help" prints
// what they do instead of opening the dialog.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "base/command_line.h"
#include "downloader/downloader_settings.h"
#include "downloader/port_list.h"
#include "downloader/ui/kld58_downloader_dialog.h"

int main(int argc, char** argv) {
  const std::string program = base::ProgramName(argc > 0 ? argv[0] : "");
  const kld58::LaunchRequest request =
      kld58::ReadLaunchArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  // Before the application object: the help needs no display.
  if (request.help) {
    std::fputs(kld58::LaunchHelp(program).c_str(), stdout);
    return 0;
  }
  for (const std::string& option : request.unknown_options)
    std::fprintf(stderr, "%s: unknown option %s ignored (see %s --help)\n", program.c_str(),
                 option.c_str(), program.c_str());

  QApplication app(argc, argv);
  // The keys are looked up in the whole line, program path included.
  std::string command_line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) command_line += ' ';
    command_line += argv[i];
  }
  kld58::DownloaderSettings settings;
  std::vector<std::string> warnings;
  kld58::ApplyLaunchKeys(command_line, settings, &warnings);
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "%s: %s\n", program.c_str(), warning.c_str());

  kld58::CKLD58_DownloaderDlg dialog(settings, kld58::ListSerialPorts());
  dialog.exec();
  return 0;
}
