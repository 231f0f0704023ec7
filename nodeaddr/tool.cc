#include "nodeaddr/tool.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/messages.h"
#include "nodeaddr/pwx_session.h"
#include "nodeaddr/request_channel.h"
#include "base/command_line.h"
#include "base/number_text.h"

namespace nodeaddr {

using base::LeadingInt;
using base::ParseInt32;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: nodeaddr [--interface NAME] [--timeout MS] [--broadcast ADDR] [--port N] COMMAND\n"
    "  interfaces\n"
    "  k40 list | k40 set MAC IP MASK [GW] [--dhcp]\n"
    "  ctl500 list | ctl500 set NODE IP MASK [GW]\n"
    "  pwx get NODE | pwx set NODE IP MASK GW\n"
    "  qte list | qte set MAC IP MASK [GW] [--dhcp|--bootp]\n"
    "  dialog k40|ctl500|pwx [NODE]|qte\n";

struct Arguments {
  std::string interface_name;
  NetworkOptions network;
  bool dhcp = false;
  bool bootp = false;
  std::vector<std::string> words;
};

struct UsageError {
  std::string message;
};

// Options may stand anywhere; everything else is a word of the command.
Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    auto number = [&](int min, int max) {
      const std::string& text = value();
      std::optional<int32_t> n = ParseInt32(text);
      if (!n || *n < min || *n > max) {
        throw UsageError{"option " + arg + ": '" + text + "' is not a number from " +
                         std::to_string(min) + " to " + std::to_string(max)};
      }
      return *n;
    };
    if (arg == "--interface") {
      parsed.interface_name = value();
    } else if (arg == "--timeout") {
      parsed.network.timeout_ms = number(1, 3600000);
    } else if (arg == "--port") {
      parsed.network.device_port = number(1, 65535);
    } else if (arg == "--broadcast") {
      const std::string& text = value();
      std::optional<std::uint32_t> address = ParseAddressValue(text);
      if (!address) throw UsageError{"option --broadcast: '" + text + "' is no IPv4 address"};
      parsed.network.broadcast_address = *address;
    } else if (arg == "--dhcp") {
      parsed.dhcp = true;
    } else if (arg == "--bootp") {
      parsed.bootp = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else {
      parsed.words.push_back(arg);
    }
  }
  return parsed;
}

// A reply timer that a poll loop checks.
class DeadlineTimer : public ReplyTimer {
 public:
  void Start(int milliseconds) override {
    deadline_ = Clock::now() + std::chrono::milliseconds(milliseconds);
  }
  void Stop() override { deadline_.reset(); }
  const std::optional<Clock::time_point>& deadline() const { return deadline_; }

 private:
  std::optional<Clock::time_point> deadline_;
};

// Runs one session against the network until `done` says so, the window
// closes or (with `until_answered`) the request is answered or timed out.
class Runner {
 public:
  Runner(Session& session, const NetworkOptions& options, std::ostream& err)
      : session_(session), channel_(session, timer_, options), options_(options), err_(err) {}

  // The session opens on `adapter` alone, so nothing is ever sent on another.
  void Open(const Adapter& adapter) { Apply(session_.Open({adapter})); }

  void Apply(const Effects& effects) {
    channel_.Apply(effects);
    if (!channel_.last_error().empty()) err_ << "nodeaddr: " << channel_.last_error() << "\n";
  }

  // Waits for answers for the whole reply window, or until `done`.
  void Collect(const std::function<bool()>& done) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(options_.timeout_ms);
    while (!done()) {
      Clock::time_point now = Clock::now();
      if (timer_.deadline() && now >= *timer_.deadline()) {
        channel_.Expire();
        continue;
      }
      if (now >= end) return;
      Clock::time_point until = end;
      if (timer_.deadline()) until = std::min(until, *timer_.deadline());
      int wait =
          static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
      if (!channel_.socket()) {
        std::this_thread::sleep_until(until);  // nothing can arrive
      } else if (channel_.socket()->Wait(wait)) {
        channel_.ReadDatagrams();
      }
    }
  }

  // Waits until the request's answer or its time-out.
  void AwaitAnswer(const std::function<bool()>& answered) {
    while (!answered() && timer_.deadline())
      Collect([&] { return answered() || !timer_.deadline(); });
  }

  bool waiting() const { return timer_.deadline().has_value(); }

 private:
  Session& session_;
  DeadlineTimer timer_;
  RequestChannel channel_;
  NetworkOptions options_;
  std::ostream& err_;
};

std::optional<Adapter> ChooseAdapter(const std::string& name, std::ostream& err) {
  std::vector<Adapter> adapters = EnumerateAdapters();
  if (adapters.empty()) {
    err << "nodeaddr: no network adapter found\n";
    return std::nullopt;
  }
  if (name.empty()) return adapters.front();
  for (const Adapter& adapter : adapters) {
    if (adapter.name == name) return adapter;
  }
  err << "nodeaddr: no network adapter named '" << name << "'\n";
  return std::nullopt;
}

