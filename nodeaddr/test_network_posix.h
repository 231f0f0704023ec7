#pragma once
// Test support for end-to-end tests: a private network namespace for the
// test process, device namespaces behind veth pairs, and the programs that
// run in them. Nothing here touches the machine's own adapters: the test
// process leaves the machine's namespace before it makes any adapter, and
// every datagram goes through adapters it made.

#include <sys/types.h>

#include <string>
#include <vector>

namespace nodeaddr::testnet {

// Moves this process into a new, empty network namespace (once). False with
// `why` set when it cannot (not root, no namespaces in this kernel).
bool EnterPrivateNetwork(std::string* why);

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs a program (no shell) and waits for it.
RunResult Run(const std::vector<std::string>& argv);

// A program started in the background, its output collected in files.
class Process {
 public:
  explicit Process(const std::vector<std::string>& argv);
  ~Process();  // ends it (SIGTERM) when it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // Waits up to `seconds` until its standard output holds `text`.
  bool WaitForOutput(const std::string& text, double seconds = 5);
  // Waits for its end; the exit code, or -1 after `seconds`.
  int Wait(double seconds = 30);
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string outPath_, errPath_;
};

// A device network: a veth pair from `localName` (in the test's namespace,
// 10.77.<subnet>.1/24) to "dev0" in a namespace of its own (10.77.<subnet>.2/24).
class DeviceNetwork {
 public:
  DeviceNetwork(const std::string& localName, int subnet);
  ~DeviceNetwork();  // the namespace goes, and the veth pair with it
  DeviceNetwork(const DeviceNetwork&) = delete;
  DeviceNetwork& operator=(const DeviceNetwork&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // `argv` run inside the device namespace.
  std::vector<std::string> Inside(const std::vector<std::string>& argv) const;
  // The local adapter's address as text.
  std::string localAddress() const;

 private:
  bool Step(const std::vector<std::string>& argv);

  std::string localName_, namespace_;
  int subnet_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace nodeaddr::testnet
