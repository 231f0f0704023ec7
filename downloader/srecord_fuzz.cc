// libFuzzer target: any bytes as an S-record file. The reader must give a
// result for every record without reading outside its buffers, keep each
// data count within the record buffer, and the boot image loader must stay
// inside its 960 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "downloader/srecord_reader.h"
#include "downloader/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kld58::DownloadFile file = kld58::DownloadFileFromText(
      "fuzz.sre", std::string(reinterpret_cast<const char*>(data), size));
  kld58::SRecordReader reader(file);
  int count;
  std::uint64_t previous = 0;
  while ((count = reader.ReadRecord()) > 0) {
    if (count > kld58::kRecordBufferSize) std::abort();
    if (reader.consumed_count() <= previous) std::abort();  // every call makes progress
    previous = reader.consumed_count();
  }
  if (count < 0 && reader.problem().ok) std::abort();

  kld58::SRecordReader boot_reader(file);
  kld58::BootImage image;
  if (kld58::LoadBootImage(boot_reader, &image).ok && image[kld58::kBootImageSize - 1] != 0)
    std::abort();
  return 0;
}
