/*
 * Runs the download protocol against a model of the drive and checks the exact bytes, statuses,
 * waits and countdowns that come out. Most tests connect a DownloadProtocol and a DriveModel
 * through a LoopbackTestLink, whose Download() plays one whole download and returns a record of
 * it. A few call the protocol's events by hand, to check what a single step returns or to feed
 * answers at odd moments. Small helpers build the three files and pick sends or statuses out of
 * the action lists. The last test searches the transition table itself for rows that can never be
 * reached.
 */
#include "downloader/protocol.h"

#include <gtest/gtest.h>

#include "downloader/protocol_transitions.h"
#include "downloader/sim/drive_model.h"
#include "downloader/sim/loopback_test_link.h"
#include "downloader/sim/srecord_writer.h"
#include "downloader/srecord_reader.h"

namespace kld58 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One S1 record: count 06, address 0x0100, data 12 34 56. The checksum is the complement of the
// sum of the bytes before it: 06+01+00+12+34+56 = A3, which gives 5C.
const std::string kSampleLine = "S10601001234565C\n";
// The last byte is the XOR of all bytes before it: the six header bytes give 03, the data 12^34^56
// gives 70, together 73.
const Bytes kSampleLoaderPacket = {0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0x12, 0x34, 0x56, 0x73};
// Same record as for the loader, but the first byte is 0x51 instead of 0x01, which also changes
// the closing XOR from 0x73 to 0x23.
const Bytes kSampleApplicationPacket = {0x51, 0x00, 0x01, 0x00, 0x03, 0x00, 0x12, 0x34, 0x56, 0x23};

// Four bytes at 0xFA40, where the boot window begins: the tests expect them as the first four
// bytes of the image.
std::string BootText() { return FormatSRecord('1', 0xFA40, {0xDE, 0xAD, 0xBE, 0xEF}) + "\n"; }

DownloadFiles Files(const std::string& boot, const std::string& loader,
                    const std::string& firmware) {
  // The names matter: they become the prefix of file error messages, as in "loader.sre:3: ...".
  return {DownloadFileFromText("boot.sre", boot), DownloadFileFromText("loader.sre", loader),
          DownloadFileFromText("firmware.sre", firmware)};
}

DownloadFiles SampleFiles() { return Files(BootText(), kSampleLine, kSampleLine); }

std::vector<Bytes> Sends(const Actions& actions) {
  std::vector<Bytes> sends;
  for (const Action& action : actions)
    if (action.kind == Action::Kind::kSend) sends.push_back(action.bytes);
  return sends;
}

// Keeps status reports only. Progress and byte counts are reports too and carry plain numbers in
// the same `value` field, so without the check on `report` a percentage could pass for a status
// code.
std::vector<int> Statuses(const Actions& actions) {
  std::vector<int> statuses;
  for (const Action& action : actions)
    if (action.kind == Action::Kind::kReport && action.report == ReportKind::kStatus)
      statuses.push_back(action.value);
  return statuses;
}

// Leaves `report` at its default, kStatus. StatusOf relies on this; an expected progress report
// has to change the field afterwards.
Action Act(Action::Kind kind, int value = 0) {
  Action action;
  action.kind = kind;
  action.value = value;
  return action;
}
Action SendOf(Bytes bytes) {
  Action action = Act(Action::Kind::kSend);
  action.bytes = std::move(bytes);
  return action;
}
Action StatusOf(int code) { return Act(Action::Kind::kReport, code); }

// The sends of a whole download, boot image bytes folded into one entry.
std::vector<Bytes> FoldBootBytes(const std::vector<Bytes>& writes) {
  // Write 0 is the synchronisation byte and writes 1 to kBootImageSize carry one image byte each.
  // A full download of the one-record files makes 968 writes, which fold into 9 entries.
  std::vector<Bytes> folded;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (i >= 1 && i <= kBootImageSize) {
      // The first image byte opens the entry that the following ones are appended to.
      if (i == 1) folded.emplace_back();
      folded.back().push_back(writes[i][0]);
      continue;
    }
    folded.push_back(writes[i]);
  }
  return folded;
}

