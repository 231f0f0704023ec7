#include "downloader/serial_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "downloader/download_session.h"
#include "downloader/sim/pty_drive.h"
#include "downloader/sim/srecord_writer.h"

namespace kld58 {
namespace {

using namespace std::chrono_literals;

// Keeps what the link reported and lets a test wait for the final status.
class RecordingObserver : public LinkObserver {
 public:
  void OnStatus(StatusCode code, const std::string& detail) override {
    std::lock_guard lock(mutex_);
    statuses.push_back(code);
    if (EndsDownload(code)) {
      final_detail = detail;
      ended_ = true;
      changed_.notify_all();
    }
  }
  void OnProgress(int percent) override { last_percent = percent; }
  void OnFirmwareBytes(int count) override { firmware_bytes = count; }
  void OnStarted() override { started = true; }
  void OnStartRefused(const std::error_code& error) override { refused_error = error.value(); }

  // Waits for the status that ends the download; 0 when none came in time.
  int WaitForEnd(std::chrono::seconds limit = 20s) {
    std::unique_lock lock(mutex_);
    // The predicate also covers a download that ended before the wait began; such a call returns
    // at once.
    if (!changed_.wait_for(lock, limit, [this] { return ended_; })) return 0;
    return statuses.back();
  }
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return statuses.size();
  }
  // Needed before a second download on the same observer: with ended_ still set, WaitForEnd would
  // return without waiting.
  void Reset() {
    std::lock_guard lock(mutex_);
    statuses.clear();
    ended_ = false;
  }

  std::vector<int> statuses;
  std::string final_detail;
  std::atomic<int> last_percent{-1};
  std::atomic<int> firmware_bytes{0};
  std::atomic<bool> started{false};
  std::atomic<int> refused_error{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
};

// Gives repeatable bytes that differ between files through the seed. With seed 1 they run 1, 32,
// 63 and so on, and index 9 gives 280, which wraps to 24.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return data;
}

// The boot data must lie inside the boot area 0xFA40-0xFDFE; 100 bytes from 0xFA40 end at 0xFAA3.
DownloadFiles SmallFiles() {
  DownloadFiles files;
  files.boot = DownloadFileFromText("boot.sre", FormatSRecordFile(0xFA40, Pattern(100, 1), 16));
  files.loader = DownloadFileFromText("loader.sre", FormatSRecordFile(0x1000, Pattern(300, 2), 32));
  files.firmware =
      DownloadFileFromText("firmware.sre", FormatSRecordFile(0x20000, Pattern(2000, 3), 32));
  return files;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  // Opens the drive's line and arms the link; false when that failed.
  bool Arm(PtyDrive& drive, int adapter_index, DownloadFiles files = SmallFiles()) {
    if (!link.StartWorker().ok) return false;
    SerialPort port;
    if (!port.Open(drive.device(), 4).ok) return false;
    link.Arm(std::move(port), std::move(files), adapter_index, 115200);
    return link.active();
  }

  RecordingObserver observer;
  // Declared after observer, so it is destroyed first and its worker is joined while the observer
  // still exists.
  SerialLink link{observer};
};

TEST_F(SerialLinkTest, CompleteDownloadInBothPacingModes) {
  for (int adapter : {0, 1}) {
    SCOPED_TRACE(adapter);
    observer.Reset();
    PtyDrive drive;
    ASSERT_TRUE(Arm(drive, adapter));
    link.Start();
    EXPECT_EQ(observer.WaitForEnd(), kStatusDone);
    EXPECT_FALSE(link.active());
    const std::vector<int> expected = {kStatusBoot,        kStatusResync,       kStatusLoader,
                                       kStatusStartLoader, kStatusClearOffsets, kStatusErase,
                                       kStatusApplication, kStatusCheck,        kStatusDone};
    EXPECT_EQ(observer.statuses, expected);
    EXPECT_TRUE(observer.started);
    EXPECT_EQ(observer.firmware_bytes, 2000);
    drive.Stop();
    EXPECT_TRUE(drive.model().finished()) << drive.model().error();
    EXPECT_EQ(drive.model().application_records().size(), 63u);
  }
}

TEST_F(SerialLinkTest, AbortEndsTheDownloadAndFreesThePort) {
  DriveOptions options;
  options.faults.push_back({DriveFault::Kind::kSilent, ProtocolState::kErase});
  PtyDrive drive(options);
  ASSERT_TRUE(Arm(drive, 0));
  link.Start();
  for (int i = 0; i < 2000 && observer.count() < 6; ++i) std::this_thread::sleep_for(10ms);
  link.RequestAbort();
  EXPECT_EQ(observer.WaitForEnd(), kStatusAborted);
  EXPECT_FALSE(link.active());
  SerialPort again;
  EXPECT_TRUE(again.Open(drive.device(), 0).ok) << "the port must be closed after the abort";
}

TEST_F(SerialLinkTest, AbortBeforeStartNeedsNoDrive) {
  PtyDrive drive;
  ASSERT_TRUE(Arm(drive, 0));
  link.RequestAbort();
  EXPECT_EQ(observer.WaitForEnd(), kStatusAborted);
  EXPECT_EQ(observer.statuses, std::vector<int>{kStatusAborted});
}

TEST_F(SerialLinkTest, VanishedDriveGivesSerialErrorAndANewDownloadCanFollow) {
  DriveOptions options;
  options.faults.push_back({DriveFault::Kind::kDropLine, ProtocolState::kApplicationRecord, 0, 5});
  PtyDrive vanishing(options);
  ASSERT_TRUE(Arm(vanishing, 0));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), kStatusSerialError);
  EXPECT_EQ(observer.final_detail, "line hung up");
  EXPECT_FALSE(link.active());

  observer.Reset();
  PtyDrive healthy;
  ASSERT_TRUE(Arm(healthy, 0));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), kStatusDone);
}

