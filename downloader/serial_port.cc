#include "downloader/serial_port.h"

namespace kld58 {

int ComPortNumber(const std::string& port_name) {
  if (port_name.size() <= 3 || port_name.compare(0, 3, "COM") != 0) return 0;
  int number = 0;
  for (std::size_t i = 3; i < port_name.size(); ++i) {
    char c = port_name[i];
    if (c < '0' || c > '9' || number > 9999) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

PortResult PortFailure(const std::string& headline, const std::string& path,
                       const std::string& why) {
  PortResult result;
  result.headline = headline;
  result.Fail({path}, why);
  return result;
}

}  // namespace kld58
