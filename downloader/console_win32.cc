#include <windows.h>

#include "downloader/console.h"

namespace kld58 {

namespace {

// Set by the console's control handler, which has no place for a context.
HANDLE interrupt_event = nullptr;

BOOL WINAPI OnControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  if (interrupt_event) SetEvent(interrupt_event);
  return TRUE;  // taken: the tool aborts the link first, then ends
}

}  // namespace

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// A console's input is signalled while input events wait; a file or a pipe
// counts as ready at once and its read then waits for the byte.
NativeHandle StandardInputHandle() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input && input != INVALID_HANDLE_VALUE ? reinterpret_cast<NativeHandle>(input) : kNoHandle;
}

int ReadStandardInputChar(char* c) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD got = 0;
  if (!ReadFile(input, c, 1, &got, nullptr)) {
    // A pipe whose writer ended is the end of input, as on POSIX.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return static_cast<int>(got);
}

InterruptEvent::~InterruptEvent() {
  if (handle_ == kNoHandle) return;
  SetConsoleCtrlHandler(OnControl, FALSE);
  interrupt_event = nullptr;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool InterruptEvent::Open() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) return false;
  interrupt_event = event;
  if (!SetConsoleCtrlHandler(OnControl, TRUE)) {
    interrupt_event = nullptr;
    CloseHandle(event);
    return false;
  }
  handle_ = reinterpret_cast<NativeHandle>(event);
  return true;
}

void InterruptEvent::Consume() { ResetEvent(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace kld58
