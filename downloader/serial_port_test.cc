#include "downloader/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "downloader/sim/pty_drive.h"
#include "testing/scratch_dir.h"

namespace kld58 {
namespace {

TEST(SerialPortTest, PortNamesMapToDevices) {
  const struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM12", "/dev/ttyS11"},
      {"COM0", "COM0"},
      {"COM", "COM"},
      {"COM1x", "COM1x"},
      {"com1", "com1"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM99999999999", "COM99999999999"},
  };
  // COM followed by n maps to ttyS with n - 1, so COM12 gives ttyS11. COM0, lower case, trailing
  // characters and a number too large for an int come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(DevicePathForPortName(c.name), c.device) << c.name;
}

TEST(SerialPortTest, OpenFailuresSayWhatAndWhere) {
  const testkit::ScratchDir dir;
  const std::string regular = dir.Write("not_a_port.txt", "");
  const struct {
    std::string name;
    int baud_index;
    const char* message;
    std::string detail;
  } cases[] = {
      {"/dev/kld58-no-such-port", 0, "Error opening serial line",
       "/dev/kld58-no-such-port: No such file or directory"},
      {regular, 0, "Error getting serial port conf", regular + ": Inappropriate ioctl for device"},
      {"/dev/null", 7, "Error opening serial line", "baud index 7 is not one of the five rates"},
  };
  // /dev/null is not a terminal either, so expecting the baud index message for it shows that the
  // index is checked before the terminal settings are read.
  for (const auto& c : cases) {
    SerialPort port;
    const PortResult result = port.Open(c.name, c.baud_index);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.headline, c.message);
    EXPECT_EQ(result.Message(), c.detail);
    EXPECT_FALSE(port.is_open());
  }
}

TEST(SerialPortTest, PortInUseIsRefusedUntilReleased) {
  PtyDrive drive;
  ASSERT_FALSE(drive.device().empty());
  SerialPort first;
  ASSERT_TRUE(first.Open(drive.device(), 4).ok);
  SerialPort second;
  const PortResult busy = second.Open(drive.device(), 4);
  EXPECT_FALSE(busy.ok);
  EXPECT_EQ(busy.headline, "Error opening serial line");
  EXPECT_EQ(busy.Message(), drive.device() + ": port is in use by another program");
  first.Close();
  first.Close();  // closing twice is harmless
  // The object that was refused must itself be able to open the port once the holder has closed
  // it.
  EXPECT_TRUE(second.Open(drive.device(), 0).ok);
}

TEST(SerialPortTest, MovingHandsTheOpenPortOver) {
  PtyDrive drive;
  SerialPort first;
  ASSERT_TRUE(first.Open(drive.device(), 0).ok);
  SerialPort second = std::move(first);
  EXPECT_FALSE(first.is_open());
  EXPECT_TRUE(second.is_open());
}

}  // namespace
}  // namespace kld58
