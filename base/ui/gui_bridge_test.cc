// The bridge between a worker thread and the GUI thread: calls run on the
// receiver's thread, in order; a waiting worker is released when its call has
// run or when the bridge closes.

#include "base/ui/gui_bridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "testing/qt_application.h"

namespace base {
namespace {

// The binary's widget tests need a QApplication; the bridge runs on it as well.
QCoreApplication& App() {
  testkit::EnsureQtApplication("outside_ui_test");
  return *QCoreApplication::instance();
}

// Processes events until `done` or two seconds have passed.
template <typename Done>
bool ProcessUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done();
}

class GuiBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  QObject receiver_;
};

TEST_F(GuiBridgeTest, CallsRunOnTheReceiversThreadInOrder) {
  GuiBridge bridge(&receiver_);
  std::vector<int> ran;  // touched on this thread only
  std::atomic<bool> all_on_gui{true};
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      auto call = [&, i] {
        if (QThread::currentThread() != receiver_.thread()) all_on_gui = false;
        ran.push_back(i);
      };
      if (i % 2 == 0) {
        bridge.Post(call);
      } else {
        bridge.PostAndWait(call);
      }
    }
  });
  EXPECT_TRUE(ProcessUntil([&] { return ran.size() == 50; }));
  worker.join();
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(all_on_gui);
}

TEST_F(GuiBridgeTest, WaitingWorkerContinuesOnlyAfterItsCallRan) {
  GuiBridge bridge(&receiver_);
  std::atomic<bool> call_ran{false}, worker_past_wait{false}, ran_before_release{false};
  std::thread worker([&] {
    bridge.PostAndWait([&] { call_ran = true; });
    ran_before_release = call_ran.load();
    worker_past_wait = true;
  });
  // Without events processed the call cannot run, so the worker must wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(worker_past_wait);
  EXPECT_TRUE(ProcessUntil([&] { return worker_past_wait.load(); }));
  worker.join();
  EXPECT_TRUE(ran_before_release);
}

TEST_F(GuiBridgeTest, CloseReleasesTheWorkerAndDropsWhatIsQueued) {
  std::atomic<int> ran{0};
  {
    GuiBridge bridge(&receiver_);
    bridge.Post([&] { ++ran; });
    std::thread worker([&] { bridge.PostAndWait([&] { ++ran; }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bridge.Close();
    worker.join();  // would hang if Close left it waiting
    bridge.Post([&] { ++ran; });
  }
  // The queued calls outlive the bridge and must find it closed.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 0);
}

TEST_F(GuiBridgeTest, OnTheReceiversThreadAWaitingCallRunsAtOnce) {
  GuiBridge bridge(&receiver_);
  bool ran = false;
  bridge.PostAndWait([&] { ran = true; });
  EXPECT_TRUE(ran);
  bridge.Close();
  ran = false;
  bridge.PostAndWait([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace base
