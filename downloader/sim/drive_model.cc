#include "downloader/sim/drive_model.h"

#include <cstdio>

#include "downloader/srecord_reader.h"

namespace kld58 {

namespace {

// What the drive's loader answers to each record and to the start-loader
// byte: the downloader takes any byte there, so this one is our choice.
constexpr std::uint8_t kRecordAnswer = 0x06;
constexpr std::uint8_t kStartLoaderAnswer = 0x06;

// The largest record an S-record file can hold (S1: 252 data bytes). The
// boot code's real limit is not known here; the simulated drive takes what
// the downloader may send.
constexpr int kMaxPacketData = kRecordBufferSize;

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

DriveModel::DriveModel(DriveOptions options) : options_(std::move(options)) {}

void DriveModel::PowerCycle() {
  DriveOptions options = std::move(options_);
  *this = DriveModel(std::move(options));
}

std::vector<DriveReply> DriveModel::OnBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<DriveReply> replies;
  for (std::size_t i = 0; i < size && !hung_up_; ++i) TakeByte(data[i], &replies);
  return replies;
}

void DriveModel::Fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  phase_ = ProtocolState::kIdle;
  packet_.clear();
}

const DriveFault* DriveModel::FaultFor(ProtocolState state) const {
  for (const DriveFault& fault : options_.faults)
    if (fault.state == state && fault.kind != DriveFault::Kind::kDropLine) return &fault;
  return nullptr;
}

bool DriveModel::DropsLine(ProtocolState state, std::vector<DriveReply>* replies) {
  const int count = ++commands_[static_cast<int>(state)];
  for (const DriveFault& fault : options_.faults) {
    if (fault.state == state && fault.kind == DriveFault::Kind::kDropLine && fault.nth == count) {
      hung_up_ = true;
      phase_ = ProtocolState::kIdle;
      replies->push_back(DriveReply{{}, 0, true});
      return true;
    }
  }
  return false;
}

void DriveModel::Answer(ProtocolState state, std::uint8_t right, std::vector<DriveReply>* replies) {
  if (DropsLine(state, replies)) return;
  const DriveFault* fault = FaultFor(state);
  DriveReply reply{{right}, 0, false};
  if (fault != nullptr) {
    switch (fault->kind) {
      case DriveFault::Kind::kSilent:
        return;
      case DriveFault::Kind::kWrongAnswer:
        reply.bytes[0] = static_cast<std::uint8_t>(~right);
        break;
      case DriveFault::Kind::kLateAnswer:
        reply.delay_ms = fault->late_ms;
        break;
      case DriveFault::Kind::kDropLine:
        break;
    }
  }
  replies->push_back(std::move(reply));
}