TEST(DownloadProtocolTest, SampleLineGoesOutAsTheDocumentedPackets) {
  // The adapter changes the pacing only, so both must give the same bytes, statuses and
  // countdowns.
  for (int adapter : {0, 1}) {
    SCOPED_TRACE(adapter);
    DownloadProtocol protocol;
    DriveModel drive;
    LoopbackTestLink link(protocol, drive);
    const LoopbackRun run = link.Download(SampleFiles(), adapter);

    EXPECT_EQ(run.final_status(), kStatusDone);
    // Image bytes that no boot record covers go out as 0x00, so everything after the first four is
    // zero.
    Bytes boot(kBootImageSize, 0x00);
    boot[0] = 0xDE, boot[1] = 0xAD, boot[2] = 0xBE, boot[3] = 0xEF;
    // The closing pair carries the flash check in its second byte: the seed 0xA5 XORed with the
    // data bytes 12, 34 and 56 (together 70) gives D5. Address, length and packet checksum do not
    // enter it.
    const std::vector<Bytes> expected = {{0x00},      boot,  {0x00}, kSampleLoaderPacket,
                                         {0x10},      {'R'}, {'P'},  kSampleApplicationPacket,
                                         {0xD2, 0xD5}};
    EXPECT_EQ(FoldBootBytes(run.writes), expected);
    EXPECT_EQ(run.statuses, (std::vector<int>{kStatusBoot, kStatusResync, kStatusLoader,
                                              kStatusStartLoader, kStatusClearOffsets, kStatusErase,
                                              kStatusApplication, kStatusCheck, kStatusDone}));
    EXPECT_EQ(run.firmware_bytes, std::vector<int>{3});
    // In order: arming, start-loader, clear-offsets, erase, application. The verify phase sets no
    // countdown of its own and runs on the application's 6 s.
    EXPECT_EQ(run.reloads, (std::vector<int>{6, 2, 6, 50, 6}));
    // A phase's countdown is set before its status is reported, so that a
    // display counting the drive's time down takes it from the status.
    EXPECT_EQ(run.countdown_at_status, (std::vector<int>{6, 6, 6, 2, 6, 50, 6, 6, 6}));
    EXPECT_EQ(protocol.state(), ProtocolState::kIdle);
    EXPECT_EQ(drive.error(), "");
    EXPECT_TRUE(drive.finished());
    EXPECT_EQ(drive.application_records(),
              (std::vector<DriveRecord>{{0x0100, {0x12, 0x34, 0x56}}}));
  }
}

