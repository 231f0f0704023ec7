/*
 * Runs ChoosePromptKind over a table of hand-filled surroundings, so the results do not depend on
 * the environment or terminal of the test run.
 */
#include "par2zte/prompt_choice.h"

#include <gtest/gtest.h>

namespace {
TEST(PromptChoiceTest, PicksDialogsConsoleOrNobody) {
  struct Case {
    // Null stands for a variable that is not set, "" for one set to nothing; both count as absent.
    const char* qpa;
    const char* display;
    const char* wayland;
    bool terminal;
    bool dialogs;
    PromptKind kind;
  } cases[] = {
      {nullptr, ":0", nullptr, false, true, PromptKind::kDialogs},
      {nullptr, nullptr, "wayland-0", true, true, PromptKind::kDialogs},
      {"xcb", nullptr, nullptr, false, true, PromptKind::kDialogs},
      {nullptr, ":0", nullptr, true, false, PromptKind::kConsole},
      {nullptr, nullptr, nullptr, true, true, PromptKind::kConsole},
      {"offscreen", ":0", nullptr, true, true, PromptKind::kConsole},
      {"offscreen", nullptr, nullptr, false, true, PromptKind::kNonInteractive},
      {nullptr, "", "", false, true, PromptKind::kNonInteractive},
      {nullptr, nullptr, nullptr, false, true, PromptKind::kNonInteractive},
  };
  for (const Case& c : cases) {
    PromptSurroundings s;
    s.qt_platform = c.qpa;
    s.x_display = c.display;
    s.wayland_display = c.wayland;
    s.stdin_is_terminal = c.terminal;
    s.dialogs_built = c.dialogs;
    // Null is shown as "-" in the failure text, because a null character pointer must not be
    // streamed.
    EXPECT_EQ(ChoosePromptKind(s), c.kind)
        << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " " << c.terminal;
  }
}

}  // namespace
