// The process runner on Windows: CreateProcessW with a command line quoted
// by the rules the Microsoft C runtime splits it by (so every argument
// arrives as given, and no shell sees it), pipes read and written by one
// thread each (anonymous pipes cannot be waited on together), and a job
// object per child: ending the job ends every program the child started,
// and the job ends with us, so no child outlives the program that started it.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "base/ignore_case.h"
#include "base/process_runner.h"
#include "base/process_state.h"
#include "base/windows_api_win32.h"

namespace base {

namespace {

using Clock = std::chrono::steady_clock;

// A program ended by Kill() or a time limit reports what a program killed on
// POSIX reports, so that callers read one outcome on both systems.
constexpr int kKilledSignal = 9;
constexpr int kInterruptedSignal = 2;
constexpr UINT kKilledExitCode = 128 + kKilledSignal;

void CloseHandleOnce(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// One argument as the C runtime reads it back: quoted when it is empty or
// holds a blank or a quote; inside quotes a quote is escaped with a
// backslash, and backslashes are doubled where a quote follows them (the
// closing one included). Other backslashes stand for themselves.
void AppendQuoted(const std::wstring& argument, std::wstring& line) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
  // The program's own name is read up to the next quote, without escapes;
  // a file name cannot hold a quote.
  std::wstring line = L"\"" + Widen(argv[0]) + L"\"";
  for (std::size_t i = 1; i < argv.size(); ++i) {
    line += L' ';
    AppendQuoted(Widen(argv[i]), line);
  }
  return line;
}

// Our environment with `changes` applied, as the block CreateProcessW takes.
// Names compare without regard to case, as Windows does.
std::wstring EnvironmentBlock(const EnvironmentChanges& changes) {
  std::wstring block;
  wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; entry && *entry; entry += wcslen(entry) + 1) {
    const std::string text = Narrow(entry);
    // Entries of the per-drive current folders start with "=".
    const std::string name = text.substr(0, text.find('=', 1));
    bool changed = false;
    for (const auto& change : changes) changed = changed || EqualsIgnoreCase(change.first, name);
    if (!changed) block.append(entry).push_back(L'\0');
  }
  if (inherited) FreeEnvironmentStringsW(inherited);
  for (const auto& [name, value] : changes) {
    if (value) block.append(Widen(name + "=" + *value)).push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

// The program to start: the path as given, or with ".exe" added when only
// that exists, as Windows programs are named without it.
std::wstring ProgramPath(const std::string& program) {
  std::wstring path = Widen(program);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetFileAttributesW((path + L".exe").c_str()) != INVALID_FILE_ATTRIBUTES) {
    path += L".exe";
  }
  return path;
}

// An inheritable pipe: `child_end` goes to the child, `ours` stays here.
bool MakePipe(HANDLE* ours, HANDLE* child_end, bool child_reads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
  *ours = child_reads ? write_end : read_end;
  *child_end = child_reads ? read_end : write_end;
  SetHandleInformation(*ours, HANDLE_FLAG_INHERIT, 0);
  return true;
}

// An inheritable copy of one of our standard handles, or the null device
// when we have none.
HANDLE InheritableCopy(DWORD which, DWORD access) {
  HANDLE ours = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (ours != nullptr && ours != INVALID_HANDLE_VALUE &&
      DuplicateHandle(GetCurrentProcess(), ours, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS)) {
    return copy;
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

HANDLE NullDevice(DWORD access) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

// Inheritable handles exist only from their creation to the child's start;
// two children started at once from two threads must not get each other's
// pipe ends (a pipe would then never end).
std::mutex g_start_mutex;

}  // namespace

// The output's lock and condition serve the input queue too: the writer
// waits on them for input.
struct Process::State : ProcessState {
  using ProcessState::ProcessState;

  HANDLE process = nullptr;
  HANDLE job = nullptr;
  DWORD pid = 0;
  bool killed = false;

  HANDLE in = nullptr, out_pipe = nullptr, err_pipe = nullptr;
  std::thread writer, out_reader, err_reader;

  std::string pending_input;
  bool close_input = false;
  std::atomic<int> readers_running = 0;
  std::optional<ProcessResult> result;

  void EndAll() {
    if (!process || result) return;
    killed = true;
    if (job) TerminateJobObject(job, kKilledExitCode);
    TerminateProcess(process, kKilledExitCode);
  }
  void Read(HANDLE pipe, OutputStream stream);
  void Write();
  void JoinIo();
};

void Process::State::Read(HANDLE pipe, OutputStream stream) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    output.Append(stream, std::string_view(buffer, got));
  }
  // The output ends with the last reader.
  if (--readers_running == 0) output.End();
}

void Process::State::Write() {
  for (;;) {
    std::string chunk;
    {
      std::unique_lock lock(output.mutex());
      output.changed().wait(lock, [&] { return !pending_input.empty() || close_input; });
      if (pending_input.empty()) break;
      chunk.swap(pending_input);
    }
    std::string_view rest = chunk;
    while (!rest.empty()) {
      DWORD written = 0;
      const DWORD piece = rest.size() > 65536 ? 65536 : static_cast<DWORD>(rest.size());
      // Fails once the child no longer reads; what is left is dropped.
      if (!WriteFile(in, rest.data(), piece, &written, nullptr)) {
        std::lock_guard lock(output.mutex());
        pending_input.clear();
        close_input = true;
        rest = {};
        break;
      }
      rest.remove_prefix(written);
    }
  }
  CloseHandleOnce(in);
}

void Process::State::JoinIo() {
  {
    std::lock_guard lock(output.mutex());
    close_input = true;
  }
  output.changed().notify_all();
  for (std::thread* thread : {&writer, &out_reader, &err_reader}) {
    if (thread->joinable()) thread->join();
  }
  CloseHandleOnce(out_pipe);
  CloseHandleOnce(err_pipe);
}

Process::Process(const std::vector<std::string>& argv, const ProcessOptions& options,
                 bool open_input)
    : state_(std::make_unique<State>(argv, options)) {
  State& s = *state_;
  if (argv.empty()) return;
  const std::wstring folder = Widen(options.working_folder);
  if (!folder.empty()) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      const std::error_code ec = attributes == INVALID_FILE_ATTRIBUTES
                                     ? LastWindowsError()
                                     : std::make_error_code(std::errc::not_a_directory);
      s.start_error =
          s.program + ": cannot start in " + options.working_folder + ": " + ec.message();
      return;
    }
  }

  const InputMode input_mode = open_input ? InputMode::kText : options.input_mode;
  const bool feed = input_mode == InputMode::kText;
  const bool capture = options.output_mode != OutputMode::kInherit;
  const bool separate = options.output_mode == OutputMode::kSeparate;

  std::lock_guard start(g_start_mutex);
  HANDLE child_in = nullptr, child_out = nullptr, child_err = nullptr;
  auto close_child_ends = [&] {
    CloseHandleOnce(child_in);
    CloseHandleOnce(child_out);
    if (separate || !capture) CloseHandleOnce(child_err);
  };
  bool made = true;
  if (feed) {
    made = MakePipe(&s.in, &child_in, true);
  } else {
    child_in = input_mode == InputMode::kNone ? NullDevice(GENERIC_READ)
                                              : InheritableCopy(STD_INPUT_HANDLE, GENERIC_READ);
  }
  if (capture) {
    made = made && MakePipe(&s.out_pipe, &child_out, false);
    if (separate) {
      made = made && MakePipe(&s.err_pipe, &child_err, false);
    } else {
      child_err = child_out;
    }
  } else {
    child_out = InheritableCopy(STD_OUTPUT_HANDLE, GENERIC_WRITE);
    child_err = InheritableCopy(STD_ERROR_HANDLE, GENERIC_WRITE);
  }
  if (!made) {
    s.start_error = s.program + ": cannot start: " + LastWindowsError().message();
    close_child_ends();
    CloseHandleOnce(s.in);
    CloseHandleOnce(s.out_pipe);
    CloseHandleOnce(s.err_pipe);
    return;
  }

  // Only the three standard handles are handed down, whatever else of ours
  // is inheritable.
  HANDLE inherited[3] = {child_in, child_out, child_err};
  const DWORD inherited_count = child_err == child_out ? 2 : 3;
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<char> list_memory(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  const bool have_list =
      InitializeProcThreadAttributeList(attributes, 1, 0, &list_size) &&
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                inherited_count * sizeof(HANDLE), nullptr, nullptr);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = child_in;
  startup.StartupInfo.hStdOutput = child_out;
  startup.StartupInfo.hStdError = child_err;
  if (have_list) startup.lpAttributeList = attributes;

  // Suspended until it is in its job, so that nothing it starts escapes.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED;
  if (have_list) flags |= EXTENDED_STARTUPINFO_PRESENT;
  if (s.own_group) flags |= CREATE_NEW_PROCESS_GROUP;
  std::wstring program = ProgramPath(s.program);
  std::wstring command_line = CommandLine(argv);
  std::wstring environment = EnvironmentBlock(options.environment);
  PROCESS_INFORMATION started{};
  const bool ok =
      CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                     environment.data(), folder.empty() ? nullptr : folder.c_str(),
                     &startup.StartupInfo, &started) != 0;
  const std::error_code start_failure = ok ? std::error_code() : LastWindowsError();
  if (have_list) DeleteProcThreadAttributeList(attributes);
  close_child_ends();
  if (!ok) {
    s.start_error = s.program + ": cannot start: " + start_failure.message();
    CloseHandleOnce(s.in);
    CloseHandleOnce(s.out_pipe);
    CloseHandleOnce(s.err_pipe);
    return;
  }

  s.process = started.hProcess;
  s.pid = started.dwProcessId;
  s.job = CreateJobObjectW(nullptr, nullptr);
  if (s.job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(s.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    // Without a job (an older system refusing a nested one) only the child
    // itself can be ended.
    if (!AssignProcessToJobObject(s.job, s.process)) CloseHandleOnce(s.job);
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);

  if (!open_input && input_mode == InputMode::kText) {
    s.pending_input = options.input;
    s.close_input = true;
  }
  if (s.in) s.writer = std::thread([&s] { s.Write(); });
  s.readers_running = (s.out_pipe ? 1 : 0) + (s.err_pipe ? 1 : 0);
  s.output.Begin(s.readers_running > 0);
  if (s.out_pipe) s.out_reader = std::thread([&s] { s.Read(s.out_pipe, OutputStream::kOut); });
  if (s.err_pipe) s.err_reader = std::thread([&s] { s.Read(s.err_pipe, OutputStream::kErr); });
}

