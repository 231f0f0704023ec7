/*
 * Runs one small download against a good DriveModel, keeps the bytes it sent, and replays that
 * stream into fresh drives to check their answers, records and errors. No protocol runs during a
 * replay, so a drive gets the rest of the stream even after it fell silent, answered wrongly or
 * hung up. The byte offsets and expected answers in the tests follow from the records in
 * SmallFiles; changing those means recounting both.
 */
#include "downloader/sim/drive_model.h"

#include <gtest/gtest.h>

#include "downloader/sim/loopback_test_link.h"
#include "downloader/sim/srecord_writer.h"

namespace kld58 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The two loader records are identical and both must be kept, so a drive that merged duplicates
// would fail the first test. Of the firmware records, only the S2 one, at 0x010000, needs more
// than 16 address bits.
DownloadFiles SmallFiles() {
  return {DownloadFileFromText("boot.sre", FormatSRecord('1', 0xFA40, {1, 2, 3}) + "\n"),
          DownloadFileFromText("loader.sre", "S10601001234565C\nS10601001234565C\n"),
          DownloadFileFromText("firmware.sre", "S10601001234565C\nS2050100009960\n")};
}

// The bytes a download sends, end to end, from a run against a good drive.
Bytes DownloadStream() {
  DownloadProtocol protocol;
  DriveModel drive;
  LoopbackTestLink link(protocol, drive);
  Bytes stream;
  for (const Bytes& write : link.Download(SmallFiles(), 0).writes)
    stream.insert(stream.end(), write.begin(), write.end());
  return stream;
}

// Keeps only the bytes: delays are lost and a hang-up adds nothing, so the fault test compares
// whole DriveReply values instead.
Bytes Answers(const std::vector<DriveReply>& replies) {
  Bytes answers;
  for (const DriveReply& reply : replies)
    answers.insert(answers.end(), reply.bytes.begin(), reply.bytes.end());
  return answers;
}

TEST(DriveModelTest, AnswersTheSameHoweverTheBytesArrive) {
  const Bytes stream = DownloadStream();
  // Sync, end of boot, two loader records, start-loader, clear-offsets, erase, two application
  // records, verify. The last starts from 0xA5 and XORs in the application data, giving 0x4C.
  const Bytes expected = {
      0xC5, '!', 0x06, 0x06, 0x06,
      'R',  'P', 0x06, 0x06, static_cast<std::uint8_t>(0xA5 ^ 0x12 ^ 0x34 ^ 0x56 ^ 0x99)};

  DriveModel whole;
  EXPECT_EQ(Answers(whole.OnBytes(stream.data(), stream.size())), expected);
  EXPECT_TRUE(whole.finished());
  EXPECT_EQ(whole.error(), "");
  EXPECT_EQ(whole.loader_records().size(), 2u);
  EXPECT_EQ(whole.application_records(),
            (std::vector<DriveRecord>{{0x0100, {0x12, 0x34, 0x56}}, {0x010000, {0x99}}}));
  EXPECT_EQ(whole.boot_image()[0], 1);
  EXPECT_EQ(whole.boot_image()[2], 3);

  // One byte per call splits every packet, so the drive must carry its phase and the partial
  // packet from call to call.
  DriveModel one_at_a_time;
  Bytes answers;
  for (std::uint8_t byte : stream) {
    const Bytes some = Answers(one_at_a_time.OnBytes(&byte, 1));
    answers.insert(answers.end(), some.begin(), some.end());
  }
  EXPECT_EQ(answers, expected);

  // Noise after the end is ignored; a new synchronisation byte starts over,
  // as after power-cycling the drive.
  DriveModel trailing;
  Bytes with_trailing = stream;
  with_trailing.insert(with_trailing.end(), {0x55, 0xAA});
  EXPECT_EQ(Answers(trailing.OnBytes(with_trailing.data(), with_trailing.size())), expected);
  const Bytes again = {0x00};
  EXPECT_EQ(Answers(trailing.OnBytes(again.data(), 1)), Bytes{0xC5});
  EXPECT_EQ(trailing.phase(), ProtocolState::kBootData);
  EXPECT_TRUE(trailing.application_records().empty());
}

