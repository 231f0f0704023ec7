/*
 * Turns a launching tool's command line into download settings and builds the dialog's help text.
 * ApplyLaunchKeys searches the raw line for its keys, reads their numbers with LeadingNumber and
 * edits the caller's settings in place. A rate is matched by prefix against BaudTexts, while an
 * adapter number is used directly as an index into AdapterTexts. ReadLaunchArguments looks at the
 * separate arguments instead and leaves the keys alone. LaunchHelp takes its defaults and lists
 * from the same sources, so the help follows them.
 */
#include "downloader/downloader_settings.h"

#include <climits>
#include <cstddef>

#include "downloader/serial_port.h"
#include "downloader/transfer_time.h"

namespace kld58 {

namespace {

// Leading-digits rule of the launching tools: blanks, an optional sign, then
// digits; no digits gives 0. Values beyond int saturate instead of wrapping.
int LeadingNumber(const std::string& text, std::size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  // Takes one sign at most: "-1" gives -1, but "--5" stops at the second dash and gives 0.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    // Clamping after each digit keeps the next multiplication by ten far inside long long, however
    // many digits follow. 99999999999999 ends as 2147483647.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string JoinDirectory(const std::string& directory, const std::string& file) {
  // Started by its bare name the program has no directory in its command
  // line: the files stay relative to the current directory.
  if (directory.empty()) return file;
  if (directory.back() == '/') return directory + file;
  return directory + "/" + file;
}

}  // namespace

const std::vector<std::string>& AdapterTexts() {
  // Built once on first use, so the returned reference stays valid. The order is the meaning of
  // adapter_index and of the number after "ADP=".
  static const std::vector<std::string> texts = {"PCI SERVICE", "PCI 485/PCI COM"};
  return texts;
}

// The first match wins, so list order decides: "1" picks index 1 before 115200 at index 4. An
// empty text would match the first item.
int FirstItemStartingWith(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
  return -1;
}

// `settings` must hold valid indexes on entry, because the warnings look up the kept values.
// `warnings` may be null; a refused value is then dropped silently.
void ApplyLaunchKeys(const std::string& command_line, DownloaderSettings& settings,
                     std::vector<std::string>* warnings) {
  const std::size_t ztex = command_line.find("ZTEx=");
  if (ztex != std::string::npos) {
    // Searching from the "ZTEx=" position ignores an earlier "COM:". With no digits after it the
    // port becomes "COM0".
    const std::size_t com = command_line.find("COM:", ztex);
    if (com != std::string::npos)
      settings.port = "COM" + std::to_string(LeadingNumber(command_line, com + 4));
    const std::size_t program = command_line.find("KLD58_Downloader");
    if (program != std::string::npos) {
      std::string directory = command_line.substr(0, program);
      // A quoted program path leaves its opening quote in front of the directory: "\"/opt/tools/"
      // must become "/opt/tools/" before joining.
      if (!directory.empty() && directory.front() == '"') directory.erase(0, 1);
      // The directory is put before the current value, so applying the same line twice to one
      // settings object would prefix it twice.
      settings.boot_file = JoinDirectory(directory, settings.boot_file);
      settings.loader_file = JoinDirectory(directory, settings.loader_file);
    }
  }
  const std::size_t br = command_line.find("BR=");
  if (br != std::string::npos) {
    // Going through a number normalises the text: " 019200" becomes "19200", and a missing value
    // becomes "0".
    const std::string rate = std::to_string(LeadingNumber(command_line, br + 3));
    const int index = FirstItemStartingWith(BaudTexts(), rate);
    if (index >= 0)
      settings.baud_index = index;
    else if (warnings)
      warnings->push_back("BR=" + rate + " matches no baud rate; keeping " +
                          BaudTexts()[settings.baud_index]);
  }
  const std::size_t adp = command_line.find("ADP=");
  if (adp != std::string::npos) {
    const int index = LeadingNumber(command_line, adp + 4);
    // The lower bound refuses "ADP=-1". A bare "ADP=" reads as 0 and selects the first adapter
    // without a warning.
    if (index >= 0 && index < static_cast<int>(AdapterTexts().size()))
      settings.adapter_index = index;
    else if (warnings)
      warnings->push_back("ADP=" + std::to_string(index) + " matches no adapter; keeping " +
                          AdapterTexts()[settings.adapter_index]);
  }
}

LaunchRequest ReadLaunchArguments(const std::vector<std::string>& arguments) {
  LaunchRequest request;
  for (const std::string& argument : arguments) {
    // Scanning continues after a help request, so "-x --help" reports both.
    if (argument == "--help" || argument == "-h")
      request.help = true;
    else if (argument.size() > 1 && argument.front() == '-')
      request.unknown_options.push_back(argument);
  }
  return request;
}

std::string LaunchHelp(const std::string& program) {
  const DownloaderSettings defaults;
  std::string rates;
  for (const std::string& rate : BaudTexts()) rates += (rates.empty() ? "" : ", ") + rate;
  return "Usage: " + program +
         " [ZTEx=... COM:n] [BR=rate] [ADP=n]\n"
         "\n"
         "Opens the dialog that downloads a boot image, a loader and a firmware file\n"
         "(Motorola S-records) into the flash of a KLD58 drive over a serial line.\n"
         "Without keys the dialog starts from its defaults: port " +
         defaults.port + " (" + DevicePathForPortName(defaults.port) + "),\n" +
         BaudTexts()[defaults.baud_index] + " baud, adapter " +
         AdapterTexts()[defaults.adapter_index] + ", boot file " + defaults.boot_file +
         " and loader file " + defaults.loader_file +
         "\n"
         "in the current folder.\n" +
         FirmwareTimeExample(BaudRateForIndex(defaults.baud_index)) +
         ".\n"
         "\n"
         "Keys a launching tool may put anywhere on the command line:\n"
         "  ZTEx=     with COM:n after it: port COMn (" +
         DevicePathForPortName("COM1") +
         " for COM1), and the boot\n"
         "            and loader files are looked for in the program's folder\n"
         "  BR=rate   baud rate: " +
         rates +
         "\n"
         "  ADP=n     adapter: 0 " +
         AdapterTexts()[0] + ", 1 " + AdapterTexts()[1] +
         "\n"
         "\n"
         "  -h, --help  show this help and exit\n"
         "\n"
         "For scripts, kld58-download runs the same download without a window.\n";
}

}  // namespace kld58
