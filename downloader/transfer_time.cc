/*
 * Estimates line time by counting the bytes sent both ways, and formats seconds for display;
 * FirmwareTimeExample joins the two for the help.
 */
#include "downloader/transfer_time.h"

#include <cmath>
#include <cstdio>

#include "downloader/wire.h"

namespace kld58 {

namespace {

constexpr int kBitsPerByte = 10;

}  // namespace

double FirmwareLineSeconds(std::uint64_t data_bytes, int record_data, int baud_rate) {
  // Without this guard the divisions below could divide by zero.
  if (record_data <= 0 || baud_rate <= 0) return 0;
  // Rounds up, so a short last record counts: 33 bytes in records of 32 give (33 + 31) / 32 = 2,
  // and then 33 + 2 * 7 + 2 = 49 bytes on the line.
  const std::uint64_t records = (data_bytes + record_data - 1) / record_data;
  const std::uint64_t answers = records;
  const std::uint64_t bytes = data_bytes + records * kPacketOverhead + answers;
  return static_cast<double>(bytes) * kBitsPerByte / baud_rate;
}

std::string FirmwareTimeExample(int baud_rate) {
  // A firmware of a usual size, in records as the usual tools write them.
  constexpr int kRecordData = 32;
  constexpr std::uint64_t kExampleBytes = 512 * 1024;
  return "512 KiB of firmware in " + std::to_string(kRecordData) + "-byte records take " +
         FormatDuration(FirmwareLineSeconds(kExampleBytes, kRecordData, baud_rate)) +
         " (minutes:seconds) on the line at " + std::to_string(baud_rate) + " baud";
}

std::string FormatDuration(double seconds) {
  // Rounding comes before the split into minutes, so 59.6 gives 1:00 and not 0:60.
  const long long whole = seconds > 0 ? std::llround(seconds) : 0;
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace kld58
