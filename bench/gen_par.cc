// gen-par N OUT.par: writes a deterministic synthetic parameter file with N
// parameters (see bench/par_generator.h).
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "bench/par_generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen-par N OUT.par\n";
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
  std::string error;
  if (!WriteParFile(n, argv[2], &error)) {
    std::cerr << "gen-par: " << error << '\n';
    return 1;
  }
  return 0;
}
