#include "downloader/downloader_settings.h"

#include <climits>
#include <cstddef>

namespace kld58 {

namespace {

// Leading-digits rule of the launching tools: blanks, an optional sign, then
// digits; no digits gives 0. Values beyond int saturate instead of wrapping.
int LeadingNumber(const std::string& text, std::size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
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
  static const std::vector<std::string> texts = {"PCI SERVICE", "PCI 485/PCI COM"};
  return texts;
}

int FirstItemStartingWith(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
  return -1;
}

void ApplyLaunchKeys(const std::string& command_line, DownloaderSettings& settings,
                     std::vector<std::string>* warnings) {
  const std::size_t ztex = command_line.find("ZTEx=");
  if (ztex != std::string::npos) {
    const std::size_t com = command_line.find("COM:", ztex);
    if (com != std::string::npos)
      settings.port = "COM" + std::to_string(LeadingNumber(command_line, com + 4));
    const std::size_t program = command_line.find("KLD58_Downloader");
    if (program != std::string::npos) {
      std::string directory = command_line.substr(0, program);
      if (!directory.empty() && directory.front() == '"') directory.erase(0, 1);
      settings.boot_file = JoinDirectory(directory, settings.boot_file);
      settings.loader_file = JoinDirectory(directory, settings.loader_file);
    }
  }
  const std::size_t br = command_line.find("BR=");
  if (br != std::string::npos) {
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
    if (index >= 0 && index < static_cast<int>(AdapterTexts().size()))
      settings.adapter_index = index;
    else if (warnings)
      warnings->push_back("ADP=" + std::to_string(index) + " matches no adapter; keeping " +
                          AdapterTexts()[settings.adapter_index]);
  }
}

}  // namespace kld58
