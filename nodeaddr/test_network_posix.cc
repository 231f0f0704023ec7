#include "nodeaddr/test_network_posix.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace nodeaddr::testnet {

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TempPath(const char* what) {
  static int counter = 0;
  return "/tmp/nodeaddr-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "." +
         what;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& outPath,
            const std::string& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool EnterPrivateNetwork(std::string* why) {
  static int state = 0;  // 0 not tried, 1 inside, 2 failed
  static std::string reason;
  if (state == 0) {
    state = unshare(CLONE_NEWNET) == 0 ? 1 : 2;
    if (state == 2) {
      reason = std::string("cannot create a network namespace (") + std::strerror(errno) +
               "): the network tests need root";
    } else {
      Run({"ip", "link", "set", "lo", "up"});
    }
  }
  *why = reason;
  return state == 1;
}

RunResult Run(const std::vector<std::string>& argv) {
  Process process(argv);
  RunResult result;
  result.exitCode = process.Wait();
  result.out = process.out();
  result.err = process.err();
  return result;
}

Process::Process(const std::vector<std::string>& argv)
    : outPath_(TempPath("out")), errPath_(TempPath("err")) {
  pid_ = Spawn(argv, outPath_, errPath_);
  if (pid_ < 0) exitCode_ = 127;
}

Process::~Process() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
}

bool Process::WaitForOutput(const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (out().find(text) != std::string::npos) return true;
    if (pid_ < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int Process::Wait(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0) {
    int status;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = ExitCode(status);
      pid_ = -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exitCode_;
}

std::string Process::out() const { return ReadAll(outPath_); }
std::string Process::err() const { return ReadAll(errPath_); }

DeviceNetwork::DeviceNetwork(const std::string& localName, int subnet)
    : localName_(localName),
      namespace_("nodeaddr-test-" + std::to_string(getpid()) + "-" + localName),
      subnet_(subnet) {
  std::string net = "10.77." + std::to_string(subnet) + ".";
  Step({"ip", "netns", "add", namespace_}) &&
      Step({"ip", "link", "add", localName_, "type", "veth", "peer", "name", "dev0", "netns",
            namespace_}) &&
      Step({"ip", "addr", "add", net + "1/24", "dev", localName_}) &&
      Step({"ip", "link", "set", localName_, "up"}) &&
      Step({"ip", "-n", namespace_, "addr", "add", net + "2/24", "dev", "dev0"}) &&
      Step({"ip", "-n", namespace_, "link", "set", "dev0", "up"}) &&
      Step({"ip", "-n", namespace_, "link", "set", "lo", "up"});
}

DeviceNetwork::~DeviceNetwork() { Run({"ip", "netns", "del", namespace_}); }

bool DeviceNetwork::Step(const std::vector<std::string>& argv) {
  RunResult result = Run(argv);
  if (result.exitCode != 0) {
    ok_ = false;
    error_ = argv[0] + " " + argv[1] + " " + argv[2] + ": " + result.err;
  }
  return ok_;
}

std::vector<std::string> DeviceNetwork::Inside(const std::vector<std::string>& argv) const {
  std::vector<std::string> full{"ip", "netns", "exec", namespace_};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

std::string DeviceNetwork::localAddress() const {
  return "10.77." + std::to_string(subnet_) + ".1";
}

}  // namespace nodeaddr::testnet
