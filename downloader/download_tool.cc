#include "downloader/download_tool.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "base/command_line.h"
#include "base/tool_command_line.h"
#include "downloader/console.h"
#include "downloader/download_session.h"
#include "downloader/event_loop.h"
#include "downloader/progress_line.h"
#include "downloader/serial_port.h"
#include "downloader/status.h"
#include "downloader/transfer_time.h"

namespace kld58 {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The name the tool was started by, for its diagnostics.
std::string& ToolName() {
  static std::string name = "kld58-download";
  return name;
}

// A diagnostic of this tool: on standard error, behind the tool's name.
void Diagnose(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ToolName().c_str(), text.c_str());
}

// Prints what the link reports. Status lines go to standard output, except
// the one that ends a download unsuccessfully: it goes to standard error,
// followed by what and where when the link says so. On a terminal the
// current phase is one line that rewrites itself with its progress
// (ProgressLine); elsewhere only the status lines appear, so a log or a
// script sees no progress noise. With tracing every byte on the wire goes to
// standard error.
//
// The link reports on its worker thread and Tick comes from the main
// thread, so the terminal line is drawn under a lock.
class ConsoleReporter : public LinkObserver {
 public:
  ConsoleReporter(bool trace, WakeUp& done)
      : trace_(trace), terminal_(StandardOutputIsTerminal()), done_(done) {}

  void SetSizes(const TransferSizes& sizes) {
    std::lock_guard lock(mutex_);
    line_.SetSizes(sizes);
  }

  void OnCountdown(int seconds) override {
    std::lock_guard lock(mutex_);
    line_.OnCountdown(seconds);
  }

  void OnStatus(StatusCode code, const std::string& detail) override {
    {
      std::lock_guard lock(mutex_);
      const char* text = StatusText(code);
      if (terminal_) {
        ClearLine();
        const std::string ended = line_.OnStatus(code, Now());
        if (!ended.empty()) std::printf("%s\n", ended.c_str());
      } else if (text != nullptr && !EndsDownload(code)) {
        std::printf("%s\n", text);
      }
      if (EndsDownload(code)) {
        if (text != nullptr) EndLine(code, text);
      } else {
        Draw();
      }
      std::fflush(stdout);
      if (!detail.empty()) Diagnose(detail);
    }
    if (EndsDownload(code)) {
      elapsed_ = SecondsSince(started_);
      final_code_ = code;
      done_.Signal();
    }
  }

  // The percentages compare characters read with file sizes and stop short
  // of 100; the terminal line counts the bytes on the line instead.
  void OnProgress(int) override {}
  void OnFirmwareBytes(int) override {}

  void OnStartRefused(const std::error_code& error) override {
    std::lock_guard lock(mutex_);
    ClearLine();
    std::fprintf(stderr, "Error %d sending data to KLD58\n", error.value());
    Diagnose(error.message());
  }

  void OnWire(bool sent, const std::uint8_t* bytes, std::size_t size) override {
    if (sent && terminal_) {
      std::lock_guard lock(mutex_);
      line_.OnSent(size);
      // Records go out many times a second; a terminal needs a few updates.
      const auto now = Clock::now();
      if (now - last_drawn_ >= std::chrono::milliseconds(100)) {
        Draw();
        std::fflush(stdout);
      }
    }
    if (trace_) {
      // A trace line would tear the progress line apart; it is redrawn below.
      std::lock_guard lock(mutex_);
      ClearLine();
      Trace(sent, bytes, size);
    }
  }

  // The user confirmed the power prompt.
  void Begin() {
    std::lock_guard lock(mutex_);
    started_ = Clock::now();
    if (terminal_) {
      line_.Begin(Now());
      Draw();
    } else {
      std::printf("%s\n", kSynchronizingText);
    }
    std::fflush(stdout);
  }

  // Called now and then while the download runs: counts a wait down.
  void Tick() {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    Draw();
    std::fflush(stdout);
  }

  bool terminal() const { return terminal_; }
  StatusCode final_code() const { return final_code_; }
  double elapsed() const { return elapsed_; }

 private:
  double Now() const { return SecondsSince(started_); }

  // The last status: "All done" is the result, anything else a failure.
  void EndLine(StatusCode code, const char* text) {
    if (code == kStatusDone)
      std::printf("%s\n", text);
    else
      std::fprintf(stderr, "%s\n", text);
  }

  void Draw() {
    if (!terminal_) return;
    const std::string text = line_.Current(Now());
    std::printf("\r\033[K%s", text.c_str());
    line_shown_ = !text.empty();
    last_drawn_ = Clock::now();
  }

  void ClearLine() {
    if (!line_shown_) return;
    std::printf("\r\033[K");
    std::fflush(stdout);
    line_shown_ = false;
  }

  void Trace(bool sent, const std::uint8_t* bytes, std::size_t size) {
    std::string line;
    char buffer[8];
    for (std::size_t i = 0; i < size; ++i) {
      std::snprintf(buffer, sizeof buffer, " %02X", bytes[i]);
      line += buffer;
    }
    std::fprintf(stderr, "[%11.6f] %s%s\n", SecondsSince(started_), sent ? "TX" : "RX",
                 line.c_str());
  }

  const bool trace_;
  const bool terminal_;
  WakeUp& done_;
  std::mutex mutex_;
  ProgressLine line_;
  Clock::time_point started_ = Clock::now();
  Clock::time_point last_drawn_{};
  bool line_shown_ = false;
  std::atomic<StatusCode> final_code_{kStatusBoot};  // kStatusBoot: none yet
  std::atomic<double> elapsed_{0};
};

struct ToolOptions {
  DownloaderSettings settings;
  int baud = 9600;
  bool yes = false;
  bool trace = false;
  bool stats = false;
};