TEST_F(SerialLinkTest, LineGoneBeforeStartIsARefusedStart) {
  auto drive = std::make_unique<PtyDrive>();
  ASSERT_TRUE(Arm(*drive, 0));
  drive.reset();  // the far end closes while the power prompt is open
  std::this_thread::sleep_for(50ms);
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), kStatusSerialError);
  EXPECT_FALSE(observer.started);
  EXPECT_EQ(observer.refused_error, EIO);
}

TEST_F(SerialLinkTest, FileErrorReportsWhereItIs) {
  PtyDrive drive;
  DownloadFiles files = SmallFiles();
  files.firmware = DownloadFileFromText("fw.sre", "S1060100123456FF\n");
  ASSERT_TRUE(Arm(drive, 0, std::move(files)));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), kStatusApplicationFileError);
  EXPECT_NE(observer.final_detail.find("fw.sre:1:"), std::string::npos) << observer.final_detail;
}

// The dialog's setup: a bad file fails it with the status text the download
// would have ended with, before the port is opened, so the drive on the line
// never sees a byte and the port stays free.
TEST(DownloadSessionTest, BadFileFailsSetupBeforeAnythingIsSent) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("kld58_session_" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  const DownloadFiles good = SmallFiles();
  auto write = [&dir](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string boot = write("boot.sre", good.boot.text);
  const std::string loader = write("loader.sre", good.loader.text);
  const std::string firmware = write("firmware.sre", good.firmware.text);
  const std::string bad = write("bad.sre", "S10601001234565C\nS1060100123456FF\n");
  struct Case {
    std::string DownloaderSettings::*file;
    const char* message;
  };
  const Case cases[] = {
      {&DownloaderSettings::boot_file, "Error reading boot file"},
      {&DownloaderSettings::loader_file, "Error in Loader file."},
      {&DownloaderSettings::firmware_file, "Error in Application file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PtyDrive drive;
    ASSERT_FALSE(drive.device().empty());
    DownloaderSettings settings;
    settings.port = drive.device();
    settings.baud_index = 4;
    settings.boot_file = boot;
    settings.loader_file = loader;
    settings.firmware_file = firmware;
    settings.*c.file = bad;
    RecordingObserver observer;
    DownloadSession session(observer);
    const SetupResult setup = session.Prepare(settings);
    EXPECT_EQ(setup.status, SetupResult::Status::kBadFile);
    EXPECT_EQ(setup.caption, "File Error");
    EXPECT_EQ(setup.headline, c.message);
    // The boot file fails on where its first record lies, the others on the
    // checksum of the second.
    EXPECT_EQ(setup.Message(), c.file == &DownloaderSettings::boot_file
                                   ? bad +
                                         ":1: record of 3 bytes at 0x100 is outside the boot area "
                                         "0xFA40-0xFDFE"
                                   : bad + ":2: checksum mismatch");
    EXPECT_FALSE(session.active());
    // The port is free: opening it is not refused as busy.
    SerialPort port;
    EXPECT_TRUE(port.Open(drive.device(), 4).ok);
    port.Close();
    drive.Stop();
    EXPECT_FALSE(drive.model().started());
    EXPECT_EQ(observer.count(), 0u);
  }

  // The same files with the good one back go as far as arming the link.
  PtyDrive drive;
  DownloaderSettings settings;
  settings.port = drive.device();
  settings.boot_file = boot;
  settings.loader_file = loader;
  settings.firmware_file = firmware;
  RecordingObserver observer;
  DownloadSession session(observer);
  EXPECT_TRUE(session.Prepare(settings).ok);
  EXPECT_TRUE(session.active());
  session.Decline();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kld58
