// What one download needs, as the dialog or a launching tool sets it up.
// Nothing is kept between runs: every start begins from these defaults.
#pragma once

#include <string>
#include <vector>

#include "downloader/baud_rates.h"

namespace kld58 {

struct DownloaderSettings {
  std::string port = "COM1";
  int baud_index = 0;     // into BaudRateForIndex: 0 = 9600 .. 4 = 115200
  int adapter_index = 0;  // 0 "PCI SERVICE" (reply-driven), 1 "PCI 485/PCI COM" (timed)
  std::string boot_file = "Boots_ne.sre";
  std::string loader_file = "Apu_ne.sre";
  std::string firmware_file;
};

// Texts of the adapter list, in index order (the baud list's are BaudTexts).
const std::vector<std::string>& AdapterTexts();

// Index of the first list item that begins with `text`, or -1.
int FirstItemStartingWith(const std::vector<std::string>& items, const std::string& text);

// Applies the keys a launching tool may put on the command line (the whole
// line, program path included): "ZTEx=" with "COM:" after it and the program
// directory for the boot and loader files, "BR=" and "ADP=". A key whose
// value matches no list item leaves the setting unchanged and adds a line to
// `warnings`.
void ApplyLaunchKeys(const std::string& command_line, DownloaderSettings& settings,
                     std::vector<std::string>* warnings);

// What the arguments after the program ask besides the launch keys: the
// help ("--help" or "-h"), and options the program does not have (a
// launching tool's keys never start with "-", so such an argument is a
// mistake worth naming; the dialog still opens, as launchers expect).
struct LaunchRequest {
  bool help = false;
  std::vector<std::string> unknown_options;
};
LaunchRequest ReadLaunchArguments(const std::vector<std::string>& arguments);

// The help of the dialog program, under the name it was started by.
std::string LaunchHelp(const std::string& program);

}  // namespace kld58