// Each case changes one byte and leaves the check bytes alone. A bad count or zero byte therefore
// spoils the packet's check too, yet the error must name the field itself.
TEST(DriveModelTest, BadBytesAreFoundAndSilenceTheDrive) {
  const Bytes stream = DownloadStream();
  // Offsets in the stream: 0 sync, 1..960 boot, 961 boot end, 962 loader packet 1.
  const std::size_t loader1 = 962, app1 = 962 + 10 + 10 + 1 + 1 + 1;
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    std::string error;
  };
  // A loader packet here is 10 bytes: opcode, three address bytes, count, zero byte, three data
  // bytes, check byte. So 'R' is at 962 + 21 = 983 and app1 at 985. In the data byte case 0x34
  // becomes 0x13, a change of 0x27, which turns the XOR check from 0x73 into 0x54.
  const std::vector<Case> cases = {
      {"boot end byte", 961, 0x01, "boot end byte 0x01, expected 0x00"},
      {"loader opcode", loader1, 0x02,
       "byte 0x02 where a loader record or the start-loader byte belongs"},
      {"byte 5 of a packet", loader1 + 5, 0x01, "loader record 1: byte 5 is 0x01, expected 0x00"},
      {"data count 0", loader1 + 4, 0x00, "loader record 1: data count 0 outside 1..252"},
      {"data count 253", loader1 + 4, 253, "loader record 1: data count 253 outside 1..252"},
      {"data byte", loader1 + 10 + 7, 0x13, "loader record 2: check byte 0x73, expected 0x54"},
      {"check byte", app1 + 9, 0x00, "application record 1: check byte 0x00, expected 0x23"},
      {"clear-offsets command", loader1 + 21, 'r',
       "byte 0x72 where the clear-offsets command belongs"},
      {"erase command", loader1 + 22, 'p', "byte 0x70 where the erase command belongs"},
      {"verify check", stream.size() - 1, 0x00,
       "verify command carries flash check 0x00, the drive computed 0x4C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = stream;
    bad[c.offset] = c.value;
    DriveModel drive;
    const Bytes answers = Answers(drive.OnBytes(bad.data(), bad.size()));
    EXPECT_EQ(drive.error(), c.error);
    EXPECT_FALSE(drive.finished());
    // The verify check is the last byte of the stream, so no later command is left to show that
    // the drive went silent.
    if (c.offset != stream.size() - 1) {
      EXPECT_LT(answers.size(), 10u);  // silent from the bad byte on
      EXPECT_EQ(drive.phase(), ProtocolState::kIdle);
    }
  }
}

// A mismatch shows only in the answer to the boot end byte: sync is still answered, then comes the
// inverted '!', then nothing.
TEST(DriveModelTest, ChecksTheBootImageWhenToldWhatToExpect) {
  const Bytes stream = DownloadStream();
  BootImage expected = {};
  expected[0] = 1, expected[1] = 2, expected[2] = 3;
  DriveModel good(DriveOptions{{}, expected});
  good.OnBytes(stream.data(), stream.size());
  EXPECT_TRUE(good.finished());

  // The boot file fills offsets 0 to 2 and the rest is sent as zero, so offset 5, address 0xFA40 +
  // 5, arrives as 0x00.
  expected[5] = 0x42;
  DriveModel bad(DriveOptions{{}, expected});
  const Bytes answers = Answers(bad.OnBytes(stream.data(), stream.size()));
  EXPECT_EQ(answers, (Bytes{0xC5, static_cast<std::uint8_t>(~'!')}));
  EXPECT_EQ(bad.error(), "boot image byte at 0xFA45 is 0x00, expected 0x42");
}

TEST(DriveModelTest, FaultsChangeOnlyTheChosenState) {
  const Bytes stream = DownloadStream();
  using K = DriveFault::Kind;
  using S = ProtocolState;
  struct Case {
    const char* name;
    DriveFault fault;
    std::vector<DriveReply> expected;  // the replies that differ from a good drive's, in place
  };
  // DriveFault is filled in member order, so the drop case needs a 0 for late_ms before its 2
  // reaches nth. 0xDE is the inverse of '!' (0x21).
  const std::vector<Case> cases = {
      {"silent in sync", {K::kSilent, S::kSync}, {}},
      {"wrong end-of-boot answer", {K::kWrongAnswer, S::kBootEnd}, {{{0xDE}, 0, false}}},
      {"late erase answer", {K::kLateAnswer, S::kErase, 3000}, {{{'P'}, 3000, false}}},
      {"drop on the second loader record", {K::kDropLine, S::kLoaderRecord, 0, 2}, {{{}, 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriveModel good;
    const std::vector<DriveReply> normal = good.OnBytes(stream.data(), stream.size());
    DriveModel faulty(DriveOptions{{c.fault}, std::nullopt});
    const std::vector<DriveReply> replies = faulty.OnBytes(stream.data(), stream.size());
    std::vector<DriveReply> differing;
    // Comparing by position works only while no reply is missing. A silent sync puts '!' where
    // 0xC5 was and shifts the rest, so that case checks the count alone.
    for (std::size_t i = 0; i < replies.size(); ++i)
      if (i >= normal.size() || !(replies[i] == normal[i])) differing.push_back(replies[i]);
    if (c.fault.kind == K::kSilent) {
      EXPECT_EQ(replies.size() + 1, normal.size());
    } else if (c.fault.kind == K::kDropLine) {
      ASSERT_FALSE(differing.empty());
      EXPECT_EQ(differing.front(), c.expected.front());
      EXPECT_TRUE(faulty.hung_up());
      EXPECT_EQ(replies.back(), c.expected.front());  // nothing after the hang-up
    } else {
      EXPECT_EQ(differing, c.expected);
    }
  }
}

TEST(DriveModelTest, PowerCycleForgetsTheDownload) {
  const Bytes stream = DownloadStream();
  DriveModel drive(
      DriveOptions{{{DriveFault::Kind::kSilent, ProtocolState::kVerify}}, std::nullopt});
  // The sync byte and 499 of the 960 boot bytes: the power goes in the middle of the boot image.
  drive.OnBytes(stream.data(), 500);
  EXPECT_TRUE(drive.started());
  drive.PowerCycle();
  EXPECT_FALSE(drive.started());
  EXPECT_EQ(drive.phase(), ProtocolState::kSync);
  const Bytes answers = Answers(drive.OnBytes(stream.data(), stream.size()));
  EXPECT_EQ(answers.size(), 9u);  // the fault is kept: no verify answer
  // finished() needs the verify command to arrive with the right check, not to be answered.
  EXPECT_TRUE(drive.finished());
}

}  // namespace
}  // namespace kld58
