#pragma once

// Which kind of Prompt a console program should use, decided from its
// surroundings so that a run without a person never waits for an answer.

enum class PromptKind {
  kDialogs,         // a display is there: Qt message box and file dialog
  kConsole,         // no display, but standard input is a terminal
  kNonInteractive,  // neither: every question is cancelled
};

struct PromptSurroundings {
  const char* qt_platform = nullptr;      // QT_QPA_PLATFORM
  const char* x_display = nullptr;        // DISPLAY
  const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
  bool stdin_is_terminal = false;
  bool dialogs_built = false;  // the program was built with the Qt dialogs
};

// Qt's "offscreen" and "minimal" platforms show nothing to anybody, so they
// do not count as a display: a modal dialog there would wait for ever.
PromptKind ChoosePromptKind(const PromptSurroundings& surroundings);

// The surroundings of the running process.
PromptSurroundings CurrentSurroundings(bool dialogs_built);