TEST(DownloadProtocolTest, PacingDiffersBetweenTheAdapters) {
  // Adapter 0 waits for every answer; adapter 1 times the boot end and the
  // loader records with 10 ms pauses, the start-loader byte with the 2 s
  // countdown, and pauses 2 ms before acting on each later answer.
  const std::string loader = kSampleLine + kSampleLine;
  // The numbers of records differ between loader and firmware so that the waits can be told apart:
  // the three 10 ms pauses are one for the boot end and two for the loader records, whatever the
  // firmware holds.
  const std::string firmware = kSampleLine + kSampleLine + kSampleLine;
  struct Case {
    int adapter;
    std::vector<int> waits;
    bool start_loader_waits_for_countdown;
  };
  const Case cases[] = {
      {0, {}, false},
      {1, {10, 10, 10, 2, 2, 2, 2, 2}, true},
      {2, {10, 10, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    DownloadProtocol protocol;
    DriveModel drive;
    LoopbackTestLink link(protocol, drive);
    const LoopbackRun run = link.Download(Files(BootText(), loader, firmware), c.adapter);
    EXPECT_EQ(run.final_status(), kStatusDone);
    EXPECT_EQ(run.waits_ms, c.waits);
    // A 2 s countdown takes at least one full second, so 1000 ms separates the two modes. The
    // comparison works both ways: adapter 0 must also finish in less than that.
    EXPECT_EQ(run.elapsed_ms >= 1000, c.start_loader_waits_for_countdown) << run.elapsed_ms;
  }
}

TEST(DownloadProtocolTest, StepsReturnTheirActionsInOrder) {
  DownloadProtocol protocol;
  EXPECT_EQ(protocol.StartSync(), Actions{});  // not armed
  // Arming only sets the countdown. The state stays Idle, which is why the expiry below returns
  // nothing instead of a timeout.
  EXPECT_EQ(protocol.Arm(SampleFiles(), 0), Actions{Act(Action::Kind::kSetReload, 6)});
  EXPECT_EQ(protocol.state(), ProtocolState::kIdle);
  EXPECT_EQ(protocol.OnCountdownExpired(), Actions{});  // the prompt is still open
  EXPECT_EQ(protocol.StartSync(), (Actions{Act(Action::Kind::kPurge), SendOf({0x00})}));
  // The answer is requested only after the write has gone out, and the countdown starts afresh at
  // that moment, so the drive gets its full time to answer.
  EXPECT_EQ(protocol.OnWriteCompleted(),
            (Actions{Act(Action::Kind::kRestartCountdown), Act(Action::Kind::kRequestReply)}));
  EXPECT_TRUE(protocol.awaiting_reply());
  const Bytes sync_answer = {0xC5};
  // The countdown restarts and the status is reported before the purge; the purge comes before the
  // first image byte, so stray bytes after the sync answer cannot count as a later answer.
  EXPECT_EQ(protocol.OnBytesReceived(sync_answer.data(), 1),
            (Actions{Act(Action::Kind::kRestartCountdown), StatusOf(kStatusBoot),
                     Act(Action::Kind::kPurge), SendOf({0xDE}), [] {
                       // One byte of 960 is less than one percent, so the first progress report is
                       // 0.
                       Action progress = Act(Action::Kind::kReport, 0);
                       progress.report = ReportKind::kProgress;
                       return progress;
                     }()}));
  EXPECT_EQ(protocol.state(), ProtocolState::kBootData);
  // The sync answer already sent the first image byte, so 959 completions bring out the rest. The
  // next completion belongs to the last image byte and starts the boot end.
  for (std::size_t i = 1; i < kBootImageSize; ++i) protocol.OnWriteCompleted();
  EXPECT_EQ(protocol.OnWriteCompleted(),
            (Actions{Act(Action::Kind::kRestartCountdown), StatusOf(kStatusResync),
                     Act(Action::Kind::kPurge), SendOf({0x00})}));
  EXPECT_EQ(protocol.state(), ProtocolState::kBootEnd);
}

// Answers are taken one per awaited reply, however the bytes arrive: all at
// once before they are awaited, one at a time, or with bytes trailing.
TEST(DownloadProtocolTest, AnswersAreTakenOnePerReplyHoweverTheyArrive) {
  const std::string loader = kSampleLine + kSampleLine + kSampleLine;
  // Brings a protocol paced by answers to its first loader record and returns the sends of that
  // last step, which hold this first packet.
  auto to_loader_phase = [&](DownloadProtocol& protocol) {
    protocol.Arm(Files(BootText(), loader, kSampleLine), 0);
    protocol.StartSync();
    protocol.OnWriteCompleted();
    const Bytes sync = {0xC5, 0x77, 0x77};  // trailing bytes: purged with the boot start
    protocol.OnBytesReceived(sync.data(), sync.size());
    // One completion per image byte, plus one for the boot-end byte, after which the answer '!' is
    // awaited.
    for (std::size_t i = 0; i < kBootImageSize + 1; ++i) protocol.OnWriteCompleted();
    const Bytes boot_end = {'!'};
    return Sends(protocol.OnBytesReceived(boot_end.data(), 1));
  };

  DownloadProtocol one_at_a_time;
  std::vector<Bytes> sends_one = to_loader_phase(one_at_a_time);
  // A completed write alone sends nothing here; each 0x06 releases the next packet. The third one
  // finds no record left and brings out the start-loader byte 0x10.
  for (int record = 0; record < 3; ++record) {
    EXPECT_EQ(Sends(one_at_a_time.OnWriteCompleted()), std::vector<Bytes>{});
    const Bytes answer = {0x06};
    for (const Bytes& send : Sends(one_at_a_time.OnBytesReceived(answer.data(), 1)))
      sends_one.push_back(send);
  }

  // All three answers arrive while the first record is still being written. They are kept, and
  // each completed write then takes one and returns the next send in the same call.
  DownloadProtocol whole;
  std::vector<Bytes> sends_whole = to_loader_phase(whole);
  const Bytes answers = {0x06, 0x06, 0x06};
  EXPECT_EQ(whole.OnBytesReceived(answers.data(), answers.size()), Actions{});  // none awaited yet
  for (int record = 0; record < 3; ++record)
    for (const Bytes& send : Sends(whole.OnWriteCompleted())) sends_whole.push_back(send);

  const std::vector<Bytes> expected = {
      kSampleLoaderPacket, kSampleLoaderPacket, kSampleLoaderPacket, {0x10}};
  EXPECT_EQ(sends_one, expected);
  EXPECT_EQ(sends_whole, expected);
  EXPECT_EQ(whole.state(), ProtocolState::kLoaderStart);

  // "R" with a byte trailing: the trailing byte is the next answer in the
  // queue, so the erase command's answer is wrong, as on a real port.
  whole.OnWriteCompleted();
  const Bytes start_answer = {0x06};
  EXPECT_EQ(Sends(whole.OnBytesReceived(start_answer.data(), 1)), std::vector<Bytes>{{'R'}});
  whole.OnWriteCompleted();
  // Only 'R' answers the clear-offsets command. No purge comes between the two commands, so 'X'
  // stays queued and is read as the erase answer as soon as the erase write completes.
  const Bytes clear_answer = {'R', 'X'};
  EXPECT_EQ(Sends(whole.OnBytesReceived(clear_answer.data(), 2)), std::vector<Bytes>{{'P'}});
  EXPECT_EQ(Statuses(whole.OnWriteCompleted()), std::vector<int>{kStatusEraseFailed});

  // Bytes after the end change nothing.
  const Bytes late = {'P', 0x06};
  EXPECT_EQ(whole.OnBytesReceived(late.data(), late.size()), Actions{});
  EXPECT_EQ(whole.OnWriteCompleted(), Actions{});
  EXPECT_EQ(whole.OnCountdownExpired(), Actions{});
  EXPECT_EQ(whole.OnAbort(), Actions{});
}

TEST(DownloadProtocolTest, EveryFailureEndsWithItsStatus) {
  const std::string two_records = kSampleLine + kSampleLine;
  using K = DriveFault::Kind;
  using S = ProtocolState;
  struct Case {
    const char* name;
    int adapter;
    DownloadFiles files;
    // A fault names the state it strikes in. The third number is a delay in milliseconds; for a
    // dropped line the fourth picks the point within the phase, so 2 in the application phase ends
    // the run at the second record.
    std::vector<DriveFault> faults;
    int expected;
    std::size_t writes;  // writes made before the end (0: not checked)
  };
  // Expected writes follow from the order of sends: 1 sync, 2 to 961 boot image, 962 boot end, 963
  // loader record, 964 start-loader, 965 clear-offsets, 966 erase, 967 first application record,
  // 968 verify. A bad record stops the download before its own write: a faulty second loader
  // record ends at 963, firmware without data at 966. Several bad files have correct checksums and
  // are refused for the record's kind or address alone.
  const std::vector<Case> cases = {
      {"wrong sync answer", 0, SampleFiles(), {{K::kWrongAnswer, S::kSync}}, kStatusSerialError, 1},
      {"wrong end-of-boot answer",
       0,
       SampleFiles(),
       {{K::kWrongAnswer, S::kBootEnd}},
       kStatusSerialError,
       962},
      {"no sync answer", 0, SampleFiles(), {{K::kSilent, S::kSync}}, kStatusTimeout, 1},
      {"drive gone during the boot image",
       0,
       SampleFiles(),
       {{K::kDropLine, S::kBootData, 0, 500}},
       kStatusSerialError,
       0},
      {"malformed boot file",
       0,
       Files("S1\n", kSampleLine, kSampleLine),
       {},
       kStatusBootFileError,
       1},
      {"boot record outside the window",
       0,
       Files(kSampleLine, kSampleLine, kSampleLine),
       {},
       kStatusBootFileError,
       1},
      {"malformed loader file after a good record",
       0,
       Files(BootText(), kSampleLine + "S5030002FA\n", kSampleLine),
       {},
       kStatusLoaderFileError,
       963},
      {"no loader record answer",
       0,
       SampleFiles(),
       {{K::kSilent, S::kLoaderRecord}},
       kStatusTimeout,
       963},
      {"clear-offsets answer wrong",
       0,
       SampleFiles(),
       {{K::kWrongAnswer, S::kClearOffsets}},
       kStatusClearFailed,
       965},
      {"clear-offsets answer wrong, adapter 1",
       1,
       SampleFiles(),
       {{K::kWrongAnswer, S::kClearOffsets}},
       kStatusClearFailed,
       965},
      {"no clear-offsets answer, adapter 1",
       1,
       SampleFiles(),
       {{K::kSilent, S::kClearOffsets}},
       kStatusTimeout,
       965},
      {"erase answer wrong",
       0,
       SampleFiles(),
       {{K::kWrongAnswer, S::kErase}},
       kStatusEraseFailed,
       966},
      {"erase answer after 51 s",
       0,
       SampleFiles(),
       {{K::kLateAnswer, S::kErase, 51000}},
       kStatusTimeout,
       966},
      {"malformed firmware after a good record",
       0,
       Files(BootText(), kSampleLine, kSampleLine + "S10601001234565D\n"),
       {},
       kStatusApplicationFileError,
       967},
      {"firmware without data",
       0,
       Files(BootText(), kSampleLine, "S9030000FC\n"),
       {},
       kStatusApplicationFileError,
       966},
      {"empty firmware",
       1,
       Files(BootText(), kSampleLine, ""),
       {},
       kStatusApplicationFileError,
       966},
      {"no application record answer",
       0,
       Files(BootText(), kSampleLine, two_records),
       {{K::kSilent, S::kApplicationRecord}},
       kStatusTimeout,
       967},
      {"drive gone during the application",
       1,
       Files(BootText(), kSampleLine, two_records),
       {{K::kDropLine, S::kApplicationRecord, 0, 2}},
       kStatusSerialError,
       968},
      {"verify answer wrong",
       0,
       SampleFiles(),
       {{K::kWrongAnswer, S::kVerify}},
       kStatusCheckFailed,
       968},
      {"verify answer late",
       1,
       SampleFiles(),
       {{K::kLateAnswer, S::kVerify, 7000}},
       kStatusTimeout,
       968},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadProtocol protocol;
    DriveModel drive(DriveOptions{c.faults, std::nullopt});
    LoopbackTestLink link(protocol, drive);
    const LoopbackRun run = link.Download(c.files, c.adapter);
    EXPECT_EQ(run.final_status(), c.expected);
    if (c.writes) {
      EXPECT_EQ(run.writes.size(), c.writes);
    }
    EXPECT_EQ(protocol.state(), ProtocolState::kIdle);
    EXPECT_FALSE(protocol.armed());
    EXPECT_EQ(run.statuses.back(), c.expected);
    // The final status must come last and exactly once; a second one would tell the user twice
    // that the download ended.
    const auto ends = [](int code) { return EndsDownload(static_cast<StatusCode>(code)); };
    EXPECT_EQ(std::count_if(run.statuses.begin(), run.statuses.end(), ends), 1);
  }
}

TEST(DownloadProtocolTest, FileErrorsSayWhere) {
  DownloadProtocol protocol;
  DriveModel drive;
  LoopbackTestLink link(protocol, drive);
  link.Download(Files(BootText(), kSampleLine + "\nS7030000FC\n", kSampleLine), 0);
  EXPECT_EQ(protocol.file_problem().Message(), "loader.sre:3: record kind S7 not accepted");
}

TEST(DownloadProtocolTest, TimingRulesAtTheEdges) {
  using K = DriveFault::Kind;
  using S = ProtocolState;
  struct Case {
    const char* name;
    int adapter;
    std::vector<DriveFault> faults;
    int expected;
    // A countdown that steps once a second may take its first step at once or a second later, so 6
    // s means 5 to 6 s and 2 s means 1 to 2 s. The upper limits of 2100 leave some room for the
    // transfer.
    std::int64_t min_ms, max_ms;
  };
  const Case cases[] = {
      // 5 to 6 seconds after the synchronisation byte.
      {"silent drive times out", 0, {{K::kSilent, S::kSync}}, kStatusTimeout, 5000, 6000},
      {"timed mode reads no sync answer",
       1,
       {{K::kSilent, S::kSync}, {K::kSilent, S::kBootEnd}, {K::kSilent, S::kLoaderRecord}},
       kStatusDone,
       1000,
       2100},
      {"start-loader byte unanswered: R after the 2 s countdown",
       0,
       {{K::kSilent, S::kLoaderStart}},
       kStatusDone,
       1000,
       2100},
      {"start-loader answer after the countdown is not taken for R",
       0,
       {{K::kLateAnswer, S::kLoaderStart, 2500}},
       kStatusDone,
       1000,
       3000},
      {"erase may take 45 s", 0, {{K::kLateAnswer, S::kErase, 45000}}, kStatusDone, 45000, 46000},
      {"answers within the countdown keep it going",
       0,
       {{K::kLateAnswer, S::kApplicationRecord, 4500}, {K::kLateAnswer, S::kLoaderRecord, 4500}},
       kStatusDone,
       4 * 4500,
       5 * 4500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadProtocol protocol;
    DriveModel drive(DriveOptions{c.faults, std::nullopt});
    LoopbackTestLink link(protocol, drive);
    // Two loader and two application records make four late answers of 4.5 s in the last case.
    // Their 18 s far exceed one 6 s countdown, so the run completes only if each answer restarts
    // it.
    const LoopbackRun run = link.Download(
        Files(BootText(), kSampleLine + kSampleLine, kSampleLine + kSampleLine), c.adapter);
    EXPECT_EQ(run.final_status(), c.expected);
    EXPECT_GE(run.elapsed_ms, c.min_ms);
    EXPECT_LE(run.elapsed_ms, c.max_ms);
    EXPECT_EQ(drive.error(), "");
  }
}

TEST(DownloadProtocolTest, AbortAndRefusedWritesEndTheDownloadAndANewOneCanStart) {
  // One protocol serves every download in this test, while drive and link are new each time. State
  // left over from an aborted or failed run would therefore upset the next.
  DownloadProtocol protocol;
  for (ProtocolState state :
       {ProtocolState::kSync, ProtocolState::kBootData, ProtocolState::kLoaderStart,
        ProtocolState::kErase, ProtocolState::kVerify}) {
    SCOPED_TRACE(StateName(state));
    DriveModel drive;
    LoopbackTestLink link(protocol, drive);
    link.AbortIn(state);
    EXPECT_EQ(link.Download(SampleFiles(), 0).final_status(), kStatusAborted);
  }
  // The refused writes are the sync byte, the first image byte, the boot end and the erase
  // command.
  for (int nth : {1, 2, 962, 966}) {
    SCOPED_TRACE(nth);
    DriveModel drive;
    LoopbackTestLink link(protocol, drive);
    link.RefuseWritesFrom(nth);
    const LoopbackRun run = link.Download(SampleFiles(), 0);
    EXPECT_EQ(run.final_status(), kStatusSerialError);
    // The refused write is counted as well, so equality shows that nothing was written after it.
    EXPECT_EQ(run.writes.size(), static_cast<std::size_t>(nth));
  }
  DriveModel drive;
  LoopbackTestLink link(protocol, drive);
  EXPECT_EQ(link.Download(SampleFiles(), 0).final_status(), kStatusDone);
}

TEST(DownloadProtocolTest, ProgressClimbsToTheEndOfEachFile) {
  std::vector<std::uint8_t> bytes(3200);
  // Neighbouring bytes and neighbouring records differ (offset 0 holds 7, offset 1 holds 38,
  // offset 32 holds 231), so a lost or swapped record shows in the comparison with the flashed
  // data.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  // 3200 bytes at 32 per record make 100 records. The address needs more than 16 bits, so this
  // also covers the longer record form.
  const std::string firmware = FormatSRecordFile(0x10000, bytes, 32);
  DownloadProtocol protocol;
  DriveModel drive;
  LoopbackTestLink link(protocol, drive);
  const LoopbackRun run = link.Download(Files(BootText(), kSampleLine, firmware), 0);
  ASSERT_EQ(run.final_status(), kStatusDone);
  ASSERT_EQ(run.firmware_bytes.size(), 100u);
  EXPECT_EQ(run.firmware_bytes.front(), 32);
  EXPECT_EQ(run.firmware_bytes.back(), 3200);
  // One report per image byte, one for the single loader record and one per firmware record.
  ASSERT_EQ(run.progress.size(), kBootImageSize + 1 + 100);
  // Only the firmware's reports are checked for order, as the percentage starts over with each
  // file.
  EXPECT_TRUE(std::is_sorted(run.progress.end() - 100, run.progress.end()));
  EXPECT_EQ(run.progress[kBootImageSize - 1], 100);
  // The firmware's last record is followed by its S8 line: just below 100 %.
  EXPECT_GE(run.progress.back(), 95);
  EXPECT_LT(run.progress.back(), 100);
  std::vector<std::uint8_t> flashed;
  for (const DriveRecord& record : drive.application_records())
    flashed.insert(flashed.end(), record.data.begin(), record.data.end());
  EXPECT_EQ(flashed, bytes);
  // Both ends compute the check on their own, and the protocol's value can still be read after the
  // download has ended.
  EXPECT_EQ(drive.flash_check(), protocol.flash_check());
}

TEST(DownloadProtocolTest, StateNamesRoundTrip) {
  // Starts at 1 because "idle" is a name that StateName gives but StateFromName refuses. A new
  // state needs the upper limit raised here.
  for (int value = 1; value <= 9; ++value) {
    const auto state = static_cast<ProtocolState>(value);
    ProtocolState parsed = ProtocolState::kIdle;
    EXPECT_TRUE(StateFromName(StateName(state), &parsed));
    EXPECT_EQ(parsed, state);
  }
  ProtocolState parsed;
  EXPECT_FALSE(StateFromName("idle", &parsed));
  // Names are matched with their case.
  EXPECT_FALSE(StateFromName("Sync", &parsed));
}

}  // namespace
}  // namespace kld58

namespace kld58 {
namespace {

// The sample files under examples/Firmware are what a demonstration
// downloads: they must go through whole, boot image checked.
TEST(DownloadProtocolTest, SampleFilesDownloadWhole) {
  const std::string folder = KLD58_EXAMPLES_DIR "/Firmware/";
  DownloadFiles files;
  ASSERT_EQ(LoadDownloadFile(folder + "Boots_ne.sre", &files.boot).Message(), "");
  ASSERT_EQ(LoadDownloadFile(folder + "Apu_ne.sre", &files.loader).Message(), "");
  ASSERT_EQ(LoadDownloadFile(folder + "Firmware_demo.sre", &files.firmware).Message(), "");

  SRecordReader boot_reader(files.boot);
  // With an expected image the drive model can compare what it receives; the other tests pass
  // none.
  BootImage expected_boot;
  ASSERT_EQ(LoadBootImage(boot_reader, &expected_boot).Message(), "");
  for (int adapter : {0, 1}) {
    SCOPED_TRACE(adapter);
    DownloadProtocol protocol;
    DriveModel drive(DriveOptions{{}, expected_boot});
    LoopbackTestLink link(protocol, drive);
    EXPECT_EQ(link.Download(files, adapter).final_status(), kStatusDone);
    EXPECT_EQ(drive.error(), "");
    // The record counts of the sample files; replacing a sample means adjusting them.
    EXPECT_EQ(drive.loader_records().size(), 10u);
    EXPECT_EQ(drive.application_records().size(), 64u);
  }
}

// Rows are tried in order, so a row that an earlier one shadows never runs:
// a wildcard or an any-mode row put too early would silently take over. A
// wildcard row gives way only to a row of the state itself.
TEST(DownloadProtocolTest, NoTransitionIsShadowed) {
  using transitions::kAnyActive;
  using transitions::Mode;
  for (const transitions::Transition& row : transitions::kTransitions) {
    for (int s = 0; s <= static_cast<int>(ProtocolState::kVerify); ++s) {
      const auto state = static_cast<ProtocolState>(s);
      // Skips states the row does not apply to. A wildcard row covers every state except Idle.
      if (row.from != state && (row.from != kAnyActive || state == ProtocolState::kIdle)) continue;
      for (const bool timed : {false, true}) {
        // A row for any mode is tried both ways, the others only in their own mode.
        if (row.mode != Mode::kAny && (row.mode == Mode::kTimed) != timed) continue;
        const transitions::Transition* found = transitions::Find(state, row.event, timed);
        ASSERT_NE(found, nullptr);
        // Compares addresses, so an equal row elsewhere in the table does not pass for this one.
        // The second half allows the single exception, a wildcard overruled by a row of the state
        // itself.
        EXPECT_TRUE(found == &row || (row.from == kAnyActive && found->from == state))
            << StateName(state) << ", event " << static_cast<int>(row.event) << ", timed " << timed;
      }
    }
  }
}

}  // namespace
}  // namespace kld58
