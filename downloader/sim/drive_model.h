// The drive's side of the download, as a state machine without I/O: what a
// KLD58's boot code and its loader answer to the bytes the downloader sends.
// The simulator kld58-sim wraps it around a pseudo-terminal; tests connect it
// straight to DownloadProtocol.
//
// It answers 0xC5 to the synchronisation byte, "!" after the boot image and
// its end byte, one byte per loader record, one byte to the start-loader byte,
// "R" to "R", "P" to "P", one byte per application record and, to the verify
// command, the flash check it computed itself. It checks every packet's
// length, zero byte and check byte, and the boot image when told what to
// expect. A check that fails is kept in error(); from then on the drive stays
// silent, as a drive whose loader went astray would.
//
// Faults are chosen per protocol state, named by the downloader's state in
// which the answer is awaited (the state of the command being answered).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "downloader/protocol.h"
#include "downloader/wire.h"

namespace kld58 {

struct DriveFault {
  enum class Kind {
    kSilent,       // never answers in `state`
    kWrongAnswer,  // answers the bitwise inverse of the right byte
    kLateAnswer,   // answers after `late_ms`
    kDropLine,     // hangs up on the `nth` command of `state` instead of answering
  };
  Kind kind = Kind::kSilent;
  ProtocolState state = ProtocolState::kSync;
  int late_ms = 8000;
  int nth = 1;
};

struct DriveOptions {
  std::vector<DriveFault> faults;
  std::optional<BootImage> expected_boot;  // when set, the boot image must match it
};

// One thing the drive does in answer to bytes it received.
struct DriveReply {
  std::vector<std::uint8_t> bytes;  // empty with hang_up
  int delay_ms = 0;                 // answer this much later than at once
  bool hang_up = false;             // the drive vanished: close the line

  bool operator==(const DriveReply&) const = default;
};

// A record the loader received, as the drive would program it.
struct DriveRecord {
  std::uint32_t address = 0;  // 24 bits, as the packet carries it
  std::vector<std::uint8_t> data;

  bool operator==(const DriveRecord&) const = default;
};

class DriveModel {
 public:
  explicit DriveModel(DriveOptions options = {});

  // Takes bytes in the order they arrived, in chunks of any size; returns the
  // answers in order.
  std::vector<DriveReply> OnBytes(const std::uint8_t* data, std::size_t size);

  // Back to waiting for the synchronisation byte, as after power-cycling the
  // drive; what was received is forgotten, the options stay.
  void PowerCycle();

  // The state whose command the drive expects next; Idle once the verify
  // command was answered, the line dropped or a check failed.
  ProtocolState phase() const { return phase_; }
  // A download was started (a synchronisation byte came) since power-up.
  bool started() const { return started_; }
  // The verify command came and no check failed.
  bool finished() const { return finished_; }
  bool hung_up() const { return hung_up_; }
  // The first check that failed ("loader packet 3: check byte 0x12, expected
  // 0x34"); empty when none did.
  const std::string& error() const { return error_; }

  const BootImage& boot_image() const { return boot_image_; }
  const std::vector<DriveRecord>& loader_records() const { return loader_records_; }
  const std::vector<DriveRecord>& application_records() const { return application_records_; }
  std::uint8_t flash_check() const { return flash_check_; }

 private:
  void TakeByte(std::uint8_t byte, std::vector<DriveReply>* replies);
  void TakePacketByte(std::uint8_t byte, std::vector<DriveReply>* replies);
  void Answer(ProtocolState state, std::uint8_t right, std::vector<DriveReply>* replies);
  // Counts a command of `state`; true (and a hang-up queued) when the line
  // is to be dropped on it.
  bool DropsLine(ProtocolState state, std::vector<DriveReply>* replies);
  void Fail(const std::string& what);
  const DriveFault* FaultFor(ProtocolState state) const;

  DriveOptions options_;
  ProtocolState phase_ = ProtocolState::kSync;
  bool started_ = false;
  bool finished_ = false;
  bool hung_up_ = false;
  std::string error_;
  int commands_[10] = {};  // commands received per state, for DropLine's nth

  BootImage boot_image_ = {};
  std::size_t boot_received_ = 0;
  std::vector<std::uint8_t> packet_;  // packet being received
  std::vector<DriveRecord> loader_records_;
  std::vector<DriveRecord> application_records_;
  std::uint8_t flash_check_ = kFlashCheckSeed;
};

}  // namespace kld58
