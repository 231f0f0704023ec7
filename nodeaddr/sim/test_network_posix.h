#pragma once
// Test support for end-to-end tests: a private network namespace for the
// test process and device namespaces behind veth pairs. Nothing here
// touches the machine's own adapters: the test process leaves the machine's
// namespace before it makes any adapter, and every datagram goes through
// adapters it made. Programs run through base/process_runner.h.

#include <string>
#include <vector>

#include "base/result.h"

namespace nodeaddr::testnet {

// Moves this process into a new, empty network namespace (once). Fails, saying
// why, when it cannot (not root, no namespaces in this kernel).
base::Result EnterPrivateNetwork();

// The program that configures adapters and namespaces.
inline constexpr const char* kIpProgram = "/usr/sbin/ip";

// A device network: a veth pair from `local_name` (in the test's namespace,
// 10.77.<subnet>.1/24) to "dev0" in a namespace of its own (10.77.<subnet>.2/24).
class DeviceNetwork {
 public:
  DeviceNetwork(const std::string& local_name, int subnet);
  ~DeviceNetwork();  // the namespace goes, and the veth pair with it
  DeviceNetwork(const DeviceNetwork&) = delete;
  DeviceNetwork& operator=(const DeviceNetwork&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // `argv` run inside the device namespace.
  std::vector<std::string> Inside(const std::vector<std::string>& argv) const;
  // The local adapter's address as text.
  std::string LocalAddress() const;

 private:
  bool Step(const std::vector<std::string>& args);

  std::string local_name_, namespace_;
  int subnet_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace nodeaddr::testnet
