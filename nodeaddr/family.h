#pragma once
// The four device families: their names on the command line and their UDP
// ports. (Each dialog's title is in its form file.)

#include <cstdint>
#include <optional>
#include <string_view>

namespace nodeaddr {

enum class Family { kK40, kCtl500, kPwx, kQte };

struct FamilyInfo {
  Family family;
  const char* name;           // "k40", "ctl500", "pwx", "qte"
  std::uint16_t local_port;   // 0: any
  std::uint16_t device_port;  // where the broadcasts go
};

const FamilyInfo& InfoOf(Family family);
// By command line name, without regard to case.
std::optional<Family> FamilyByName(std::string_view name);

// How long a request waits for its answer.
inline constexpr int kReplyTimeoutMs = 3000;

}  // namespace nodeaddr
