#include "downloader/download_tool.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "downloader/console.h"
#include "downloader/download_session.h"
#include "downloader/event_loop.h"
#include "downloader/serial_port.h"
#include "downloader/status.h"

namespace kld58 {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Prints what the link reports: each status text on its own line when it
// changes, progress as one line that rewrites itself (only on a terminal),
// and with tracing every byte on the wire on standard error.
class ConsoleReporter : public LinkObserver {
 public:
  ConsoleReporter(bool trace, WakeUp& done)
      : trace_(trace), terminal_(StandardOutputIsTerminal()), done_(done) {}

  void OnStatus(int code, const std::string& detail) override {
    ClearProgress();
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    if (const char* text = StatusText(code); text != nullptr && last_status_ != text) {
      last_status_ = text;
      PrintLine(text);
    }
    if (code == StatusBoot || code == StatusResync) firmware_bytes_ = 0;
    if (EndsDownload(code)) {
      elapsed_ = SecondsSince(started_);
      final_code_ = code;
      done_.Signal();
    }
  }

  void OnProgress(int percent) override {
    if (percent == percent_) return;
    percent_ = percent;
    DrawProgress();
  }

  void OnFirmwareBytes(int count) override {
    firmware_bytes_ = count;
    // The count changes with every record; a terminal needs it a few times a
    // second at most, and writing it each time would slow the download.
    const auto now = Clock::now();
    if (now - last_count_drawn_ < std::chrono::milliseconds(100)) return;
    last_count_drawn_ = now;
    DrawProgress();
  }

  void OnStartRefused(int error) override {
    ClearProgress();
    std::fprintf(stderr, "Error %d sending data to KLD58\n", error);
  }

  void OnWire(bool sent, const std::uint8_t* bytes, std::size_t size) override {
    if (!trace_) return;
    std::string line;
    char buffer[8];
    for (std::size_t i = 0; i < size; ++i) {
      std::snprintf(buffer, sizeof buffer, " %02X", bytes[i]);
      line += buffer;
    }
    std::fprintf(stderr, "[%11.6f] %s%s\n", SecondsSince(started_), sent ? "TX" : "RX",
                 line.c_str());
  }

  // The status line shown when the user confirmed the power prompt.
  void Begin() {
    started_ = Clock::now();
    last_status_ = kSynchronizingText;
    PrintLine(kSynchronizingText);
  }

  void PrintLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
  }

  int final_code() const { return final_code_; }
  double elapsed() const { return elapsed_; }

 private:
  void DrawProgress() {
    if (!terminal_) return;
    if (firmware_bytes_ > 0)
      std::printf("\r\033[K%3d%%  Sending Firmware file - %d bytes", percent_, firmware_bytes_);
    else
      std::printf("\r\033[K%3d%%", percent_);
    std::fflush(stdout);
    progress_shown_ = true;
  }

  void ClearProgress() {
    if (!progress_shown_) return;
    std::printf("\r\033[K");
    progress_shown_ = false;
  }

  const bool trace_;
  const bool terminal_;
  WakeUp& done_;
  Clock::time_point started_ = Clock::now();
  std::string last_status_;
  int percent_ = -1;
  int firmware_bytes_ = 0;
  Clock::time_point last_count_drawn_{};
  bool progress_shown_ = false;
  std::atomic<int> final_code_{0};
  std::atomic<double> elapsed_{0};
};

struct ToolOptions {
  DownloaderSettings settings;
  int baud = 9600;
  bool yes = false;
  bool trace = false;
  bool stats = false;
};

