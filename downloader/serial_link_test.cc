#include "downloader/serial_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "downloader/pty_drive.h"
#include "downloader/srecord_writer.h"

namespace kld58 {
namespace {

using namespace std::chrono_literals;

// Keeps what the link reported and lets a test wait for the final status.
class RecordingObserver : public LinkObserver {
 public:
  void OnStatus(int code, const std::string& detail) override {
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
  void OnStartRefused(int error) override { refused_error = error; }

  // Waits for the status that ends the download; 0 when none came in time.
  int WaitForEnd(std::chrono::seconds limit = 20s) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, limit, [this] { return ended_; })) return 0;
    return statuses.back();
  }
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return statuses.size();
  }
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

std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return data;
}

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
    std::string caption, message;
    if (!link.StartWorker(&caption, &message)) return false;
    SerialPort port;
    if (!port.Open(drive.device(), 4).ok) return false;
    link.Arm(std::move(port), std::move(files), adapter_index, 115200);
    return link.active();
  }

  RecordingObserver observer;
  SerialLink link{observer};
};

TEST_F(SerialLinkTest, CompleteDownloadInBothPacingModes) {
  for (int adapter : {0, 1}) {
    SCOPED_TRACE(adapter);
    observer.Reset();
    PtyDrive drive;
    ASSERT_TRUE(Arm(drive, adapter));
    link.Start();
    EXPECT_EQ(observer.WaitForEnd(), StatusDone);
    EXPECT_FALSE(link.active());
    const std::vector<int> expected = {StatusBoot,        StatusResync,       StatusLoader,
                                       StatusStartLoader, StatusClearOffsets, StatusErase,
                                       StatusApplication, StatusCheck,        StatusDone};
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
  options.faults.push_back({DriveFault::Kind::Silent, ProtocolState::Erase});
  PtyDrive drive(options);
  ASSERT_TRUE(Arm(drive, 0));
  link.Start();
  for (int i = 0; i < 2000 && observer.count() < 6; ++i) std::this_thread::sleep_for(10ms);
  link.RequestAbort();
  EXPECT_EQ(observer.WaitForEnd(), StatusAborted);
  EXPECT_FALSE(link.active());
  SerialPort again;
  EXPECT_TRUE(again.Open(drive.device(), 0).ok) << "the port must be closed after the abort";
}

TEST_F(SerialLinkTest, AbortBeforeStartNeedsNoDrive) {
  PtyDrive drive;
  ASSERT_TRUE(Arm(drive, 0));
  link.RequestAbort();
  EXPECT_EQ(observer.WaitForEnd(), StatusAborted);
  EXPECT_EQ(observer.statuses, std::vector<int>{StatusAborted});
}

TEST_F(SerialLinkTest, VanishedDriveGivesSerialErrorAndANewDownloadCanFollow) {
  DriveOptions options;
  options.faults.push_back({DriveFault::Kind::DropLine, ProtocolState::ApplicationRecord, 0, 5});
  PtyDrive vanishing(options);
  ASSERT_TRUE(Arm(vanishing, 0));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), StatusSerialError);
  EXPECT_EQ(observer.final_detail, "line hung up");
  EXPECT_FALSE(link.active());

  observer.Reset();
  PtyDrive healthy;
  ASSERT_TRUE(Arm(healthy, 0));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), StatusDone);
}

TEST_F(SerialLinkTest, LineGoneBeforeStartIsARefusedStart) {
  auto drive = std::make_unique<PtyDrive>();
  ASSERT_TRUE(Arm(*drive, 0));
  drive.reset();  // the far end closes while the power prompt is open
  std::this_thread::sleep_for(50ms);
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), StatusSerialError);
  EXPECT_FALSE(observer.started);
  EXPECT_EQ(observer.refused_error, EIO);
}

TEST_F(SerialLinkTest, FileErrorReportsWhereItIs) {
  PtyDrive drive;
  DownloadFiles files = SmallFiles();
  files.firmware = DownloadFileFromText("fw.sre", "S1060100123456FF\n");
  ASSERT_TRUE(Arm(drive, 0, std::move(files)));
  link.Start();
  EXPECT_EQ(observer.WaitForEnd(), StatusApplicationFileError);
  EXPECT_NE(observer.final_detail.find("fw.sre:1:"), std::string::npos) << observer.final_detail;
}

}  // namespace
}  // namespace kld58
