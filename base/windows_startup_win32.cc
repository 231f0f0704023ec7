// Linked into every Windows program of the suite (cmake/Windows.cmake): what
// each program needs set up before main runs.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

UINT g_console_code_page = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(g_console_code_page); }

struct WindowsStartup {
  WindowsStartup() {
    // Our text is UTF-8; the console shows it as such only in code page
    // 65001. The user's console gets its own page back when we end.
    g_console_code_page = GetConsoleOutputCP();
    if (g_console_code_page != 0 && g_console_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(RestoreConsoleCodePage);
    }
    // Line ends as written ("\n"), not turned into CR LF: the programs'
    // output has the same bytes on both systems, for the programs and tools
    // that read it.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const WindowsStartup g_startup;

}  // namespace
