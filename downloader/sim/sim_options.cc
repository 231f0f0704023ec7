/*
 * Turns one fault argument into a DriveFault by splitting it at the first colon into a state name
 * and an optional number. The fault is built in a local copy and handed over only when everything
 * has parsed.
 */
#include "downloader/sim/sim_options.h"

#include <climits>
#include <cstdlib>

namespace kld58 {

base::Result ParseDriveFault(DriveFault::Kind kind, const std::string& text, DriveFault* fault) {
  base::Result result;
  const std::size_t colon = text.find(':');
  // Without a colon find gives npos, and substr then takes the whole text.
  const std::string name = text.substr(0, colon);
  DriveFault parsed;
  parsed.kind = kind;
  if (!StateFromName(name, &parsed.state)) {
    result.Fail({}, "'" + name +
                        "' is not a state (sync, boot-data, boot-end, loader-record, "
                        "loader-start, clear-offsets, erase, application-record, verify)");
    return result;
  }
  if (colon != std::string::npos) {
    const bool takes_number =
        kind == DriveFault::Kind::kLateAnswer || kind == DriveFault::Kind::kDropLine;
    const std::string number = text.substr(colon + 1);
    char* end = nullptr;
    // strtoll saturates out of range, and every saturated value lies outside
    // 1..INT_MAX, so the range check refuses an overflow too.
    const long long value = std::strtoll(number.c_str(), &end, 10);
    // strtoll stops at the first character it can't use, so "30x" leaves end on the "x" and is
    // refused.
    if (!takes_number || number.empty() || *end != '\0' || value < 1 ||
        value > INT_MAX) {
      result.Fail({}, takes_number
                          ? "'" + number + "' in '" + text + "' is not a positive whole number"
                          : "'" + text + "' takes no number");
      return result;
    }
    if (kind == DriveFault::Kind::kLateAnswer)
      parsed.late_ms = static_cast<int>(value);
    else
      parsed.nth = static_cast<int>(value);
  }
  *fault = parsed;
  result.ok = true;
  return result;
}

}  // namespace kld58
