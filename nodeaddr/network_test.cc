// The tool and the simulators end to end, through veth pairs into device
// namespaces that the test makes inside a network namespace of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "nodeaddr/mac_list_datagrams.h"
#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/messages.h"
#include "nodeaddr/request_channel.h"
#include "nodeaddr/sim/network_fixture.h"
#include "testing/programs.h"

namespace nodeaddr {
namespace {

using base::Process;
using base::ProcessResult;
using testkit::Lines;
using testkit::RunProgram;
using testnet::DeviceNetwork;

// The tool under test: the one built beside this test, or the one
// NODEADDR_TOOL_UNDER_TEST names (scripts/test-windows-io.sh runs the Windows
// build's tool under Wine through it).
std::string ToolUnderTest() {
  const char* other = std::getenv("NODEADDR_TOOL_UNDER_TEST");
  return other && *other ? other : NODEADDR_TOOL;
}
bool ToolIsOurs() { return ToolUnderTest() == NODEADDR_TOOL; }

// A Windows program ends its lines with CR LF; the texts are the same.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

ProcessResult RunTool(std::vector<std::string> argv) {
  ProcessResult r = RunProgram(argv);
  r.out = WithoutCarriageReturns(r.out);
  r.err = WithoutCarriageReturns(r.err);
  return r;
}

class NetworkTest : public testnet::NetworkFixture {
 protected:
  static ProcessResult Tool(std::vector<std::string> args) {
    args.insert(args.begin(), ToolUnderTest());
    return RunTool(args);
  }
};

// Help and wrong calls need no network: usage on standard output with exit
// 0 for help, the wrong part named on standard error with exit 2 otherwise.
TEST(NodeaddrPrograms, HelpAndWrongCalls) {
  const struct {
    std::vector<std::string> argv;
    int exit_code;
    std::string out_start, err_start;
  } cases[] = {
      {{ToolUnderTest(), "--help"}, 0, "usage: nodeaddr ", ""},
      {{ToolUnderTest(), "k40", "-h"}, 0, "usage: nodeaddr ", ""},
      {{ToolUnderTest(), "--bogus"}, 2, "", "nodeaddr: unknown option --bogus\n"},
      {{NODEADDR_SIM, "--help"}, 0, "usage: nodeaddr-sim ", ""},
      {{NODEADDR_SIM, "k40", "-h"}, 0, "usage: nodeaddr-sim ", ""},
      {{NODEADDR_SIM, "k40", "--bogus"}, 2, "", "nodeaddr-sim: bad argument --bogus\n"},
  };
  for (const auto& c : cases) {
    base::ProcessOptions options;
    options.time_limit = std::chrono::seconds(60);
    ProcessResult r = base::RunProcess(c.argv, options);
    r.out = WithoutCarriageReturns(r.out);
    r.err = WithoutCarriageReturns(r.err);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.argv[0] << " " << c.argv[1];
    EXPECT_TRUE(r.out.starts_with(c.out_start)) << r.out;
    EXPECT_TRUE(r.err.starts_with(c.err_start)) << r.err;
  }
}

TEST_F(NetworkTest, InterfacesAreListedByName) {
  ProcessResult r = Tool({"interfaces"});
  EXPECT_EQ(r.exit_code, 0);
  // An exact match works because the test process has its own network namespace: the machine's
  // real adapters would otherwise add lines here.
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"lo\t127.0.0.1", "na0\t10.77.0.1", "na1\t10.77.1.1"}));
}