// What the help says about the line rate: the default and what it means for
// a firmware of a usual size.
std::string BaudHelp() {
  return "line rate (default " + std::to_string(kBaudRates[0]) + "; " +
         FirmwareTimeExample(kBaudRates[0]) + ")";
}

// Returns -1 when the options are fine, else the exit code.
int ParseOptions(int argc, char** argv, ToolOptions* options) {
  CLI::App app{
      "Downloads a boot image, a loader and a firmware file (Motorola S-records) into the flash "
      "of a KLD58 drive over a serial line, as the KLD58_Downloader dialog does."};
  DownloaderSettings& s = options->settings;
  app.add_option("--port", s.port,
                 "serial device: /dev/ttyUSB0, /dev/ttyS0 (COMn means /dev/ttyS(n-1))")
      ->type_name("DEVICE")
      ->required();
  app.add_option("--baud", options->baud, BaudHelp())
      ->type_name("RATE")
      ->check(CLI::IsMember(std::vector<int>(kBaudRates.begin(), kBaudRates.end())));
  app.add_option("--adapter", s.adapter_index,
                 "0 PCI SERVICE, paced by the drive's answers (default); 1 PCI 485/PCI COM, timed")
      ->type_name("N")
      ->check(CLI::IsMember({0, 1}));
  app.add_option("--boot", s.boot_file, "boot image S-record file")->type_name("FILE")->required();
  app.add_option("--loader", s.loader_file, "loader S-record file")->type_name("FILE")->required();
  app.add_option("--firmware", s.firmware_file, "firmware S-record file")
      ->type_name("FILE")
      ->required();
  app.add_flag("--yes", options->yes, "do not wait for Enter after the power prompt");
  app.add_flag("--trace", options->trace, "log every byte on the line to standard error");
  app.add_flag("--stats", options->stats,
               "print bytes sent and received and the download time to standard error");
  app.footer(
      "Status lines go to standard output; a failure goes to standard error with what and where.\n"
      "On a terminal each phase shows bytes sent, rate and time left.\n"
      "Exit codes: 0 all done; 1 the download failed, the port failed or the prompt was not\n"
      "answered; 2 wrong options or a file that cannot be opened; 130 Ctrl-C.");
  if (const int exit_code = base::ParseToolCommandLine(app, argc, argv, kExitUsage); exit_code >= 0)
    return exit_code;
  s.baud_index = BaudIndexForRate(options->baud);
  return -1;
}

enum class Answer { kConfirmed, kDeclined, kInterrupted };

// Waits for Enter on standard input; end of input declines, Ctrl-C interrupts.
Answer AskPowerPrompt(bool yes, const InterruptEvent& interrupt) {
  std::printf("%s\n", kPowerOnPrompt);
  if (!yes) std::printf("Press Enter when the drive is on again, or Ctrl-C to stop.\n");
  std::fflush(stdout);
  if (yes) return Answer::kConfirmed;
  for (;;) {
    Watch watches[2] = {{StandardInputHandle(), true}, {interrupt.handle(), true}};
    if (WaitForEvents(watches, std::nullopt) != WaitResult::kReady) continue;
    if (watches[1].readable) return Answer::kInterrupted;
    if (watches[0].ready()) {
      char c = 0;
      if (ReadStandardInputChar(&c) <= 0) return Answer::kDeclined;
      if (c == '\n') return Answer::kConfirmed;
    }
  }
}

}  // namespace

int RunDownloadTool(int argc, char** argv) {
  if (argc > 0) ToolName() = base::ProgramName(argv[0]);
  ToolOptions options;
  if (const int exit_code = ParseOptions(argc, argv, &options); exit_code >= 0) return exit_code;

  // Ctrl-C is taken as an event (before the worker starts, so no thread gets
  // the signal itself): the link is aborted first, then the tool ends.
  InterruptEvent interrupt;
  WakeUp done;
  if (!interrupt.Open() || !done.Open()) {
    Diagnose("cannot set up signal handling");
    return kExitFailed;
  }

  ConsoleReporter reporter(options.trace, done);
  DownloadSession session(reporter);
  const SetupResult setup = session.Prepare(options.settings);
  if (!setup.ok) {
    std::fprintf(stderr, "%s\n", setup.headline.c_str());
    if (const std::string detail = setup.Message(); !detail.empty()) Diagnose(detail);
    return setup.status == SetupResult::Status::kFileError ? kExitUsage : kExitFailed;
  }
  reporter.SetSizes(setup.sizes);

  switch (AskPowerPrompt(options.yes, interrupt)) {
    case Answer::kConfirmed:
      break;
    case Answer::kDeclined:
      session.Decline();
      Diagnose("no answer to the power prompt; nothing sent");
      return kExitFailed;
    case Answer::kInterrupted:
      session.Decline();
      std::fprintf(stderr, "%s\n", StatusText(kStatusAborted));
      return kExitInterrupted;
  }
  reporter.Begin();
  session.Confirm();

  bool interrupted = false;
  for (;;) {
    Watch watches[2] = {{done.handle(), true}, {interrupt.handle(), true}};
    // A terminal's line counts waits down; nothing else needs waking.
    std::optional<EventClock::time_point> redraw;
    if (reporter.terminal()) redraw = EventClock::now() + std::chrono::milliseconds(250);
    const WaitResult waited = WaitForEvents(watches, redraw);
    if (waited == WaitResult::kTimedOut) reporter.Tick();
    if (waited != WaitResult::kReady) continue;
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
  const StatusCode code = reporter.final_code();
  if (code == kStatusDone) return kExitDone;
  if (interrupted && code == kStatusAborted) return kExitInterrupted;
  return kExitFailed;
}

}  // namespace kld58
