// nodeaddr: the address tool on the command line (see nodeaddr/tool.h).
#include <iostream>

#include "nodeaddr/tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return nodeaddr::RunTool(args, std::cout, std::cerr);
}