void Need(const Arguments& a, std::size_t min, std::size_t max) {
  if (a.words.size() < min || a.words.size() > max) throw UsageError{"wrong number of arguments"};
}

std::string Field(const std::vector<std::string>& words, std::size_t index) {
  return index < words.size() ? words[index] : std::string();
}

// The status line ends up on standard error; an address check failure is a
// usage error, anything else means no (good) answer.
int Failed(const Session& session, std::ostream& err, int code) {
  if (!session.status().empty()) err << session.status() << "\n";
  return code;
}

bool IsAddressCheck(const std::string& status) {
  for (int id : {kIpSyntaxError, kNetmaskSyntaxError, kGatewaySyntaxError, kInvalidNodeNumber}) {
    if (status == Message(id)) return true;
  }
  return false;
}

int RunMacList(Family family, const Arguments& a, const Adapter& adapter, std::ostream& out,
               std::ostream& err) {
  const std::string& command = a.words[1];
  MacListSession session(family);
  Runner runner(session, a.network, err);
  if (command == "list") {
    Need(a, 2, 2);
  } else if (command == "set") {
    Need(a, 5, 6);
    if (a.dhcp && a.bootp) throw UsageError{"--dhcp and --bootp exclude each other"};
    if (a.bootp && family != Family::kQte) throw UsageError{"--bootp is for qte devices only"};
  } else {
    throw UsageError{"unknown command '" + command + "'"};
  }
  runner.Open(adapter);
  if (!session.status().empty() || !runner.waiting()) {
    session.Refresh();  // shows why no request went out
    return Failed(session, err, kExitNoAnswer);
  }
  if (command == "list") {
    runner.Collect([] { return false; });
    if (session.records().empty()) {
      if (session.status().empty()) session.OnTimeout();
      return Failed(session, err, kExitNoAnswer);
    }
    for (const MacRecord& r : session.records()) {
      out << FormatMac(r.mac, ':') << '\t' << FormatAddress(r.ip) << '\t'
          << FormatAddress(r.netmask) << '\t' << FormatAddress(r.gateway) << '\t';
      if (family == Family::kQte && r.bootp) {
        out << (r.dhcp ? "dhcp+bootp" : "bootp");
      } else {
        out << (r.dhcp ? "dhcp" : "static");
      }
      out << '\n';
    }
    return kExitDone;
  }
  std::optional<Mac> mac = ParseMac(a.words[2]);
  if (!mac) throw UsageError{"'" + a.words[2] + "' is no MAC address like 00:11:22:33:44:55"};
  auto index = [&]() -> int {
    for (std::size_t i = 0; i < session.records().size(); ++i) {
      if (session.records()[i].mac == *mac) return static_cast<int>(i);
    }
    return -1;
  };
  runner.Collect([&] { return index() >= 0; });
  if (index() < 0) {
    err << "no device with MAC " << FormatMac(*mac, ':') << " answered\n";
    session.OnTimeout();
    return Failed(session, err, kExitNoAnswer);
  }
  session.SelectDevice(index());
  session.SetFields({a.words[3], a.words[4], Field(a.words, 5)});
  session.ClickDhcp(false);
  session.ClickBootp(false);
  session.ClickDhcp(a.dhcp);
  session.ClickBootp(a.bootp);
  runner.Apply(session.ApplyChanges());
  if (!runner.waiting()) return Failed(session, err, kExitUsage);
  runner.AwaitAnswer([&] { return !session.status().empty(); });
  bool changed = session.status() == Message(kConfigurationChanged);
  return Failed(session, err, changed ? kExitDone : kExitNoAnswer);
}

