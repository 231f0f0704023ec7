#include "downloader/downloader_settings.h"

#include <gtest/gtest.h>

namespace kld58 {
namespace {

struct KeysCase {
  const char* line;
  const char* port;
  int baud_index;
  int adapter_index;
  const char* boot_file;
  const char* loader_file;
  int warnings;
};

TEST(LaunchKeysTest, AppliesKeysAsALaunchingToolSetsThem) {
  const KeysCase cases[] = {
      {"KLD58_Downloader", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      {"/opt/tools/KLD58_Downloader", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      // The program directory applies only with "ZTEx=".
      {"\"/opt/tools/KLD58_Downloader\" ZTEx= COM:3", "COM3", 0, 0, "/opt/tools/Boots_ne.sre",
       "/opt/tools/Apu_ne.sre", 0},
      {"/opt/t/KLD58_Downloader ZTEx=1 COM:12 BR=115200 ADP=1", "COM12", 4, 1,
       "/opt/t/Boots_ne.sre", "/opt/t/Apu_ne.sre", 0},
      // Started by its bare name: the files stay relative to the current directory.
      {"KLD58_Downloader ZTEx= COM:2", "COM2", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      // "COM:" before "ZTEx=" is not seen.
      {"KLD58_Downloader COM:4 ZTEx=", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      {"x ZTEx= COM:", "COM0", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      // "BR=" and "ADP=" count without "ZTEx=" too; the first item that
      // begins with the number is chosen.
      {"x BR=38400 ADP=1", "COM1", 2, 1, "Boots_ne.sre", "Apu_ne.sre", 0},
      {"x BR=1", "COM1", 1, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
      {"x BR=1234", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 1},
      {"x BR=", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 1},
      {"x ADP=2", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 1},
      {"x ADP=-1 BR=99999999999999", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 2},
      // Keys are case-sensitive.
      {"x ztex= com:3 br=19200 adp=1", "COM1", 0, 0, "Boots_ne.sre", "Apu_ne.sre", 0},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.line);
    DownloaderSettings settings;
    std::vector<std::string> warnings;
    ApplyLaunchKeys(c.line, settings, &warnings);
    EXPECT_EQ(settings.port, c.port);
    EXPECT_EQ(settings.baud_index, c.baud_index);
    EXPECT_EQ(settings.adapter_index, c.adapter_index);
    EXPECT_EQ(settings.boot_file, c.boot_file);
    EXPECT_EQ(settings.loader_file, c.loader_file);
    EXPECT_EQ(settings.firmware_file, "");
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
  }
}

TEST(LaunchKeysTest, WarningSaysWhichValueWasRefused) {
  DownloaderSettings settings;
  std::vector<std::string> warnings;
  ApplyLaunchKeys("x BR=1234 ADP=7", settings, &warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "BR=1234 matches no baud rate; keeping 9600");
  EXPECT_EQ(warnings[1], "ADP=7 matches no adapter; keeping PCI SERVICE");
}

TEST(LaunchKeysTest, HelpAndOptionsBesideTheKeys) {
  const struct {
    std::vector<std::string> arguments;
    bool help;
    std::vector<std::string> unknown;
  } cases[] = {
      {{}, false, {}},
      {{"ZTEx=C:\\Tools", "COM:3", "BR=19200", "ADP=1"}, false, {}},
      {{"--help"}, true, {}},
      {{"ZTEx=", "-h"}, true, {}},
      // An option is named; a launcher's stray word or a lone dash is not one.
      {{"--bogus", "stray", "-"}, false, {"--bogus"}},
      {{"-x", "--help"}, true, {"-x"}},
  };
  for (const auto& c : cases) {
    const LaunchRequest request = ReadLaunchArguments(c.arguments);
    EXPECT_EQ(request.help, c.help) << c.arguments.size();
    EXPECT_EQ(request.unknown_options, c.unknown);
  }
}

}  // namespace
}  // namespace kld58
