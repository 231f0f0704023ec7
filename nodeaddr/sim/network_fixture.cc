#include "nodeaddr/sim/network_fixture.h"

namespace nodeaddr::testnet {

void NetworkFixture::SetUpTestSuite() {
  base::Result entered = EnterPrivateNetwork();
  why_ = entered.what;
  if (!entered) return;
  first_ = new DeviceNetwork("na0", 0);
  second_ = new DeviceNetwork("na1", 1);
}

void NetworkFixture::TearDownTestSuite() {
  delete first_;
  delete second_;
  first_ = second_ = nullptr;
}

void NetworkFixture::SetUp() {
  if (!first_) GTEST_SKIP() << "SKIPPED, no network namespace: " << why_;
  ASSERT_TRUE(first_->ok()) << first_->error();
  ASSERT_TRUE(second_->ok()) << second_->error();
}

std::unique_ptr<testkit::InteractiveProcess> NetworkFixture::Simulator(const DeviceNetwork& net,
                                                            std::vector<std::string> args) {
  std::string local = net.LocalAddress();
  std::string first_device = local.substr(0, local.size() - 1) + "100";
  // The defaults go before the test's own options, which win.
  std::vector<std::string> argv{NODEADDR_SIM, args.at(0),   "--interface", "dev0",
                                "--ip",       first_device, "--gateway",   local};
  argv.insert(argv.end(), args.begin() + 1, args.end());
  auto sim = std::make_unique<testkit::InteractiveProcess>(net.Inside(argv));
  EXPECT_TRUE(sim->WaitForLine("ready", std::chrono::seconds(10))) << sim->err();
  return sim;
}

}  // namespace nodeaddr::testnet