void DriveModel::TakeByte(std::uint8_t byte, std::vector<DriveReply>* replies) {
  switch (phase_) {
    case ProtocolState::kIdle:
      // A new download after a finished one: the user power-cycled the drive
      // as the prompt asks, so its boot code waits for the sync byte again.
      // A drive that failed a check stays silent until it is power-cycled.
      if (!finished_ || byte != kSyncByte) return;
      PowerCycle();
      [[fallthrough]];
    case ProtocolState::kSync:
      if (byte != kSyncByte) return;  // the boot code ignores noise before the sync byte
      started_ = true;
      phase_ = ProtocolState::kBootData;
      Answer(ProtocolState::kSync, kSyncAnswer, replies);
      return;
    case ProtocolState::kBootData:
      if (DropsLine(ProtocolState::kBootData, replies)) return;
      boot_image_[boot_received_++] = byte;
      if (boot_received_ == boot_image_.size()) phase_ = ProtocolState::kBootEnd;
      return;
    case ProtocolState::kBootEnd:
      if (byte != kBootEndByte) return Fail("boot end byte " + Hex(byte) + ", expected 0x00");
      if (options_.expected_boot) {
        for (std::size_t i = 0; i < boot_image_.size(); ++i) {
          if (boot_image_[i] != (*options_.expected_boot)[i]) {
            char where[96];
            std::snprintf(where, sizeof where,
                          "boot image byte at 0x%04zX is 0x%02X, expected 0x%02X",
                          kBootImageStart + i, boot_image_[i], (*options_.expected_boot)[i]);
            replies->push_back(DriveReply{{static_cast<std::uint8_t>(~kBootEndAnswer)}, 0, false});
            return Fail(where);
          }
        }
      }
      phase_ = ProtocolState::kLoaderRecord;
      Answer(ProtocolState::kBootEnd, kBootEndAnswer, replies);
      return;
    case ProtocolState::kLoaderRecord:
      if (!packet_.empty()) return TakePacketByte(byte, replies);
      if (byte == kLoaderOpcode) {
        packet_.push_back(byte);
      } else if (byte == kStartLoaderByte) {
        phase_ = ProtocolState::kClearOffsets;
        Answer(ProtocolState::kLoaderStart, kStartLoaderAnswer, replies);
      } else {
        Fail("byte " + Hex(byte) + " where a loader record or the start-loader byte belongs");
      }
      return;
    case ProtocolState::kLoaderStart:  // not a phase of its own: the drive answers at once
    case ProtocolState::kClearOffsets:
      if (byte != kClearOffsetsByte)
        return Fail("byte " + Hex(byte) + " where the clear-offsets command belongs");
      phase_ = ProtocolState::kErase;
      Answer(ProtocolState::kClearOffsets, kClearOffsetsByte, replies);
      return;
    case ProtocolState::kErase:
      if (byte != kEraseByte) return Fail("byte " + Hex(byte) + " where the erase command belongs");
      phase_ = ProtocolState::kApplicationRecord;
      Answer(ProtocolState::kErase, kEraseByte, replies);
      return;
    case ProtocolState::kApplicationRecord:
      if (!packet_.empty()) return TakePacketByte(byte, replies);
      if (byte == kApplicationOpcode) {
        packet_.push_back(byte);
      } else if (byte == kVerifyByte) {
        phase_ = ProtocolState::kVerify;
      } else {
        Fail("byte " + Hex(byte) + " where an application record or the verify command belongs");
      }
      return;
    case ProtocolState::kVerify:
      if (byte != flash_check_)
        Fail("verify command carries flash check " + Hex(byte) + ", the drive computed " +
             Hex(flash_check_));
      finished_ = error_.empty();
      phase_ = ProtocolState::kIdle;
      Answer(ProtocolState::kVerify, flash_check_, replies);
      return;
  }
}

void DriveModel::TakePacketByte(std::uint8_t byte, std::vector<DriveReply>* replies) {
  packet_.push_back(byte);
  const bool loader = packet_[0] == kLoaderOpcode;
  const std::string what =
      std::string(loader ? "loader" : "application") + " record " +
      std::to_string((loader ? loader_records_ : application_records_).size() + 1);
  if (packet_.size() < kPacketHeaderSize) return;
  const int count = packet_[4];
  if (packet_.size() == kPacketHeaderSize) {
    if (packet_[5] != 0x00)
      return Fail(what + ": byte 5 is " + Hex(packet_[5]) + ", expected 0x00");
    if (count < 1 || count > kMaxPacketData)
      return Fail(what + ": data count " + std::to_string(count) + " outside 1.." +
                  std::to_string(kMaxPacketData));
    return;
  }
  if (packet_.size() < static_cast<std::size_t>(count) + kPacketOverhead) return;

  const std::uint8_t expected = XorOf(packet_.data(), packet_.size() - 1);
  if (packet_.back() != expected)
    return Fail(what + ": check byte " + Hex(packet_.back()) + ", expected " + Hex(expected));
  DriveRecord record;
  record.address = packet_[1] | (packet_[2] << 8) | (packet_[3] << 16);
  record.data.assign(packet_.begin() + kPacketHeaderSize, packet_.end() - 1);
  packet_.clear();
  if (loader) {
    loader_records_.push_back(std::move(record));
    Answer(ProtocolState::kLoaderRecord, kRecordAnswer, replies);
  } else {
    for (std::uint8_t data_byte : record.data) flash_check_ ^= data_byte;
    application_records_.push_back(std::move(record));
    Answer(ProtocolState::kApplicationRecord, kRecordAnswer, replies);
  }
}

}  // namespace kld58
