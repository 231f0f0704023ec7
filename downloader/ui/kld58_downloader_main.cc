// KLD58_Downloader: the dialog program. A launching tool may preset the port,
// rate, adapter and the boot and loader files' directory with the keys
// "ZTEx=", "COM:", "BR=" and "ADP=" on the command line.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "downloader/downloader_settings.h"
#include "downloader/port_list.h"
#include "downloader/ui/kld58_downloader_dialog.h"

int main(int argc, char** argv) {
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
  for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  kld58::CKLD58_DownloaderDlg dialog(settings, kld58::ListSerialPorts());
  dialog.exec();
  return 0;
}
