#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/tools_root.h"
#include "par2ztt/convert_par_file.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int exit_code = par2ztt::ConvertParFile(args, base::ToolsRoot(), std::cout);
    std::cout.flush();
    return exit_code;
  } catch (const std::bad_alloc&) {
    // Out of memory: a message and the conversion's failure code, never an
    // abort. Templates are only ever replaced whole.
    std::cout << "\nFatal Error: " << base::kOutOfMemory << "\n\n";
    return 3;
  } catch (const std::exception& e) {
    std::cout << "\nFatal Error: " << e.what() << "\n\n";
    return 3;
  }
}
