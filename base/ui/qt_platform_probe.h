#pragma once

// Qt ends the process when its platform cannot start (a DISPLAY that names
// no reachable server, for example). A console program that would like to
// show a dialog asks here first and falls back to another way of asking.

namespace base {

// True when a QGuiApplication can start on the platform the environment
// names. Call only while the process has no QApplication.
bool QtPlatformStarts(int& argc, char** argv);

}  // namespace base