TEST_F(NetworkTest, ListHearsUnicastAndBroadcastReplies) {
  struct Case {
    const char* family;
    const char* reply;
    const char* first_line;
  };
  // The column order depends on the family: k40 and qte lines start with the MAC and end with the
  // address mode, ctl500 lines start with the node number and end with the MAC.
  const Case cases[] = {
      {"k40", "unicast", "00:11:22:33:44:01\t10.77.0.100\t255.255.255.0\t10.77.0.1\tstatic"},
      {"k40", "broadcast", "00:11:22:33:44:01\t10.77.0.100\t255.255.255.0\t10.77.0.1\tstatic"},
      {"qte", "broadcast", "00:11:22:33:44:01\t10.77.0.100\t255.255.255.0\t10.77.0.1\tstatic"},
      {"ctl500", "unicast", "1\t10.77.0.100\t255.255.255.0\t10.77.0.1\t00:11:22:33:44:01"},
      {"ctl500", "broadcast", "1\t10.77.0.100\t255.255.255.0\t10.77.0.1\t00:11:22:33:44:01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + c.reply);
    // The handle lives for one pass of the loop, so each case gets a simulator of its own family
    // and reply mode.
    auto sim = Simulator(*first_, {c.family, "--reply", c.reply, "--count", "2"});
    ProcessResult r = Tool({"--interface", "na0", "--timeout", "500", c.family, "list"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Stops the test on a wrong count, since indexing an empty vector below would be undefined.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], c.first_line);
  }
}

TEST_F(NetworkTest, OnlyTheChosenAdapterIsHeard) {
  auto a = Simulator(*first_, {"k40", "--count", "2", "--reply", "broadcast"});
  // The different MAC and the default count of one tell this simulator's answers from the two
  // devices behind na0, so a reply heard on the wrong adapter shows both in the line count and in
  // the text.
  auto b = Simulator(*second_, {"k40", "--mac", "02:00:00:00:00:01", "--reply", "broadcast"});
  ProcessResult on_first = Tool({"--interface", "na0", "--timeout", "500", "k40", "list"});
  EXPECT_EQ(Lines(on_first.out).size(), 2u) << on_first.out;
  EXPECT_EQ(on_first.out.find("02:00:00"), std::string::npos);
  ProcessResult on_second = Tool({"--interface", "na1", "--timeout", "500", "k40", "list"});
  ASSERT_EQ(Lines(on_second.out).size(), 1u) << on_second.out;
  // Seventeen characters are one printed MAC: six bytes of two digits plus five colons.
  EXPECT_EQ(on_second.out.substr(0, 17), "02:00:00:00:00:01");
}

TEST_F(NetworkTest, NoDeviceTimesOut) {
  for (const char* family : {"k40", "qte", "ctl500"}) {
    ProcessResult r = Tool({"--interface", "na0", "--timeout", "300", family, "list"});
    EXPECT_EQ(r.exit_code, 1) << family;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Message(kTimeoutError) + "\n");
  }
  // pwx asks one node rather than collecting a list, so silence gives a different message, though
  // the exit code is 1 here too.
  ProcessResult pwx = Tool({"--interface", "na0", "--timeout", "300", "pwx", "get", "5"});
  EXPECT_EQ(pwx.exit_code, 1);
  EXPECT_EQ(pwx.err, Message(kDeviceDidNotReply) + "\n");
}

