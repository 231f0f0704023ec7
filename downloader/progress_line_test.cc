// The terminal line of kld58-download, played through with made-up times:
// every phase ends at 100 % when the download goes on, shows where it stopped
// when it does not, and a wait counts down the time the drive has to answer.
#include "downloader/progress_line.h"

#include <gtest/gtest.h>

#include "downloader/status.h"

namespace kld58 {
namespace {

struct Step {
  enum Op { kBegin, kCountdown, kStatus, kSent, kShow } op;
  double at = 0;              // seconds; kSent ignores it
  int value = 0;              // kStatus: code; kSent: bytes
  std::string expected = {};  // kStatus: the line left standing; kShow: the line
};

void Play(const TransferSizes& sizes, const std::vector<Step>& steps) {
  ProgressLine line(sizes);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    switch (step.op) {
      case Step::kBegin:
        line.Begin(step.at);
        break;
      case Step::kCountdown:
        line.OnCountdown(step.value);
        break;
      case Step::kStatus:
        EXPECT_EQ(line.OnStatus(static_cast<StatusCode>(step.value), step.at), step.expected);
        break;
      case Step::kSent:
        line.OnSent(static_cast<std::uint64_t>(step.value));
        break;
      case Step::kShow:
        EXPECT_EQ(line.Current(step.at), step.expected);
        break;
    }
  }
}

TEST(ProgressLineTest, EveryPhaseOfADownloadThatGoesThrough) {
  Play({960, 700, 3658},
       {
           {Step::kCountdown, 0, kArmedCountdown},
           {Step::kBegin, 0},
           {Step::kShow, 0.5, 0,
            "Synchronizing with the drive...  waiting for the drive, 0:06 left"},
           {Step::kStatus, 0.6, kStatusBoot, "Synchronizing with the drive..."},
           {Step::kSent, 0, 480},
           // No rate before a second has passed: it would be the start-up's.
           {Step::kShow, 0.9, 0, "Sending Boot file...  480/960 bytes  50 %"},
           {Step::kShow, 1.6, 0, "Sending Boot file...  480/960 bytes  50 %  480 B/s  0:01 left"},
           {Step::kSent, 0, 480},
           {Step::kStatus, 2.6, kStatusResync,
            "Sending Boot file...  960/960 bytes  100 %  480 B/s  took 0:02"},
           {Step::kStatus, 2.7, kStatusLoader, "Syncronizing again..."},
           {Step::kSent, 0, 350},
           {Step::kCountdown, 0, kStartLoaderCountdown},
           {Step::kStatus, 3.7, kStatusStartLoader,
            "Sending Loader file...  700/700 bytes  100 %  700 B/s  took 0:01"},
           {Step::kShow, 4.2, 0, "Starting Loader...  waiting for the drive, 0:02 left"},
           {Step::kCountdown, 0, kClearOffsetsCountdown},
           {Step::kStatus, 4.3, kStatusClearOffsets, "Starting Loader..."},
           {Step::kCountdown, 0, kEraseCountdown},
           {Step::kStatus, 4.4, kStatusErase, "Clearing FLASH offsets..."},
           {Step::kShow, 7.4, 0, "Erasing FLASH...  waiting for the drive, 0:47 left"},
           {Step::kShow, 60.0, 0, "Erasing FLASH...  waiting for the drive, 0:00 left"},
           {Step::kCountdown, 0, kApplicationCountdown},
           {Step::kStatus, 16.4, kStatusApplication, "Erasing FLASH...  took 0:12"},
           {Step::kSent, 0, 3658},
           {Step::kShow, 18.4, 0,
            "Sending Application file...  3658/3658 bytes  100 %  1829 B/s  0:00 left"},
           {Step::kStatus, 18.4, kStatusCheck,
            "Sending Application file...  3658/3658 bytes  100 %  1829 B/s  took 0:02"},
           {Step::kStatus, 18.5, kStatusDone, "Checking FLASH..."},
           {Step::kShow, 19.0, 0, ""},
       });
}

TEST(ProgressLineTest, AFailureLeavesThePhaseWhereItStopped) {
  const TransferSizes sizes{960, 700, 3658};
  Play(sizes,
       {
           {Step::kStatus, 0, kStatusApplication},
           {Step::kSent, 0, 1000},
           {Step::kStatus, 8, kStatusTimeout, "Sending Application file...  1000/3658 bytes  27 %"},
           {Step::kShow, 9, 0, ""},
       });
  Play(sizes, {
                  {Step::kStatus, 0, kStatusErase},
                  {Step::kStatus, 50, kStatusEraseFailed, "Erasing FLASH..."},
              });
  Play(sizes, {
                  {Step::kStatus, 0, kStatusLoader},
                  {Step::kStatus, 0.2, kStatusAborted, "Sending Loader file...  0/700 bytes  0 %"},
                  // A second final report finds nothing left to end.
                  {Step::kStatus, 0.3, kStatusSerialError, ""},
              });
}

TEST(ProgressLineTest, CodesWithoutTextAndEmptyFiles) {
  Play({960, 0, 3658}, {
                           // Nothing runs yet; a code without text changes nothing.
                           {Step::kShow, 0, 0, ""},
                           {Step::kStatus, 0, kStatusLoader, ""},
                           {Step::kStatus, 0.1, 1, ""},
                           // A loader without data records is sent at once.
                           {Step::kShow, 1.5, 0, "Sending Loader file...  0/0 bytes  100 %"},
                           {Step::kStatus, 1.5, kStatusStartLoader,
                            "Sending Loader file...  0/0 bytes  100 %  took 0:02"},
                       });
}

}  // namespace
}  // namespace kld58
