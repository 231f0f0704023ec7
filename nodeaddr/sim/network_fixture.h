#pragma once
// A GoogleTest fixture for the end-to-end tests: the test process in a
// network namespace of its own with two device networks, "na0"
// (10.77.0.1/24) and "na1" (10.77.1.1/24), and simulators started behind
// them. Without the right to make namespaces every test is skipped with a
// message that says why.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nodeaddr/sim/test_network_posix.h"
#include "testing/interactive_process.h"

namespace nodeaddr::testnet {

class NetworkFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // nodeaddr-sim with `args` (the family first) in `net`'s device namespace,
  // ready to answer; its devices count up from <net>.100 with gateway <net>.1
  // unless `args` say otherwise. It prints the line "request" for every
  // request it sees.
  static std::unique_ptr<testkit::InteractiveProcess> Simulator(const DeviceNetwork& net,
                                                     std::vector<std::string> args);

  static inline std::string why_;
  static inline DeviceNetwork* first_ = nullptr;
  static inline DeviceNetwork* second_ = nullptr;
};

}  // namespace nodeaddr::testnet