TEST_F(NetworkTest, K40AndQteChanges) {
  auto sim = Simulator(*first_, {"qte", "--count", "2", "--dhcp"});
  ProcessResult set = Tool({"--interface", "na0", "--timeout", "500", "qte", "set",
                            "00:11:22:33:44:02", "10.77.0.50", "255.255.255.0", "--bootp"});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(set.err, Message(kConfigurationChanged) + "\n");
  ProcessResult list = Tool({"--interface", "na0", "--timeout", "500", "qte", "list"});
  EXPECT_EQ(Lines(list.out),
            (std::vector<std::string>{
                "00:11:22:33:44:01\t10.77.0.100\t255.255.255.0\t10.77.0.1\tdhcp",
                "00:11:22:33:44:02\t10.77.0.50\t255.255.255.0\t10.77.0.50\tbootp"}));

  // The octet 300 is above 255, so this is a mistake in the arguments and exits with 2. The
  // request below is well formed but names a MAC that neither simulated device has (they end in 01
  // and 02), and exits with 1.
  ProcessResult bad_ip = Tool({"--interface", "na0", "--timeout", "500", "qte", "set",
                               "00:11:22:33:44:02", "10.77.0.300", "255.255.255.0"});
  EXPECT_EQ(bad_ip.exit_code, 2);
  EXPECT_EQ(bad_ip.err, Message(kIpSyntaxError) + "\n");
  ProcessResult unknown = Tool({"--interface", "na0", "--timeout", "300", "qte", "set",
                                "00:11:22:33:44:09", "10.77.0.5", "255.255.255.0"});
  EXPECT_EQ(unknown.exit_code, 1);

  // Runs behind na1 because the first simulator still answers behind na0. Using k40 here and qte
  // above covers a change request in both families.
  auto refusing = Simulator(*second_, {"k40", "--refuse"});
  ProcessResult refused = Tool({"--interface", "na1", "--timeout", "500", "k40", "set",
                                "00:11:22:33:44:01", "10.77.1.7", "255.255.255.0", "--dhcp"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, Message(kErrorChanging) + "\n");
}

// A change keeps the DHCP and BOOTP settings the device reported unless the
// command line names others; every combination can be asked for.
TEST_F(NetworkTest, ChangesKeepOrSetTheAddressOptions) {
  const struct {
    const char* family;
    std::vector<std::string> reported, options;
    const char* listed;
  } cases[] = {
      {"qte", {"--dhcp"}, {}, "dhcp"},
      {"qte", {"--dhcp", "--bootp"}, {}, "dhcp+bootp"},
      {"qte", {"--bootp"}, {}, "bootp"},
      {"qte", {}, {"--dhcp", "--bootp"}, "dhcp+bootp"},
      {"qte", {"--dhcp", "--bootp"}, {"--static"}, "static"},
      {"qte", {"--dhcp"}, {"--bootp"}, "bootp"},
      {"qte", {"--bootp"}, {"--dhcp"}, "dhcp"},
      {"k40", {"--dhcp"}, {}, "dhcp"},
      {"k40", {}, {"--dhcp"}, "dhcp"},
      {"k40", {"--dhcp"}, {"--static"}, "static"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + testing::PrintToString(c.reported) + " " +
                 testing::PrintToString(c.options));
    std::vector<std::string> sim_args{c.family};
    sim_args.insert(sim_args.end(), c.reported.begin(), c.reported.end());
    auto sim = Simulator(*first_, sim_args);
    std::vector<std::string> set{"--interface",  "na0", "--timeout",         "500",
                                 c.family,       "set", "00:11:22:33:44:01", "10.77.0.50",
                                 "255.255.255.0"};
    set.insert(set.end(), c.options.begin(), c.options.end());
    ProcessResult changed = Tool(set);
    EXPECT_EQ(changed.exit_code, 0) << changed.err;
    ProcessResult list = Tool({"--interface", "na0", "--timeout", "500", c.family, "list"});
    EXPECT_EQ(Lines(list.out),
              std::vector<std::string>{std::string("00:11:22:33:44:01\t10.77.0.50\t255.255.255.0\t"
                                                   "10.77.0.50\t") +
                                       c.listed});
  }
  for (std::vector<std::string> wrong : {std::vector<std::string>{"--static", "--dhcp"},
                                         std::vector<std::string>{"--static", "--bootp"}}) {
    std::vector<std::string> set{"--interface",       "na0",        "qte",          "set",
                                 "00:11:22:33:44:01", "10.77.0.50", "255.255.255.0"};
    set.insert(set.end(), wrong.begin(), wrong.end());
    ProcessResult r = Tool(set);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.starts_with("nodeaddr: --static excludes --dhcp and --bootp\n")) << r.err;
  }
}

TEST_F(NetworkTest, Ctl500Changes) {
  // Nodes count up from 20, so the two devices are 20 and 21; changing 21 must leave 20 as it was
  // in the list below.
  auto sim = Simulator(*first_, {"ctl500", "--node", "20", "--count", "2"});
  ProcessResult set = Tool({"--interface", "na0", "--timeout", "500", "ctl500", "set", "21",
                            "10.77.0.60", "255.255.255.0", "10.77.0.1"});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(set.err, "Node 21 CFG OK\n");
  ProcessResult list = Tool({"--interface", "na0", "--timeout", "500", "ctl500", "list"});
  EXPECT_EQ(Lines(list.out), (std::vector<std::string>{
                                 "20\t10.77.0.100\t255.255.255.0\t10.77.0.1\t00:11:22:33:44:01",
                                 "21\t10.77.0.60\t255.255.255.0\t10.77.0.1\t00:11:22:33:44:02"}));

  auto refusing = Simulator(*second_, {"ctl500", "--refuse"});
  ProcessResult refused = Tool({"--interface", "na1", "--timeout", "500", "ctl500", "set", "1",
                                "10.77.1.60", "255.255.255.0"});
  EXPECT_EQ(refused.exit_code, 1);
  // The device's refusal is passed on with its node number and makes the tool exit with 1, unlike
  // the OK text above, which goes to stderr as well but exits with 0.
  EXPECT_EQ(refused.err, "Node 1 ERROR\n");
}

