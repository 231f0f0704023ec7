// The serial ports of this machine, for the port list of the dialog.
#pragma once

#include <string>
#include <vector>

namespace kld58 {

// Device paths of the serial ports found below `dev_root` ("/dev"):
// ttyS*, ttyUSB*, ttyACM* and serial/by-id/*, sorted so that ttyUSB2 comes
// before ttyUSB10. A ttyS port whose UART type `sys_root`/class/tty/NAME/type
// reads 0 has no hardware behind it and is left out.
std::vector<std::string> ListSerialPorts(const std::string& dev_root = "/dev",
                                         const std::string& sys_root = "/sys");

}  // namespace kld58
