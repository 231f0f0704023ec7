// Removing temporary files on Ctrl+C, Ctrl+Break or when the console window
// closes: Windows calls a console control handler in a thread of its own,
// and when the handler declines the event the default handler ends the
// process with STATUS_CONTROL_C_EXIT, as an interrupted program ends there.
#include <windows.h>

#include <mutex>

#include "base/interrupt_registry.h"
#include "base/remove_on_interrupt.h"

namespace base {

namespace {

InterruptRegistry<wchar_t> g_files;

BOOL WINAPI RemoveFilesAndDecline(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_files.RemoveAll([](const wchar_t* path) { DeleteFileW(path); });
      break;
    default:
      break;
  }
  // Not handled: the next handler (in the end the default one) decides, so a
  // program with a handler of its own still gets the event.
  return FALSE;
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& file) {
  static std::once_flag installed;
  std::call_once(installed, [] { SetConsoleCtrlHandler(RemoveFilesAndDecline, TRUE); });
  // Absolute, as the current folder may change before an event comes.
  std::error_code ec;
  const std::wstring path = std::filesystem::absolute(file, ec).wstring();
  if (!ec) slot_ = g_files.Claim(path);
}

RemoveOnInterrupt::~RemoveOnInterrupt() { g_files.Release(slot_); }

}  // namespace base