int RunCtl500(const Arguments& a, const Adapter& adapter, std::ostream& out, std::ostream& err) {
  const std::string& command = a.words[1];
  Ctl500Session session;
  Runner runner(session, a.network, err);
  int node = -1;
  if (command == "list") {
    Need(a, 2, 2);
  } else if (command == "set") {
    Need(a, 5, 6);
    std::optional<int32_t> n = ParseInt32(a.words[2]);
    if (!n || *n < 0 || *n > 255) throw UsageError{"'" + a.words[2] + "' is no node number"};
    node = *n;
  } else {
    throw UsageError{"unknown command '" + command + "'"};
  }
  runner.Open(adapter);
  if (!runner.waiting()) {
    session.Refresh();
    return Failed(session, err, kExitNoAnswer);
  }
  if (command == "list") {
    runner.Collect([] { return false; });
    if (session.items().empty()) {
      if (session.status().empty()) session.OnTimeout();
      return Failed(session, err, kExitNoAnswer);
    }
    if (!session.status().empty()) err << session.status() << "\n";
    for (const Ctl500Item& item : session.items()) {
      const Ctl500Node& n = *session.node(item.node);
      out << item.node << '\t' << FormatAddress(n.ip) << '\t' << FormatAddress(n.netmask) << '\t'
          << FormatAddress(n.gateway) << '\t' << FormatMac(n.mac, ':')
          << (n.duplicate ? "\tduplicate" : "") << '\n';
    }
    return kExitDone;
  }
  runner.Collect([&] { return session.node(node).has_value(); });
  if (!session.node(node)) {
    err << "node " << node << " did not answer\n";
    session.OnTimeout();
    return Failed(session, err, kExitNoAnswer);
  }
  if (session.node(node)->duplicate) {
    err << Message(kMultipleNode, node) << "\n";
    return kExitNoAnswer;
  }
  auto item = std::find_if(session.items().begin(), session.items().end(),
                           [&](const Ctl500Item& i) { return i.node == node; });
  session.SelectItem(static_cast<int>(item - session.items().begin()));
  session.SetFields({a.words[3], a.words[4], Field(a.words, 5)});
  runner.Apply(session.ApplyChanges());
  if (!runner.waiting()) return Failed(session, err, kExitUsage);
  auto state = [&] { return session.node(node)->state; };
  runner.AwaitAnswer([&] { return state() != Ctl500Node::State::kRead; });
  if (state() == Ctl500Node::State::kRead) return Failed(session, err, kExitNoAnswer);
  bool confirmed = state() == Ctl500Node::State::kConfirmed;
  err << Message(confirmed ? kNodeCfgOk : kNodeError, node) << "\n";
  return confirmed ? kExitDone : kExitNoAnswer;
}

int RunPwx(const Arguments& a, const Adapter& adapter, std::ostream& out, std::ostream& err) {
  const std::string& command = a.words[1];
  PwxSession session;
  Runner runner(session, a.network, err);
  if (command == "get") {
    Need(a, 3, 3);
  } else if (command == "set") {
    Need(a, 6, 6);
  } else {
    throw UsageError{"unknown command '" + command + "'"};
  }
  runner.Open(adapter);
  session.SetNodeNumber(a.words[2]);
  if (command == "set") session.SetFields({a.words[3], a.words[4], a.words[5]});
  runner.Apply(command == "get" ? session.Get() : session.Set());
  if (!runner.waiting()) {
    return Failed(session, err, IsAddressCheck(session.status()) ? kExitUsage : kExitNoAnswer);
  }
  runner.AwaitAnswer([&] { return !runner.waiting(); });
  std::string ok = Message(command == "get" ? kConfigurationRead : kConfigurationChanged);
  if (session.status() != ok) return Failed(session, err, kExitNoAnswer);
  if (command == "get") {
    std::string mac = session.mac();
    std::replace(mac.begin(), mac.end(), '-', ':');
    const AddressFields& f = session.fields();
    out << LeadingInt(session.node_number()) << '\t' << f.ip << '\t' << f.netmask << '\t'
        << f.gateway << '\t' << mac << '\t' << session.firmware_version() << '\n';
  }
  return Failed(session, err, kExitDone);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const DialogRunner& dialog) {
  Arguments a = ParseArguments(args);
  if (a.words.empty()) throw UsageError{"no command"};
  const std::string& command = a.words[0];
  if (command == "interfaces") {
    Need(a, 1, 1);
    for (const Adapter& adapter : EnumerateAdapters()) {
      out << adapter.name << '\t' << FormatAddress(adapter.address) << '\n';
    }
    return kExitDone;
  }
  if (command == "dialog") {
    Need(a, 2, 3);
    if (!FamilyByName(a.words[1])) throw UsageError{"unknown family '" + a.words[1] + "'"};
    if (!dialog) {
      err << "nodeaddr: the dialogs are not part of this build\n";
      return kExitUsage;
    }
    return dialog({a.words[1], Field(a.words, 2), a.interface_name, a.network}, out, err);
  }
  std::optional<Family> family = FamilyByName(command);
  if (!family) throw UsageError{"unknown command '" + command + "'"};
  if (a.words.size() < 2) throw UsageError{"what should " + command + " do?"};
  std::optional<Adapter> adapter = ChooseAdapter(a.interface_name, err);
  if (!adapter) return kExitUsage;
  switch (*family) {
    case Family::kK40:
    case Family::kQte:
      return RunMacList(*family, a, *adapter, out, err);
    case Family::kCtl500:
      return RunCtl500(a, *adapter, out, err);
    case Family::kPwx:
      return RunPwx(a, *adapter, out, err);
  }
  return kExitUsage;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const DialogRunner& dialog) {
  if (base::AsksForHelp(args)) {
    out << kUsage;
    return kExitDone;
  }
  try {
    return Run(args, out, err, dialog);
  } catch (const UsageError& e) {
    err << "nodeaddr: " << e.message << "\n" << kUsage;
    return kExitUsage;
  }
}

}  // namespace nodeaddr
