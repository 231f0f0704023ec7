/*
 * Locates the source and build folders and runs programs under test with limits on time and
 * memory. The capped run goes through RunProgram, so the default time limit holds there too, and a
 * plain build wraps the command with Shell to set the cap first.
 */
#include "testing/programs.h"

#include <cstdlib>
#include <sstream>
#include <thread>

#include "testing/files.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

fs::path FromEnvironment(const char* name, const char* built_for) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value != nullptr && *value != '\0' ? fs::path(value) : fs::path(built_for);
}

}  // namespace

fs::path SourceDir() { return FromEnvironment("DT_SOURCE_DIR", TESTKIT_SOURCE_DIR); }

fs::path BinaryDir() { return FromEnvironment("DT_BINARY_DIR", TESTKIT_BINARY_DIR); }

std::string ExampleFile(const std::string& relative) {
  return (SourceDir() / "examples" / relative).string();
}

base::ProcessResult RunProgram(const std::vector<std::string>& argv, base::ProcessOptions options) {
  if (options.time_limit.count() == 0) options.time_limit = std::chrono::minutes(1);
  return base::RunProcess(argv, options);
}

// Address space is what a sanitizer reserves first, so only its own
// allocation cap works there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

base::ProcessResult RunProgramWithMemoryCap(const std::vector<std::string>& argv, int megabytes,
                                            base::ProcessOptions options) {
  if (kAddressSanitizer) {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    // The cap comes after the inherited options because a later setting of the same option
    // overrides an earlier one.
    options.environment["ASAN_OPTIONS"] = std::string(inherited ? inherited : "") +
                                          ":max_allocation_size_mb=" + std::to_string(megabytes);
    return RunProgram(argv, options);
  }
  // The program's own code and libraries need room beside the cap.
  const int kilobytes = (megabytes + 32) * 1024;
  // ulimit -v counts in KiB: a cap of 64 gives (64 + 32) * 1024 = 98304. exec keeps the limit and
  // replaces the shell, so the exit code or signal is the program's own.
  return RunProgram(Shell("ulimit -v " + std::to_string(kilobytes) + " && exec \"$@\"", argv),
                    options);
}

bool OutOfMemoryThrows() { return !kAddressSanitizer; }

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  // A final line end adds no empty line, but empty lines between others stay: "a\n\nb\n" gives
  // "a", "", "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Shell(const std::string& script, std::vector<std::string> args) {
  // The argument after the script becomes $0; without the extra "sh" the first of args would land
  // there and be missing from "$@".
  std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

bool ProcessEnded(const std::string& pid) {
  using namespace std::chrono_literals;
  for (auto waited = 0ms; waited < 5s; waited += 10ms) {
    const std::string text = ReadFile("/proc/" + pid + "/stat");
    if (text.empty()) return true;
    // The stat text reads like "12 (name) S ...". The name may itself hold a parenthesis, so the
    // last one is sought; the state letter follows two characters on.
    const std::size_t name_end = text.rfind(')');
    if (name_end != std::string::npos && text.compare(name_end + 2, 1, "Z") == 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace testkit
