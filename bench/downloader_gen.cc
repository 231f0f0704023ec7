// Writes the three S-record files of a download benchmark into a folder:
// boot.sre (a full boot image), loader.sre (a 4 KiB loader) and firmware.sre
// (a firmware of the size asked for, 32 data bytes to an S2 record).
//
//   downloader_gen FOLDER [FIRMWARE_BYTES]     (default 524288)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "downloader/sim/srecord_writer.h"

namespace {

std::vector<std::uint8_t> Pseudorandom(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> data(size);
  for (std::uint8_t& byte : data) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return data;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::fprintf(stderr, "downloader_gen: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: downloader_gen FOLDER [FIRMWARE_BYTES]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const long size = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 512 * 1024;
  if (size <= 0 || size > 16 * 1024 * 1024) {
    std::fprintf(stderr, "downloader_gen: FIRMWARE_BYTES must be 1 to 16777216\n");
    return 2;
  }
  // The boot window ends one byte short of 0xFE00: 959 bytes at 0xFA40.
  const bool ok =
      Write(folder + "/boot.sre", kld58::FormatSRecordFile(0xFA40, Pseudorandom(959, 1), 32)) &&
      Write(folder + "/loader.sre", kld58::FormatSRecordFile(0x1000, Pseudorandom(4096, 2), 32)) &&
      Write(
          folder + "/firmware.sre",
          kld58::FormatSRecordFile(0x100000, Pseudorandom(static_cast<std::size_t>(size), 3), 32));
  return ok ? 0 : 1;
}
