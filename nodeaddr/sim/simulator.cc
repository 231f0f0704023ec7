#include "nodeaddr/sim/simulator.h"

#include "nodeaddr/ctl500_datagrams.h"
#include "nodeaddr/mac_list_datagrams.h"
#include "nodeaddr/pwx_datagrams.h"

namespace nodeaddr {

namespace {

Ip4 Dotted(std::uint32_t value) {
  Ip4 bytes;
  PutValue(bytes.data(), value, ByteOrder::kDotted);
  return bytes;
}

}  // namespace

Simulator::Simulator(const SimulatorOptions& options) : options_(options) {
  for (int i = 0; i < options.count; ++i) {
    int node = options.shared_node ? options.first_node : options.first_node + i;
    SimulatedDevice device{options.first_mac, node,         options.first_ip + i, options.netmask,
                           options.gateway,   options.dhcp, options.bootp};
    // The MAC counts up in its last two bytes.
    int low = device.mac[5] + i;
    device.mac[5] = static_cast<std::uint8_t>(low);
    device.mac[4] = static_cast<std::uint8_t>(device.mac[4] + (low >> 8));
    devices_.push_back(device);
  }
}

std::vector<Bytes> Simulator::Answer(ByteView request) {
  switch (options_.family) {
    case Family::kK40:
    case Family::kQte:
      return AnswerMacList(request);
    case Family::kCtl500:
      return AnswerCtl500(request);
    case Family::kPwx:
      return AnswerPwx(request);
  }
  return {};
}

std::vector<Bytes> Simulator::AnswerMacList(ByteView request) {
  const MacListCodec& codec = options_.family == Family::kQte ? kQteCodec : kK40Codec;
  std::vector<Bytes> answers;
  if (IsReadRequest(codec, request)) {
    for (const SimulatedDevice& d : devices_) {
      MacRecord record{Dotted(d.ip), Dotted(d.netmask), Dotted(d.gateway), d.mac, d.dhcp, d.bootp};
      answers.push_back(BuildReadReply(codec, record));
    }
  } else if (std::optional<MacWrite> write = ParseWriteRequest(codec, request)) {
    for (SimulatedDevice& d : devices_) {
      if (d.mac != write->mac) continue;
      if (options_.refuse) {
        answers.push_back(Bytes{'N', 'A', 'K', '!'});
        continue;
      }
      d.ip = write->ip;
      d.netmask = write->netmask;
      d.gateway = write->gateway;
      d.dhcp = write->dhcp;
      d.bootp = write->bootp;
      answers.push_back(BuildWriteReply(codec));
    }
  }
  return answers;
}

std::vector<Bytes> Simulator::AnswerCtl500(ByteView request) {
  std::vector<Bytes> answers;
  auto answer_for = [](const SimulatedDevice& d, Ctl500Command command) {
    Ctl500Packet p{static_cast<std::uint8_t>(command),
                   d.mac,
                   static_cast<std::uint8_t>(d.node),
                   d.ip,
                   d.netmask,
                   d.gateway};
    return BuildCtl500Packet(p);
  };
  if (IsCtl500ReadRequest(request)) {
    for (const SimulatedDevice& d : devices_)
      answers.push_back(answer_for(d, Ctl500Command::kReadAnswer));
    return answers;
  }
  std::optional<Ctl500Packet> change = ParseCtl500Packet(request);
  if (!change || change->command != static_cast<std::uint8_t>(Ctl500Command::kChange)) return {};
  for (SimulatedDevice& d : devices_) {
    if (d.mac != change->mac || d.node != change->node) continue;
    if (!options_.refuse) {
      d.ip = change->ip;
      d.netmask = change->netmask;
      d.gateway = change->gateway;
    }
    answers.push_back(answer_for(
        d, options_.refuse ? Ctl500Command::kChangeRefused : Ctl500Command::kChangeConfirmed));
  }
  return answers;
}

std::vector<Bytes> Simulator::AnswerPwx(ByteView request) {
  std::optional<PwxRequest> parsed = ParsePwxRequest(request);
  if (!parsed) return {};
  std::vector<Bytes> answers;
  for (SimulatedDevice& d : devices_) {
    if (d.node != parsed->node) continue;
    if (!parsed->set) {
      answers.push_back(BuildPwxGetAnswer(
          {Dotted(d.ip), Dotted(d.netmask), Dotted(d.gateway), d.mac, options_.firmware}));
    } else if (!options_.refuse) {
      d.ip = parsed->ip;
      d.netmask = parsed->netmask;
      d.gateway = parsed->gateway;
      answers.push_back(BuildPwxSetAnswer());
    }
  }
  return answers;
}

}  // namespace nodeaddr
