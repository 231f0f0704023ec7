// nodeaddr-sim FAMILY [options]: simulated devices of one family answering
// on one adapter until ended (SIGTERM or SIGINT). Prints "ready" once its
// port is bound, so a test knows when to send, and a line per request.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "nodeaddr/sim/simulator.h"
#include "nodeaddr/udp_socket.h"
#include "base/command_line.h"
#include "base/number_text.h"

namespace nodeaddr {
namespace {

using base::ParseInt32;

constexpr const char* kUsage =
    "usage: nodeaddr-sim k40|ctl500|pwx|qte --interface NAME [--reply unicast|broadcast]\n"
    "         [--node N] [--count N] [--mac MAC] [--ip ADDR] [--netmask ADDR]\n"
    "         [--gateway ADDR] [--dhcp] [--bootp] [--refuse] [--delay MS] [--port N]\n";

int Usage(const std::string& message) {
  std::cerr << "nodeaddr-sim: " << message << "\n" << kUsage;
  return 2;
}

int RunSimulator(int argc, char** argv) {
  if (base::AsksForHelp(std::vector<std::string>(argv + std::min(argc, 1), argv + argc))) {
    std::cout << kUsage;
    return 0;
  }
  if (argc < 2 || !FamilyByName(argv[1])) return Usage("no family");
  SimulatorOptions options;
  options.family = *FamilyByName(argv[1]);
  std::string adapter;
  bool broadcast_replies = false;
  int delay_ms = 0;
  int port = InfoOf(options.family).device_port;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value = i + 1 < argc ? argv[i + 1] : "";
    auto number = [&](int min, int max, int* out) {
      std::optional<int32_t> n = ParseInt32(value);
      if (!n || *n < min || *n > max) return false;
      *out = *n;
      ++i;
      return true;
    };
    auto address = [&](std::uint32_t* out) {
      std::optional<std::uint32_t> a = ParseAddressValue(value);
      if (a) *out = *a, ++i;
      return a.has_value();
    };
    bool ok = true;
    if (arg == "--interface") {
      adapter = value, ++i;
    } else if (arg == "--reply") {
      ok = value == "unicast" || value == "broadcast";
      broadcast_replies = value == "broadcast", ++i;
    } else if (arg == "--node") {
      ok = number(0, 255, &options.first_node);
    } else if (arg == "--count") {
      ok = number(0, 10000, &options.count);
    } else if (arg == "--delay") {
      ok = number(0, 600000, &delay_ms);
    } else if (arg == "--port") {
      ok = number(1, 65535, &port);
    } else if (arg == "--mac") {
      std::optional<Mac> mac = ParseMac(value);
      ok = mac.has_value();
      if (ok) options.first_mac = *mac, ++i;
    } else if (arg == "--ip") {
      ok = address(&options.first_ip);
    } else if (arg == "--netmask") {
      ok = address(&options.netmask);
    } else if (arg == "--gateway") {
      ok = address(&options.gateway);
    } else if (arg == "--dhcp") {
      options.dhcp = true;
    } else if (arg == "--bootp") {
      options.bootp = true;
    } else if (arg == "--refuse") {
      options.refuse = true;
    } else {
      ok = false;
    }
    if (!ok) return Usage("bad argument " + arg + (value.empty() ? "" : " " + value));
  }
  if (adapter.empty()) return Usage("--interface is required");

  std::vector<Adapter> adapters = EnumerateAdapters();
  auto own = std::find_if(adapters.begin(), adapters.end(),
                          [&](const Adapter& a) { return a.name == adapter; });
  if (own == adapters.end()) return Usage("no network adapter named '" + adapter + "'");
  std::string error;
  std::unique_ptr<UdpSocket> socket =
      UdpSocket::Open(*own, static_cast<std::uint16_t>(port), &error);
  if (!socket) {
    std::cerr << "nodeaddr-sim: " << error << "\n";
    return 1;
  }
  Simulator simulator(options);
  std::cout << "ready" << std::endl;
  for (;;) {
    if (!socket->Wait(1000)) continue;
    UdpSocket::Peer from;
    while (std::optional<Bytes> request = socket->Receive(&from)) {
      std::vector<Bytes> answers = simulator.Answer(*request);
      // Tests wait for this line to act while a request is under way.
      std::cout << "request" << std::endl;
      if (!answers.empty() && delay_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      }
      for (const Bytes& answer : answers) {
        std::uint32_t to = broadcast_replies ? 0xFFFFFFFF : from.address;
        if (!socket->Send(answer, to, from.port, &error)) std::cerr << error << "\n";
      }
    }
  }
}

}  // namespace
}  // namespace nodeaddr

int main(int argc, char** argv) { return nodeaddr::RunSimulator(argc, argv); }