Process::~Process() {
  State& s = *state_;
  if (s.process && !s.result) {
    s.EndAll();
    WaitForSingleObject(s.process, INFINITE);
  }
  // The job's last handle: whatever of the tree still runs ends with it.
  CloseHandleOnce(s.job);
  s.JoinIo();
  CloseHandleOnce(s.process);
}

bool Process::started() const { return state_->process != nullptr; }

ProcessState& Process::shared() const { return *state_; }

void Process::SendInput(const std::string& text) {
  {
    std::lock_guard lock(state_->output.mutex());
    if (!state_->writer.joinable() || state_->close_input) return;
    state_->pending_input += text;
  }
  state_->output.changed().notify_all();
}

void Process::EndInput() {
  {
    std::lock_guard lock(state_->output.mutex());
    state_->close_input = true;
  }
  state_->output.changed().notify_all();
}

// A console program is asked to end by Ctrl+Break: Ctrl+C cannot be sent to
// one process group alone. Without a group of its own the child shares ours,
// and the event would reach us too, so nothing is sent.
void Process::Interrupt() {
  if (state_->process && !state_->result && state_->own_group) {
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, state_->pid);
  }
}

void Process::Terminate() { Interrupt(); }

void Process::Kill() { state_->EndAll(); }

ProcessResult Process::Wait(std::chrono::milliseconds limit) {
  State& s = *state_;
  if (s.result) return *s.result;
  ProcessResult result;
  if (!s.process) {
    result.error = s.start_error;
    return result;
  }
  result.started = true;
  const bool limited = limit.count() > 0;
  const Clock::time_point deadline = Clock::now() + limit;
  if (WaitForSingleObject(s.process, limited ? static_cast<DWORD>(limit.count()) : INFINITE) ==
      WAIT_TIMEOUT) {
    result.timed_out = true;
    s.EndAll();
    WaitForSingleObject(s.process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(s.process, &code);
  if (result.timed_out) {
    result.error = s.program + ": still running after " + std::to_string(limit.count()) + " ms";
  } else if (s.killed) {
    result.signal = kKilledSignal;
    result.exit_code = 128 + kKilledSignal;
    result.error = s.program + ": ended by signal " + std::to_string(kKilledSignal);
  } else if (code == static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) {
    // How the default handler ends a program on Ctrl+C or Ctrl+Break.
    result.signal = kInterruptedSignal;
    result.exit_code = 128 + kInterruptedSignal;
    result.error = s.program + ": ended by signal " + std::to_string(kInterruptedSignal);
  } else {
    result.exited = true;
    result.exit_code = static_cast<int>(code);
  }

  // A program the child left behind may still hold the output open: it is
  // ended at the deadline, with the job.
  EndInput();
  s.output.WaitForEnd(limited ? std::optional(deadline) : std::nullopt, [&s] {
    if (s.job) TerminateJobObject(s.job, kKilledExitCode);
  });
  s.JoinIo();
  s.output.CopyTo(result);
  s.result = result;
  return result;
}

}  // namespace base
