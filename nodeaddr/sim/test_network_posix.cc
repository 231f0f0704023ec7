#include "nodeaddr/sim/test_network_posix.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testing/programs.h"

namespace nodeaddr::testnet {

namespace {

base::ProcessResult Ip(std::vector<std::string> args) {
  args.insert(args.begin(), kIpProgram);
  return testkit::RunProgram(args);
}

}  // namespace

base::Result EnterPrivateNetwork() {
  static const base::Result entered = [] {
    base::Result result;
    if (unshare(CLONE_NEWNET) != 0) {
      result.Fail({}, std::string("cannot create a network namespace (") + std::strerror(errno) +
                          "): the network tests need root");
      return result;
    }
    Ip({"link", "set", "lo", "up"});
    result.ok = true;
    return result;
  }();
  return entered;
}

DeviceNetwork::DeviceNetwork(const std::string& local_name, int subnet)
    : local_name_(local_name),
      namespace_("nodeaddr-test-" + std::to_string(getpid()) + "-" + local_name),
      subnet_(subnet) {
  std::string net = "10.77." + std::to_string(subnet) + ".";
  Step({"netns", "add", namespace_}) &&
      Step({"link", "add", local_name_, "type", "veth", "peer", "name", "dev0", "netns",
            namespace_}) &&
      Step({"addr", "add", net + "1/24", "dev", local_name_}) &&
      Step({"link", "set", local_name_, "up"}) &&
      Step({"-n", namespace_, "addr", "add", net + "2/24", "dev", "dev0"}) &&
      Step({"-n", namespace_, "link", "set", "dev0", "up"}) &&
      Step({"-n", namespace_, "link", "set", "lo", "up"});
}

DeviceNetwork::~DeviceNetwork() { Ip({"netns", "del", namespace_}); }

bool DeviceNetwork::Step(const std::vector<std::string>& args) {
  base::ProcessResult result = Ip(args);
  if (result.exit_code != 0) {
    ok_ = false;
    error_ = "ip " + args[0] + " " + args[1] + ": " + result.err + result.error;
  }
  return ok_;
}

std::vector<std::string> DeviceNetwork::Inside(const std::vector<std::string>& argv) const {
  std::vector<std::string> full{kIpProgram, "netns", "exec", namespace_};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

std::string DeviceNetwork::LocalAddress() const {
  return "10.77." + std::to_string(subnet_) + ".1";
}

}  // namespace nodeaddr::testnet
