#include "downloader/event_loop.h"

#include <gtest/gtest.h>

#include <thread>

#include "downloader/serial_port.h"
#include "downloader/sim/drive_line.h"

namespace kld58 {
namespace {

using namespace std::chrono_literals;

// The link's pacing rests on these: a wait must neither end before its
// deadline nor miss a wake-up that another thread signals.
TEST(EventLoopTest, DeadlinesAndWakeUps) {
  WakeUp wake;
  ASSERT_TRUE(wake.Open());
  Watch watches[2] = {{wake.handle(), true}, {kNoHandle, true}};

  const auto start = EventClock::now();
  EXPECT_EQ(WaitForEvents(watches, start + 20ms), WaitResult::kTimedOut);
  EXPECT_GE(EventClock::now() - start, 20ms);
  EXPECT_FALSE(watches[0].ready());
  EXPECT_FALSE(wake.Consume());

  std::thread signaller([&wake] {
    std::this_thread::sleep_for(10ms);
    wake.Signal();
    wake.Signal();  // merges with the first
  });
  EXPECT_EQ(WaitForEvents(watches, std::nullopt), WaitResult::kReady);
  signaller.join();
  EXPECT_TRUE(watches[0].readable);
  EXPECT_FALSE(watches[1].ready()) << "an unwatched entry reports nothing";
  EXPECT_TRUE(wake.Consume());
  EXPECT_FALSE(wake.Consume());

  // A deadline already past returns at once.
  EXPECT_EQ(WaitForEvents(watches, start), WaitResult::kTimedOut);
}

TEST(EventLoopTest, HangUpOfTheFarEndIsReported) {
  DriveLine line;
  const base::Result opened = line.OpenPseudoTerminal(0, false);
  ASSERT_TRUE(opened.ok) << opened.Message();
  SerialPort port;
  ASSERT_TRUE(port.Open(line.path(), 0).ok);
  Watch watches[1] = {port.WatchFor(true)};
  EXPECT_EQ(WaitForEvents(watches, EventClock::now() + 1s), WaitResult::kReady);
  EXPECT_TRUE(watches[0].writable);
  EXPECT_FALSE(watches[0].hung_up);

  line.HangUp();
  watches[0].write = false;
  EXPECT_EQ(WaitForEvents(watches, EventClock::now() + 1s), WaitResult::kReady);
  EXPECT_TRUE(watches[0].hung_up);
}

}  // namespace
}  // namespace kld58