// Two devices answering as one node number: neither is changed, whether
// their answers come together or apart, and the command says why.
TEST_F(NetworkTest, Ctl500SetChangesNoSharedNodeNumber) {
  for (const char* spacing : {"0", "200"}) {
    SCOPED_TRACE(std::string("answers apart by ") + spacing + " ms");
    auto sim = Simulator(
        *first_, {"ctl500", "--node", "4", "--count", "2", "--shared-node", "--spacing", spacing});
    ProcessResult set = Tool({"--interface", "na0", "--timeout", "600", "ctl500", "set", "4",
                              "10.77.0.60", "255.255.255.0", "10.77.0.1"});
    EXPECT_EQ(set.exit_code, 1);
    EXPECT_TRUE(set.err.starts_with(Message(kMultipleNode, 4) + "\n")) << set.err;
    EXPECT_NE(set.err.find("nothing was changed"), std::string::npos) << set.err;
    EXPECT_EQ(set.err.find("CFG OK"), std::string::npos) << set.err;
    // The read was the only request the devices saw.
    EXPECT_EQ(sim->out_lines(), (std::vector<std::string>{"ready", "request"}));
  }
}

// Other nodes answering after the target, also while the change is under
// way, do not end the wait for the target's confirmation.
TEST_F(NetworkTest, Ctl500SetWaitsForTheTargetsConfirmation) {
  const struct {
    const char* spacing;
    const char* timeout;
  } cases[] = {
      {"100", "600"},  // the others answer within the read window
      {"400", "600"},  // the last one answers while the change waits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("spacing ") + c.spacing);
    auto sim =
        Simulator(*first_, {"ctl500", "--node", "20", "--count", "3", "--spacing", c.spacing});
    ProcessResult set = Tool({"--interface", "na0", "--timeout", c.timeout, "ctl500", "set", "20",
                              "10.77.0.60", "255.255.255.0", "10.77.0.1"});
    EXPECT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(set.err, "Node 20 CFG OK\n");
  }
}

TEST_F(NetworkTest, PwxGetAndSet) {
  auto sim = Simulator(*first_, {"pwx", "--node", "5", "--reply", "broadcast"});
  ProcessResult get = Tool({"--interface", "na0", "--timeout", "500", "pwx", "get", "5"});
  EXPECT_EQ(get.exit_code, 0) << get.err;
  // The answer datagram carries no node number, so the leading 5 can't have been read from it; it
  // repeats the node that was asked for.
  EXPECT_EQ(get.out, "5\t10.77.0.100\t255.255.255.0\t10.77.0.1\t00:11:22:33:44:01\t17\n");
  EXPECT_EQ(get.err, Message(kConfigurationRead) + "\n");

  ProcessResult set = Tool({"--interface", "na0", "--timeout", "500", "pwx", "set", "5",
                            "10.77.0.9", "255.255.255.0", "10.77.0.254"});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  // Reads the device again to prove that the set request took effect, not just that it was
  // acknowledged. The last two columns must survive the change.
  EXPECT_EQ(Tool({"--interface", "na0", "pwx", "get", "5"}).out,
            "5\t10.77.0.9\t255.255.255.0\t10.77.0.254\t00:11:22:33:44:01\t17\n");

  struct Bad {
    std::vector<std::string> args;
    int message;
  };
  // Nodes 0 and 100 lie just outside the range 1 to 99. The third row passes the gateway as an
  // empty argument, which counts as a syntax error rather than as a gateway left out.
  const Bad bad[] = {
      {{"pwx", "get", "0"}, kInvalidNodeNumber},
      {{"pwx", "get", "100"}, kInvalidNodeNumber},
      {{"pwx", "set", "5", "10.77.0.9", "255.255.255.0", ""}, kGatewaySyntaxError},
  };
  for (const Bad& b : bad) {
    std::vector<std::string> args{"--interface", "na0"};
    args.insert(args.end(), b.args.begin(), b.args.end());
    ProcessResult r = Tool(args);
    // Code 2 separates rejected arguments from a failed request, which gives 1. Node 5 is still
    // being simulated, so silence from the device can't be what fails the third row.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, Message(b.message) + "\n");
  }
}