// Returns -1 when the options are fine, else the exit code.
int ParseOptions(int argc, char** argv, ToolOptions* options) {
  CLI::App app{"Downloads boot image, loader and firmware into a KLD58 drive."};
  app.name("kld58-download");
  DownloaderSettings& s = options->settings;
  app.add_option("--port", s.port, "serial device (/dev/ttyUSB0; COMn means /dev/ttyS(n-1))")
      ->required();
  app.add_option("--baud", options->baud, "line rate")
      ->check(CLI::IsMember(std::vector<int>(kBaudRates.begin(), kBaudRates.end())));
  app.add_option("--adapter", s.adapter_index,
                 "0 PCI SERVICE (paced by the drive's answers), 1 PCI 485/PCI COM (timed)")
      ->check(CLI::IsMember({0, 1}));
  app.add_option("--boot", s.boot_file, "boot image S-record file")->required();
  app.add_option("--loader", s.loader_file, "loader S-record file")->required();
  app.add_option("--firmware", s.firmware_file, "firmware S-record file")->required();
  app.add_flag("--yes", options->yes, "do not wait for Enter after the power prompt");
  app.add_flag("--trace", options->trace, "log every byte on the line to standard error");
  app.add_flag("--stats", options->stats,
               "print bytes sent and received and the download time to standard error");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kExitUsage;
  }
  s.baud_index = BaudIndexForRate(options->baud);
  return -1;
}

enum class Answer { Confirmed, Declined, Interrupted };

// Waits for Enter on standard input; end of input declines, Ctrl-C interrupts.
Answer AskPowerPrompt(bool yes, const InterruptEvent& interrupt) {
  std::printf("%s\n", kPowerOnPrompt);
  std::fflush(stdout);
  if (yes) return Answer::Confirmed;
  for (;;) {
    Watch watches[2] = {{StandardInputHandle(), true}, {interrupt.handle(), true}};
    if (WaitForEvents(watches, std::nullopt) != WaitResult::Ready) continue;
    if (watches[1].readable) return Answer::Interrupted;
    if (watches[0].ready()) {
      char c = 0;
      if (ReadStandardInputChar(&c) <= 0) return Answer::Declined;
      if (c == '\n') return Answer::Confirmed;
    }
  }
}

}  // namespace

int RunDownloadTool(int argc, char** argv) {
  ToolOptions options;
  if (const int exit_code = ParseOptions(argc, argv, &options); exit_code >= 0) return exit_code;

  // Ctrl-C is taken as an event (before the worker starts, so no thread gets
  // the signal itself): the link is aborted first, then the tool ends.
  InterruptEvent interrupt;
  WakeUp done;
  if (!interrupt.Open() || !done.Open()) {
    std::fprintf(stderr, "kld58-download: cannot set up signal handling\n");
    return kExitFailed;
  }

  ConsoleReporter reporter(options.trace, done);
  DownloadSession session(reporter);
  const SetupResult setup = session.Prepare(options.settings);
  if (!setup.ok) {
    const std::string detail = setup.Message();
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    reporter.PrintLine(setup.headline.c_str());
    return setup.status == SetupResult::Status::FileError ? kExitUsage : kExitFailed;
  }

  switch (AskPowerPrompt(options.yes, interrupt)) {
    case Answer::Confirmed:
      break;
    case Answer::Declined:
      session.Decline();
      std::fprintf(stderr, "kld58-download: no answer to the power prompt; nothing sent\n");
      return kExitFailed;
    case Answer::Interrupted:
      session.Decline();
      reporter.PrintLine(StatusText(StatusAborted));
      return kExitInterrupted;
  }
  reporter.Begin();
  session.Confirm();

  bool interrupted = false;
  for (;;) {
    Watch watches[2] = {{done.handle(), true}, {interrupt.handle(), true}};
    if (WaitForEvents(watches, std::nullopt) != WaitResult::Ready) continue;
    if (watches[0].readable) break;
    if (watches[1].readable) {
      interrupt.Consume();
      interrupted = true;
      session.Abort();
    }
  }

  if (options.stats) {
    const WireCounters counters = session.counters();
    std::fprintf(stderr, "stats: sent=%llu received=%llu seconds=%.6f\n",
                 static_cast<unsigned long long>(counters.sent),
                 static_cast<unsigned long long>(counters.received), reporter.elapsed());
  }
  const int code = reporter.final_code();
  if (code == StatusDone) return kExitDone;
  if (interrupted && code == StatusAborted) return kExitInterrupted;
  return kExitFailed;
}

}  // namespace kld58
