// gen-par [--ordered] N OUT.par: writes a deterministic synthetic parameter
// file with N parameters; --ordered gives as many SEQ and MENUPOS records as
// half the parameters over 200 menus (see bench/par_generator.h).
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/par_generator.h"

int main(int argc, char** argv) {
  ParShape shape = ParShape::kSpread;
  if (argc == 4 && std::string_view(argv[1]) == "--ordered") {
    shape = ParShape::kOrdered;
    ++argv;
    --argc;
  }
  if (argc != 3) {
    std::cerr << "usage: gen-par [--ordered] N OUT.par\n";
    return 2;
  }
  int n = -1;
  const char* end = argv[1] + std::strlen(argv[1]);
  auto [ptr, ec] = std::from_chars(argv[1], end, n);
  if (ec != std::errc() || ptr != end || n < 0 || n > 10000000) {
    std::cerr << "gen-par: N must be a whole number from 0 to 10000000, got \"" << argv[1]
              << "\"\n";
    return 2;
  }
  if (const base::Result written = WriteParFile(n, argv[2], shape); !written) {
    std::cerr << "gen-par: " << written.Message() << '\n';
    return 1;
  }
  return 0;
}