// Every check of a command's own words comes before its first datagram: the
// wrong part is named at once, with no device needed, and the simulators
// behind both adapters never see a request.
TEST_F(NetworkTest, OwnInputIsCheckedBeforeAnythingIsSent) {
  auto k40 = Simulator(*first_, {"k40"});
  auto ctl500 = Simulator(*second_, {"ctl500"});
  const std::string kMac = "00:11:22:33:44:01";
  const struct {
    std::vector<std::string> args;
    std::string err_start;
  } cases[] = {
      {{"k40", "set", "00:11:22:33:44", "10.77.0.5", "255.255.255.0"},
       "nodeaddr: '00:11:22:33:44' is no MAC address"},
      {{"k40", "set", kMac, "10.77.0.300", "255.255.255.0"}, Message(kIpSyntaxError) + "\n"},
      {{"qte", "set", kMac, "10.77.0.5", "255.0.255.0"}, Message(kNetmaskSyntaxError) + "\n"},
      {{"qte", "set", kMac, "10.77.0.5", "255.255.255.0", "10.77.1.1"},
       Message(kGatewaySyntaxError) + "\n"},
      {{"--interface", "na1", "ctl500", "set", "1", "10.77.1.5", "255.255.255.0", "10.77.1.x"},
       Message(kGatewaySyntaxError) + "\n"},
      {{"--interface", "na1", "ctl500", "set", "1", "10.77.1.5", "255.255.0"},
       Message(kNetmaskSyntaxError) + "\n"},
      {{"--interface", "na1", "ctl500", "set", "256", "10.77.1.5", "255.255.255.0"},
       "nodeaddr: '256' is no node number"},
      {{"pwx", "get", "-1"}, Message(kInvalidNodeNumber) + "\n"},
      {{"pwx", "set", "-1", "10.77.0.5", "255.255.255.0", "10.77.0.1"},
       Message(kInvalidNodeNumber) + "\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--interface", "na0", "--timeout", "300"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = Tool(args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.starts_with(c.err_start)) << r.err;
  }
  EXPECT_EQ(k40->out_lines(), std::vector<std::string>{"ready"});
  EXPECT_EQ(ctl500->out_lines(), std::vector<std::string>{"ready"});
}

// Without --interface the command uses the first adapter that is up, not a
// loopback, with an IPv4 address: here na0, although "lo" comes first by name.
TEST_F(NetworkTest, DefaultAdapterIsTheFirstThatCanReachDevices) {
  auto sim = Simulator(*first_, {"k40", "--reply", "broadcast"});
  ProcessResult r = Tool({"--timeout", "500", "k40", "list"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
}

TEST_F(NetworkTest, TwoHundredDevicesAnsweringAtOnceAreAllListed) {
  auto sim = Simulator(*first_, {"k40", "--count", "200"});
  ProcessResult r = Tool({"--interface", "na0", "--timeout", "1000", "k40", "list"});
  EXPECT_EQ(r.exit_code, 0);
  // An exact count: one reply lost or listed twice in the burst fails the test.
  EXPECT_EQ(Lines(r.out).size(), 200u);
}

TEST_F(NetworkTest, FloodIsBounded) {
  auto sim = Simulator(*first_, {"k40", "--count", "10000"});
  ProcessResult r = Tool({"--interface", "na0", "--timeout", "1500", "k40", "list"});
  EXPECT_EQ(r.exit_code, 0);
  // The upper limit alone would also hold for an empty list, so the lower one demands that at
  // least 200 devices still get through the flood.
  EXPECT_LE(Lines(r.out).size(), kMaxListedDevices);
  EXPECT_GE(Lines(r.out).size(), 200u);
}

TEST_F(NetworkTest, PortInUseIsReported) {
  SocketOpening holder = UdpSocket::Open({"na0", 0x0A4D0001}, 502);
  ASSERT_TRUE(holder.socket) << holder.error.text;
  ProcessResult r = Tool({"--interface", "na0", "--timeout", "300", "pwx", "get", "5"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot bind UDP port 502 on na0: Address already in use"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(Message(kDeviceDidNotReply)), std::string::npos);
}

TEST_F(NetworkTest, WithoutPrivileges) {
  // Wine refuses to run for a user who does not own its prefix, and Windows
  // asks for no privilege to bind a low port.
  if (!ToolIsOurs()) GTEST_SKIP() << "runs only for the tool built beside the test";
  auto sim = Simulator(*first_, {"k40", "--reply", "broadcast"});
  std::vector<std::string> nobody{
      "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--inh-caps=-all",
      NODEADDR_TOOL,      "--interface",   "na0",           "--timeout",      "500"};
  std::vector<std::string> pwx = nobody, k40 = nobody;
  pwx.insert(pwx.end(), {"pwx", "get", "5"});
  k40.insert(k40.end(), {"k40", "list"});
  ProcessResult denied = RunProgram(pwx);
  EXPECT_EQ(denied.exit_code, 1);
  EXPECT_NE(denied.err.find("needs CAP_NET_BIND_SERVICE or running as root"), std::string::npos)
      << denied.err;
  // Newer kernels let anybody tie a socket to a device; older ones do not,
  // and the socket then names the adapter per datagram (tested below).
  ProcessResult listed = RunProgram(k40);
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(Lines(listed.out).size(), 1u);
}

TEST_F(NetworkTest, AdapterDisappearingDuringARequest) {
  DeviceNetwork third("na2", 2);
  ASSERT_TRUE(third.ok()) << third.error();
  auto sim = Simulator(third, {"k40", "--delay", "600"});
  Process tool({ToolUnderTest(), "--interface", "na2", "--timeout", "1500", "k40", "list"});
  ASSERT_TRUE(sim->WaitForLine("request", std::chrono::seconds(10))) << tool.err();
  ASSERT_EQ(RunProgram({testnet::kIpProgram, "link", "del", "na2"}).exit_code, 0);
  EXPECT_EQ(tool.Wait(std::chrono::seconds(10)).exit_code, 1);
  EXPECT_EQ(WithoutCarriageReturns(tool.err()), Message(kTimeoutError) + "\n");
}

// Where the system refuses to tie a socket to its device, every datagram
// names the adapter instead: the broadcast still leaves only on the chosen
// adapter, and what arrives on another one is dropped.
TEST_F(NetworkTest, PerDatagramAdapterSendsAndHearsOnlyThere) {
  constexpr std::uint16_t kPort = 6000;
  auto other = Simulator(*first_, {"k40", "--mac", "02:00:00:00:00:0a"});
  auto chosen = Simulator(*second_, {"k40", "--mac", "02:00:00:00:00:0b"});
  SocketOpening opened = UdpSocket::Open({"na1", 0x0A4D0101}, kPort, AdapterBinding::kPerDatagram);
  ASSERT_TRUE(opened.socket) << opened.error.text;
  std::unique_ptr<UdpSocket> socket = std::move(opened.socket);
  ASSERT_FALSE(socket->bound_to_device());

  // Something behind the other adapter broadcasts to the socket's port; the
  // datagram waits in the socket before any answer can come.
  ProcessResult foreign =
      RunProgram(first_->Inside({NODEADDR_TOOL, "--interface", "dev0", "--port",
                                 std::to_string(kPort), "--timeout", "100", "k40", "list"}));
  EXPECT_EQ(foreign.exit_code, 1) << foreign.err;

  SocketError sent = socket->Send(BuildReadRequest(kK40Codec), 0xFFFFFFFF, 502);
  ASSERT_FALSE(sent) << sent.text;
  std::vector<std::string> heard;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    if (!socket->Wait(20)) continue;
    while (std::optional<Bytes> datagram = socket->Receive()) {
      std::optional<MacRecord> record = ParseReadReply(kK40Codec, *datagram);
      heard.push_back(record ? FormatMac(record->mac, ':') : "foreign datagram");
    }
  }
  EXPECT_EQ(heard, std::vector<std::string>{"02:00:00:00:00:0B"});
  EXPECT_EQ(chosen->out_lines(), (std::vector<std::string>{"ready", "request"}));
  EXPECT_EQ(other->out_lines(), std::vector<std::string>{"ready"});
}

// A fake reply timer for driving a channel by hand.
class ManualTimer : public ReplyTimer {
 public:
  // Ignores the interval, and the test doesn't call Expire() either, so no time-out can end a
  // request while the answers are awaited.
  void Start(int) override { running = true; }
  void Stop() override { running = false; }
  bool running = false;
};

TEST_F(NetworkTest, LateAnswersToAnEarlierRequestAreNeverSeen) {
  auto sim = Simulator(*first_, {"k40", "--count", "3", "--delay", "300"});
  MacListSession session(Family::kK40);
  ManualTimer timer;
  RequestChannel channel(session, timer);
  channel.Apply(session.Open({{"na0", 0x0A4D0001}}));
  // Its answers come 300 ms after it saw the request.
  ASSERT_TRUE(sim->WaitForLine("request", std::chrono::seconds(10)));
  channel.Apply(session.Refresh());  // the first request's answers now have no socket
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < end) {
    // The socket is looked up again on each pass because handling a datagram may close or replace
    // it in the channel.
    if (channel.socket() && channel.socket()->Wait(20)) channel.ReadDatagrams();
  }
  // The 1500 ms loop outlasts the 300 ms delay of both requests, so answers to the first have had
  // time to arrive and must not appear beside the three devices.
  EXPECT_EQ(session.records().size(), 3u);
}

}  // namespace
}  // namespace nodeaddr
