#include "nodeaddr/tool.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

#include "base/command_line.h"
#include "base/number_text.h"
#include "base/result.h"
#include "base/tool_command_line.h"
#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/messages.h"
#include "nodeaddr/pwx_session.h"
#include "nodeaddr/request_channel.h"

namespace nodeaddr {

using base::LeadingInt;
using base::ParseInt32;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: nodeaddr [--interface NAME] [--timeout MS] [--broadcast ADDR] [--port N] COMMAND\n"
    "  interfaces\n"
    "  k40 list | k40 set MAC IP MASK [GW] [--dhcp|--static]\n"
    "  ctl500 list | ctl500 set NODE IP MASK [GW]\n"
    "  pwx get NODE | pwx set NODE IP MASK GW\n"
    "  qte list | qte set MAC IP MASK [GW] [--dhcp] [--bootp] | [--static]\n"
    "  dialog k40|ctl500|pwx [NODE]|qte\n"
    "set keeps the DHCP and BOOTP settings the device reports unless --dhcp, --bootp (these\n"
    "two turn on what they name and off the other, unless both are given) or --static\n"
    "(both off) says otherwise.\n";

// The command line as read; `what` names its wrong part when it is not ok.
struct Arguments : base::Result {
  std::string interface_name;
  NetworkOptions network;
  bool dhcp = false;
  bool bootp = false;
  bool static_address = false;  // --static: neither DHCP nor BOOTP
  std::vector<std::string> words;
};

// A wrong command line: named on standard error above the usage.
int Usage(std::ostream& err, const std::string& message) {
  err << "nodeaddr: " << message << "\n" << kUsage;
  return kExitUsage;
}

// The text of a value option. CLI11 leaves it empty when the option stands at
// the end of the line or before another option: then it has none.
bool HasValue(const CLI::Option* option, const std::string& text, Arguments& parsed) {
  if (!text.empty()) return true;
  parsed.Fail({}, "option " + option->get_name() + " needs a value");
  return false;
}

std::optional<int> NumberOf(const CLI::Option* option, const std::string& text, int min, int max,
                            Arguments& parsed) {
  if (!HasValue(option, text, parsed)) return std::nullopt;
  std::optional<int32_t> n = ParseInt32(text);
  if (n && *n >= min && *n <= max) return *n;
  parsed.Fail({}, "option " + option->get_name() + ": '" + text + "' is not a number from " +
                      std::to_string(min) + " to " + std::to_string(max));
  return std::nullopt;
}

// Options may stand anywhere; everything else is a word of the command, also
// a word that looks like a negative number ("pwx get -1").
Arguments ParseArguments(const std::vector<std::string>& args) {
  CLI::App app;
  std::string interface_name, timeout, port, broadcast;
  Arguments parsed;
  auto value_option = [&](const char* name, std::string& text) {
    // The value is optional to CLI11 so that a missing one is named in the
    // tool's own words; the last of a repeated option counts.
    return app.add_option(name, text)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  CLI::Option* interface_option = value_option("--interface", interface_name);
  CLI::Option* timeout_option = value_option("--timeout", timeout);
  CLI::Option* port_option = value_option("--port", port);
  CLI::Option* broadcast_option = value_option("--broadcast", broadcast);
  app.add_flag("--dhcp", parsed.dhcp);
  app.add_flag("--bootp", parsed.bootp);
  app.add_flag("--static", parsed.static_address);
  app.add_option("words", parsed.words);
  base::ToolArguments read = base::ParseToolArguments(app, args);
  if (!read) {
    parsed.Fail({}, read.what);
    return parsed;
  }
  parsed.ok = true;
  if (interface_option->count()) {
    if (!HasValue(interface_option, interface_name, parsed)) return parsed;
    parsed.interface_name = interface_name;
  }
  if (timeout_option->count()) {
    std::optional<int> ms = NumberOf(timeout_option, timeout, 1, 3600000, parsed);
    if (!ms) return parsed;
    parsed.network.timeout_ms = *ms;
  }
  if (port_option->count()) {
    std::optional<int> number = NumberOf(port_option, port, 1, 65535, parsed);
    if (!number) return parsed;
    parsed.network.device_port = *number;
  }
  if (broadcast_option->count()) {
    if (!HasValue(broadcast_option, broadcast, parsed)) return parsed;
    std::optional<std::uint32_t> address = ParseAddressValue(broadcast);
    if (!address) {
      parsed.Fail({}, "option --broadcast: '" + broadcast + "' is no IPv4 address");
      return parsed;
    }
    parsed.network.broadcast_address = *address;
  }
  return parsed;
}

// A reply timer that a poll loop checks.
class DeadlineTimer : public ReplyTimer {
 public:
  // A new start replaces a deadline still running. An empty deadline stands for "no request is
  // waiting", which Runner::waiting relies on.
  void Start(int milliseconds) override {
    deadline_ = Clock::now() + std::chrono::milliseconds(milliseconds);
  }
  void Stop() override { deadline_.reset(); }
  const std::optional<Clock::time_point>& deadline() const { return deadline_; }

 private:
  std::optional<Clock::time_point> deadline_;
};

// Runs one session against the network: for a window of answers (Collect)
// or until the request is answered or timed out (AwaitAnswer).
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
    // The window is fixed here; answers that arrive do not extend it.
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(options_.timeout_ms);
    while (!done()) {
      Clock::time_point now = Clock::now();
      // Checked before the end of the window, so a reply deadline that passes together with the
      // window is still expired and not lost. The continue asks done() again, since expiring may
      // have changed what it looks at.
      if (timer_.deadline() && now >= *timer_.deadline()) {
        channel_.Expire();
        continue;
      }
      if (now >= end) return;
      Clock::time_point until = end;
      if (timer_.deadline()) until = std::min(until, *timer_.deadline());
      // Rounds up: with 0.4 ms left, rounding down would give a wait of 0 and the loop would spin
      // until the time is reached.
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
    // One Collect ends with its window, which may be before the reply deadline. The outer loop
    // then opens another window, until the answer is there or the timer has stopped.
    while (!answered() && timer_.deadline())
      Collect([&] { return answered() || !timer_.deadline(); });
  }

  bool waiting() const { return timer_.deadline().has_value(); }

 private:
  Session& session_;
  // Declared before channel_, whose constructor is given this timer; members are built in the
  // order of declaration.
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
  if (name.empty()) {
    std::optional<Adapter> chosen = DefaultAdapter(adapters);
    if (!chosen) {
      err << "nodeaddr: no network adapter is up with an IPv4 address; name one with "
             "--interface\n";
    }
    return chosen;
  }
  for (const Adapter& adapter : adapters) {
    if (adapter.name == name) return adapter;
  }
  err << "nodeaddr: no network adapter named '" << name << "'\n";
  return std::nullopt;
}

bool CountIs(const Arguments& a, std::size_t min, std::size_t max) {
  return a.words.size() >= min && a.words.size() <= max;
}

constexpr const char* kWrongCount = "wrong number of arguments";

// Gives an empty string for an optional word left out, such as the gateway.
std::string Field(const std::vector<std::string>& words, std::size_t index) {
  return index < words.size() ? words[index] : std::string();
}

// The session's status line goes to standard error, whatever `code` the
// command ends with.
int ReportStatus(const Session& session, std::ostream& err, int code) {
  if (!session.status().empty()) err << session.status() << "\n";
  return code;
}

// Recognizes the kind of failure by its text: the status is compared with the messages for a bad
// address or node number.
bool IsAddressCheck(const std::string& status) {
  for (int id : {kIpSyntaxError, kNetmaskSyntaxError, kGatewaySyntaxError, kInvalidNodeNumber}) {
    if (status == Message(id)) return true;
  }
  return false;
}

// The address words of a change (IP, netmask, gateway or none), checked as
// the session checks them, before anything is sent: a typo is named even
// when no device is there to answer.
bool AddressesPass(const std::vector<std::string>& words, std::size_t first, std::ostream& err) {
  std::string gateway = Field(words, first + 2);
  CheckedAddresses checked = CheckAddresses(words[first], words[first + 1], gateway, words[first]);
  if (checked.message_id == 0) return true;
  err << Message(checked.message_id) << "\n";
  return false;
}

// Both list families open alike: the read broadcast on `adapter`, and for
// "list" the answers of the whole window. False, with the status line
// written, when no request went out or (for "list") nobody answered.
template <class ListSession>
bool ReadDevices(ListSession& session, Runner& runner, const Adapter& adapter, bool whole_window,
                 std::ostream& err) {
  runner.Open(adapter);
  if (!session.status().empty() || !runner.waiting()) {
    session.Refresh();  // shows why no request went out
    ReportStatus(session, err, kExitNoAnswer);
    return false;
  }
  if (!whole_window) return true;
  runner.Collect([] { return false; });
  if (!session.items().empty()) return true;
  if (session.status().empty()) session.OnTimeout();
  ReportStatus(session, err, kExitNoAnswer);
  return false;
}

int RunMacList(Family family, const Arguments& a, const Adapter& adapter, std::ostream& out,
               std::ostream& err) {
  const std::string& command = a.words[1];
  std::optional<Mac> mac;
  if (command == "list") {
    if (!CountIs(a, 2, 2)) return Usage(err, kWrongCount);
  } else if (command == "set") {
    if (!CountIs(a, 5, 6)) return Usage(err, kWrongCount);
    if (a.static_address && (a.dhcp || a.bootp)) {
      return Usage(err, "--static excludes --dhcp and --bootp");
    }
    if (a.bootp && family != Family::kQte) return Usage(err, "--bootp is for qte devices only");
    mac = ParseMac(a.words[2]);
    if (!mac) return Usage(err, "'" + a.words[2] + "' is no MAC address like 00:11:22:33:44:55");
    if (!AddressesPass(a.words, 3, err)) return kExitUsage;
  } else {
    return Usage(err, "unknown command '" + command + "'");
  }
  MacListSession session(family);
  Runner runner(session, a.network, err);
  if (!ReadDevices(session, runner, adapter, command == "list", err)) return kExitNoAnswer;
  if (command == "list") {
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
    return ReportStatus(session, err, kExitNoAnswer);
  }
  session.SelectDevice(index());  // with the options the device reported
  session.SetFields({a.words[3], a.words[4], Field(a.words, 5)});
  if (a.dhcp || a.bootp || a.static_address) session.SetOptions(a.dhcp, a.bootp);
  runner.Apply(session.ApplyChanges());
  if (!runner.waiting()) return ReportStatus(session, err, kExitUsage);
  runner.AwaitAnswer([&] { return !session.status().empty(); });
  bool changed = session.status() == Message(kConfigurationChanged);
  return ReportStatus(session, err, changed ? kExitDone : kExitNoAnswer);
}

int RunCtl500(const Arguments& a, const Adapter& adapter, std::ostream& out, std::ostream& err) {
  const std::string& command = a.words[1];
  int node = -1;
  if (command == "list") {
    if (!CountIs(a, 2, 2)) return Usage(err, kWrongCount);
  } else if (command == "set") {
    if (!CountIs(a, 5, 6)) return Usage(err, kWrongCount);
    std::optional<int32_t> n = ParseInt32(a.words[2]);
    if (!n || *n < 0 || *n > 255) return Usage(err, "'" + a.words[2] + "' is no node number");
    node = *n;
    if (!AddressesPass(a.words, 3, err)) return kExitUsage;
  } else {
    return Usage(err, "unknown command '" + command + "'");
  }
  Ctl500Session session;
  Runner runner(session, a.network, err);
  if (!ReadDevices(session, runner, adapter, command == "list", err)) return kExitNoAnswer;
  if (command == "list") {
    if (!session.status().empty()) err << session.status() << "\n";
    for (const Ctl500Item& item : session.items()) {
      const Ctl500Node& n = *session.node(item.node);
      out << item.node << '\t' << FormatAddress(n.ip) << '\t' << FormatAddress(n.netmask) << '\t'
          << FormatAddress(n.gateway) << '\t' << FormatMac(n.mac, ':')
          << (n.duplicate ? "\tduplicate" : "") << '\n';
    }
    return kExitDone;
  }
  // Every answer of the read window counts: a node number that two devices
  // share shows only once both have answered, and then neither is changed.
  runner.Collect([] { return false; });
  if (!session.node(node)) {
    err << "node " << node << " did not answer\n";
    session.OnTimeout();
    return ReportStatus(session, err, kExitNoAnswer);
  }
  if (session.node(node)->duplicate) {
    err << Message(kMultipleNode, node) << "\n"
        << "nodeaddr: nothing was changed: more than one device answers as node " << node << "\n";
    return kExitNoAnswer;
  }
  auto item = std::find_if(session.items().begin(), session.items().end(),
                           [&](const Ctl500Item& i) { return i.node == node; });
  session.SelectItem(static_cast<int>(item - session.items().begin()));
  session.SetFields({a.words[3], a.words[4], Field(a.words, 5)});
  runner.Apply(session.ApplyChanges());
  if (!runner.waiting()) return ReportStatus(session, err, kExitUsage);
  // Late answers of other nodes end the dialog's wait, not this one: only
  // the target's confirmation or refusal does, or the end of the window.
  auto state = [&] { return session.node(node)->state; };
  runner.Collect([&] { return state() != Ctl500Node::State::kRead; });
  if (state() == Ctl500Node::State::kRead) {
    session.OnTimeout();
    return ReportStatus(session, err, kExitNoAnswer);
  }
  bool confirmed = state() == Ctl500Node::State::kConfirmed;
  err << Message(confirmed ? kNodeCfgOk : kNodeError, node) << "\n";
  return confirmed ? kExitDone : kExitNoAnswer;
}

int RunPwx(const Arguments& a, const Adapter& adapter, std::ostream& out, std::ostream& err) {
  const std::string& command = a.words[1];
  if (command == "get") {
    if (!CountIs(a, 3, 3)) return Usage(err, kWrongCount);
  } else if (command == "set") {
    if (!CountIs(a, 6, 6)) return Usage(err, kWrongCount);
  } else {
    return Usage(err, "unknown command '" + command + "'");
  }
  PwxSession session;
  Runner runner(session, a.network, err);
  runner.Open(adapter);
  session.SetNodeNumber(a.words[2]);
  if (command == "set") session.SetFields({a.words[3], a.words[4], a.words[5]});
  runner.Apply(command == "get" ? session.Get() : session.Set());
  if (!runner.waiting()) {
    return ReportStatus(session, err,
                        IsAddressCheck(session.status()) ? kExitUsage : kExitNoAnswer);
  }
  runner.AwaitAnswer([&] { return !runner.waiting(); });
  std::string ok = Message(command == "get" ? kConfigurationRead : kConfigurationChanged);
  if (session.status() != ok) return ReportStatus(session, err, kExitNoAnswer);
  if (command == "get") {
    std::string mac = session.mac();
    std::replace(mac.begin(), mac.end(), '-', ':');
    const AddressFields& f = session.fields();
    out << LeadingInt(session.node_number()) << '\t' << f.ip << '\t' << f.netmask << '\t'
        << f.gateway << '\t' << mac << '\t' << session.firmware_version() << '\n';
  }
  return ReportStatus(session, err, kExitDone);
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const DialogRunner& dialog) {
  if (base::AsksForHelp(args)) {
    out << kUsage;
    return kExitDone;
  }
  Arguments a = ParseArguments(args);
  if (!a) return Usage(err, a.what);
  if (a.words.empty()) return Usage(err, "no command");
  const std::string& command = a.words[0];
  if (command == "interfaces") {
    if (!CountIs(a, 1, 1)) return Usage(err, kWrongCount);
    for (const Adapter& adapter : EnumerateAdapters()) {
      out << adapter.name << '\t' << FormatAddress(adapter.address) << '\n';
    }
    return kExitDone;
  }
  if (command == "dialog") {
    if (!CountIs(a, 2, 3)) return Usage(err, kWrongCount);
    if (!FamilyByName(a.words[1])) return Usage(err, "unknown family '" + a.words[1] + "'");
    if (!dialog) {
      err << "nodeaddr: the dialogs are not part of this build\n";
      return kExitUsage;
    }
    return dialog({a.words[1], Field(a.words, 2), a.interface_name, a.network}, out, err);
  }
  std::optional<Family> family = FamilyByName(command);
  if (!family) return Usage(err, "unknown command '" + command + "'");
  if (a.words.size() < 2) return Usage(err, "what should " + command + " do?");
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

}  // namespace nodeaddr
