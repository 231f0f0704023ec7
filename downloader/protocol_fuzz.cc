// libFuzzer target: any sequence of link events for the download protocol,
// and any bytes for the drive model. Neither may crash; the protocol must end
// each download with exactly one final status and be idle after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "downloader/protocol.h"
#include "downloader/sim/drive_model.h"

namespace {

kld58::DownloadFiles Files() {
  return {kld58::DownloadFileFromText("boot.sre", "S105FA40DEADD3\n"),
          kld58::DownloadFileFromText("loader.sre", "S10601001234565C\nS10601001234565C\n"),
          kld58::DownloadFileFromText("firmware.sre", "S10601001234565C\n")};
}

int FinalStatuses(const kld58::Actions& actions) {
  int count = 0;
  for (const kld58::Action& action : actions)
    if (action.kind == kld58::Action::Kind::kReport &&
        action.report == kld58::ReportKind::kStatus &&
        kld58::EndsDownload(kld58::ReportedStatus(action)))
      ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kld58::DriveModel drive;
  drive.OnBytes(data, size);

  kld58::DownloadProtocol protocol;
  for (std::size_t i = 0; i < size; ++i) {
    kld58::Actions actions;
    const std::uint8_t event = data[i];
    switch (event % 8) {
      case 0:
        actions = protocol.Arm(Files(), event >> 7);
        break;
      case 1:
        actions = protocol.StartSync();
        break;
      case 2:
      case 3:
        actions = protocol.OnWriteCompleted();
        break;
      case 4:
        if (i + 1 < size) {
          actions = protocol.OnBytesReceived(&data[i + 1], 1);
          ++i;
        }
        break;
      case 5:
        actions = protocol.OnCountdownExpired();
        break;
      case 6:
        actions = protocol.OnAbort();
        break;
      case 7:
        actions = protocol.OnLinkError();
        break;
    }
    const int finals = FinalStatuses(actions);
    if (finals > 1) std::abort();
    if (finals == 1 && (protocol.state() != kld58::ProtocolState::kIdle || protocol.armed()))
      std::abort();
  }
  return 0;
}
