// nodeaddr: the address tool on the command line (see nodeaddr/tool.h).
#include <iostream>

#include "nodeaddr/tool.h"
#ifdef NODEADDR_WITH_DIALOGS
#include "nodeaddr/ui/show_dialog.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef NODEADDR_WITH_DIALOGS
  return nodeaddr::RunTool(args, std::cout, std::cerr, nodeaddr::RunDialogCommand);
#else
  return nodeaddr::RunTool(args, std::cout, std::cerr);
#endif
}
