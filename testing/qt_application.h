#pragma once

// The one QApplication of a widget test binary. Widgets need it before the
// first of them is made, and a process may hold only one.

namespace testkit {

// Makes the application on the first call (named `name`, without command-line
// arguments); later calls keep the one there is.
void EnsureQtApplication(const char* name);

}  // namespace testkit
