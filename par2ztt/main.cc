#include <iostream>
#include <string>
#include <vector>

#include "par2ztt/convert_par_file.h"
#include "par2ztt/tools_root.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int exitCode =
      par2ztt::ConvertParFile(args, par2ztt::ToolsRootFromEnvironment(), std::cout);
  std::cout.flush();
  return exitCode;
}
