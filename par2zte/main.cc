// par2zte: writes a device configuration from a parameter file and its
// device template.

#include <exception>
#include <iostream>
#include <memory>
#include <new>

#include "base/console_prompts.h"
#include "base/prompts.h"
#include "base/result.h"
#include "base/tools_root.h"
#include "par2zte/prompt_choice.h"
#include "par2zte/run_par2zte.h"
#ifdef PAR2ZTE_WITH_DIALOGS
#include "base/ui/qt_prompts.h"
constexpr bool kDialogsBuilt = true;
#else
constexpr bool kDialogsBuilt = false;
#endif

namespace {

// Settles the fallback first, by asking ChoosePromptKind as if no dialogs were built, because the
// dialog prompts take ownership of it for the case that the display can't be opened.
std::unique_ptr<base::Prompts> MakePrompts() {
  const PromptSurroundings surroundings = CurrentSurroundings(kDialogsBuilt);
  // Also the answer when the display turns out to be unusable.
  PromptSurroundings no_dialogs = surroundings;
  no_dialogs.dialogs_built = false;
  std::unique_ptr<base::Prompts> without_dialogs;
  if (ChoosePromptKind(no_dialogs) == PromptKind::kConsole) {
    without_dialogs = std::make_unique<base::ConsolePrompts>(std::cin, std::cout);
  } else {
    // Said when a question is answered Cancel, so that nobody wonders why.
    const bool display = ChoosePromptKind(surroundings) == PromptKind::kDialogs;
    // When dialogs were the choice, this object is needed only after the display failed to open,
    // so the reason says that instead of claiming there is no display.
    without_dialogs = std::make_unique<base::NonInteractivePrompts>(
        nullptr, display ? "the display cannot be opened and standard input is no terminal"
                         : "no display and standard input is no terminal");
  }
#ifdef PAR2ZTE_WITH_DIALOGS
  if (ChoosePromptKind(surroundings) == PromptKind::kDialogs) {
    return std::make_unique<base::QtPrompts>(nullptr, std::move(without_dialogs));
  }
#endif
  return without_dialogs;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Made inside the try, so a failure here also ends with a message and exit code 3, the code
    // for a failed conversion.
    std::unique_ptr<base::Prompts> prompts = MakePrompts();
    const int code = par2zte::RunPar2zte(std::vector<std::string>(argv, argv + argc),
                                         base::ToolsRoot(), std::cout, *prompts);
    std::cout.flush();
    return code;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first for this fixed text
    // to be printed.
    std::cout << "Fatal Error: " << base::kOutOfMemory << std::endl;
    return 3;
  } catch (const std::exception& e) {
    std::cout << "Fatal Error: " << e.what() << std::endl;
    return 3;
  }
}
