/*
 * Picks how questions reach the user: a dialog when one was built and can be shown, else the
 * terminal, else nobody; reading the environment is kept apart from choosing, so the choice
 * depends on its argument alone.
 */
#include "par2zte/prompt_choice.h"

#include <cstdlib>
#include <string_view>

#include "base/terminal.h"

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool HasDisplay(const PromptSurroundings& s) {
  // A platform name decides alone; DISPLAY and WAYLAND_DISPLAY are then not looked at.
  if (IsSet(s.qt_platform)) {
    const std::string_view platform(s.qt_platform);
    return platform != "offscreen" && platform != "minimal";
  }
  return IsSet(s.x_display) || IsSet(s.wayland_display);
}

}  // namespace

PromptKind ChoosePromptKind(const PromptSurroundings& surroundings) {
  if (surroundings.dialogs_built && HasDisplay(surroundings)) return PromptKind::kDialogs;
  if (surroundings.stdin_is_terminal) return PromptKind::kConsole;
  return PromptKind::kNonInteractive;
}

PromptSurroundings CurrentSurroundings(bool dialogs_built) {
  PromptSurroundings s;
  s.qt_platform = std::getenv("QT_QPA_PLATFORM");
  s.x_display = std::getenv("DISPLAY");
  s.wayland_display = std::getenv("WAYLAND_DISPLAY");
  s.stdin_is_terminal = base::StandardInputIsTerminal();
  s.dialogs_built = dialogs_built;
  return s;
}
