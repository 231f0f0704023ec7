// nodeaddr-sim FAMILY [options]: simulated devices of one family answering
// on one adapter until ended (SIGTERM or SIGINT). Prints "ready" once its
// port is bound, so a test knows when to send, and a line per request.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "base/command_line.h"
#include "base/number_text.h"
#include "base/tool_command_line.h"
#include "nodeaddr/sim/simulator.h"
#include "nodeaddr/udp_socket.h"

namespace nodeaddr {
namespace {

using base::ParseInt32;

constexpr const char* kUsage =
    "usage: nodeaddr-sim k40|ctl500|pwx|qte --interface NAME [--reply unicast|broadcast]\n"
    "         [--node N] [--count N] [--mac MAC] [--ip ADDR] [--netmask ADDR]\n"
    "         [--gateway ADDR] [--dhcp] [--bootp] [--refuse] [--delay MS] [--spacing MS]\n"
    "         [--shared-node] [--port N]\n";

int Usage(const std::string& message) {
  std::cerr << "nodeaddr-sim: " << message << "\n" << kUsage;
  return 2;
}

// Reads a value option's text into its setting; false when it does not fit.
using ValueReader = std::function<bool(const std::string&)>;

ValueReader Number(int min, int max, int* out) {
  return [=](const std::string& text) {
    std::optional<int32_t> n = ParseInt32(text);
    if (!n || *n < min || *n > max) return false;
    *out = *n;
    return true;
  };
}

ValueReader Address(std::uint32_t* out) {
  return [=](const std::string& text) {
    std::optional<std::uint32_t> a = ParseAddressValue(text);
    if (a) *out = *a;
    return a.has_value();
  };
}

int RunSimulator(int argc, char** argv) {
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (base::AsksForHelp(args)) {
    std::cout << kUsage;
    return 0;
  }
  if (args.empty() || !FamilyByName(args.front())) return Usage("no family");
  SimulatorOptions options;
  options.family = *FamilyByName(args.front());
  std::string adapter;
  bool broadcast_replies = false;
  int delay_ms = 0;
  int spacing_ms = 0;  // between two answers to one request
  int port = InfoOf(options.family).device_port;
  const std::pair<const char*, ValueReader> value_options[] = {
      {"--interface",
       [&](const std::string& text) {
         adapter = text;
         return true;
       }},
      {"--reply",
       [&](const std::string& text) {
         broadcast_replies = text == "broadcast";
         return text == "unicast" || text == "broadcast";
       }},
      {"--node", Number(0, 255, &options.first_node)},
      {"--count", Number(0, 10000, &options.count)},
      {"--delay", Number(0, 600000, &delay_ms)},
      {"--spacing", Number(0, 600000, &spacing_ms)},
      {"--port", Number(1, 65535, &port)},
      {"--mac",
       [&](const std::string& text) {
         std::optional<Mac> mac = ParseMac(text);
         if (mac) options.first_mac = *mac;
         return mac.has_value();
       }},
      {"--ip", Address(&options.first_ip)},
      {"--netmask", Address(&options.netmask)},
      {"--gateway", Address(&options.gateway)},
  };
  CLI::App app;
  std::string family;
  app.add_option("family", family);
  std::vector<std::pair<CLI::Option*, std::string>> given(std::size(value_options));
  for (std::size_t i = 0; i < std::size(value_options); ++i) {
    // The value is optional to CLI11 so that a missing one is reported like
    // a wrong one.
    given[i].first = app.add_option(value_options[i].first, given[i].second)
                         ->expected(0, 1)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  app.add_flag("--dhcp", options.dhcp);
  app.add_flag("--bootp", options.bootp);
  app.add_flag("--refuse", options.refuse);
  app.add_flag("--shared-node", options.shared_node);
  if (base::ToolArguments read = base::ParseToolArguments(app, args); !read) {
    std::vector<std::string> unknown = app.remaining();
    return Usage(unknown.empty() ? read.what : "bad argument " + unknown.front());
  }
  for (std::size_t i = 0; i < std::size(value_options); ++i) {
    const auto& [option, text] = given[i];
    if (option->count() && (text.empty() || !value_options[i].second(text))) {
      return Usage("bad argument " + option->get_name() + (text.empty() ? "" : " " + text));
    }
  }
  if (adapter.empty()) return Usage("--interface is required");

  std::vector<Adapter> adapters = EnumerateAdapters();
  auto own = std::find_if(adapters.begin(), adapters.end(),
                          [&](const Adapter& a) { return a.name == adapter; });
  if (own == adapters.end()) return Usage("no network adapter named '" + adapter + "'");
  SocketOpening opened = UdpSocket::Open(*own, static_cast<std::uint16_t>(port));
  if (!opened.socket) {
    std::cerr << "nodeaddr-sim: " << opened.error.text << "\n";
    return 1;
  }
  std::unique_ptr<UdpSocket> socket = std::move(opened.socket);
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
      for (std::size_t i = 0; i < answers.size(); ++i) {
        const Bytes& answer = answers[i];
        if (i > 0 && spacing_ms > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(spacing_ms));
        }
        std::uint32_t to = broadcast_replies ? 0xFFFFFFFF : from.address;
        if (SocketError error = socket->Send(answer, to, from.port)) {
          std::cerr << error.text << "\n";
        }
      }
    }
  }
}

}  // namespace
}  // namespace nodeaddr

int main(int argc, char** argv) { return nodeaddr::RunSimulator(argc, argv); }
