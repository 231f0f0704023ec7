#pragma once
// Simulated devices of one family, for tests and demonstrations: they take
// a request datagram and give the answers a set of real devices would send.
// Device i of `count` has MAC base+i, IP base+i and node number base+i
// (or the base node number for all, with `shared_node`).

#include <cstdint>
#include <string>
#include <vector>

#include "nodeaddr/address.h"
#include "nodeaddr/family.h"

namespace nodeaddr {

struct SimulatorOptions {
  Family family = Family::kK40;
  int count = 1;
  int first_node = 1;
  Mac first_mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x01};
  std::uint32_t first_ip = 0x0A4D0064;  // 10.77.0.100
  std::uint32_t netmask = 0xFFFFFF00;
  std::uint32_t gateway = 0x0A4D0001;
  bool dhcp = false;
  bool bootp = false;
  std::uint8_t firmware = 17;
  bool refuse = false;       // answer changes with a refusal (or a wrong answer)
  bool shared_node = false;  // every device answers as `first_node`, a fault of the field
};

struct SimulatedDevice {
  Mac mac;
  int node;
  std::uint32_t ip, netmask, gateway;
  bool dhcp, bootp;
};

class Simulator {
 public:
  explicit Simulator(const SimulatorOptions& options);
  // The answers to `request`, in order; none for anything the family's
  // devices do not understand.
  std::vector<Bytes> Answer(ByteView request);
  const std::vector<SimulatedDevice>& devices() const { return devices_; }

 private:
  std::vector<Bytes> AnswerMacList(ByteView request);
  std::vector<Bytes> AnswerCtl500(ByteView request);
  std::vector<Bytes> AnswerPwx(ByteView request);

  SimulatorOptions options_;
  std::vector<SimulatedDevice> devices_;
};

}  // namespace nodeaddr
