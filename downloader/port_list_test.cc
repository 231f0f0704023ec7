/*
 * Runs the port listing on a made-up dev and sys tree in a scratch directory, then on a directory
 * that doesn't exist.
 */
#include "downloader/port_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/scratch_dir.h"

namespace kld58 {
namespace {

namespace fs = std::filesystem;

TEST(PortListTest, ListsSerialDevicesInNaturalOrder) {
  const testkit::ScratchDir scratch;
  const fs::path& root = scratch.path();
  fs::create_directories(root / "dev/serial/by-id");
  fs::create_directories(root / "sys/class/tty/ttyS0");
  fs::create_directories(root / "sys/class/tty/ttyS1");
  std::ofstream(root / "sys/class/tty/ttyS0/type") << "4\n";
  std::ofstream(root / "sys/class/tty/ttyS1/type") << "0\n";  // no UART fitted
  // Plain empty files will do as nodes, since the listing goes by name; tty1 and null match no
  // wanted prefix.
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty1", "null",
                           "serial/by-id/usb-Maker_Cable-if00"})
    std::ofstream(root / "dev" / name);
  const std::string dev = (root / "dev").string();
  // ttyS1 is left out for its type 0, and the by-id path comes last although "serial" sorts before
  // "ttyACM0".
  const std::vector<std::string> expected = {dev + "/ttyACM0", dev + "/ttyS0", dev + "/ttyUSB2",
                                             dev + "/ttyUSB10",
                                             dev + "/serial/by-id/usb-Maker_Cable-if00"};
  EXPECT_EQ(ListSerialPorts(dev, (root / "sys").string()), expected);
  // A missing directory gives an empty list, not an exception.
  EXPECT_TRUE(ListSerialPorts((root / "missing").string(), "/nonexistent").empty());
}

}  // namespace
}  // namespace kld58
