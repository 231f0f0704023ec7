#include "nodeaddr/family.h"

#include <cctype>

namespace nodeaddr {

namespace {

constexpr FamilyInfo kFamilies[] = {
    {Family::K40, "k40", "K40-K46-K48 Ethernet Cfg", 0, 502},
    {Family::Ctl500, "ctl500", "Set IP for CTL500/ETX200/OKTA_20-40", 6767, 6767},
    {Family::Pwx, "pwx", "Set IP for Flexon/PWX4", 502, 502},
    {Family::Qte, "qte", "Set IP for QTE-EthernetIP", 0, 502},
};

}  // namespace

const FamilyInfo& InfoOf(Family family) { return kFamilies[static_cast<int>(family)]; }

std::optional<Family> FamilyByName(std::string_view name) {
  for (const FamilyInfo& info : kFamilies) {
    std::string_view known = info.name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      same = same && std::tolower(static_cast<unsigned char>(name[i])) == known[i];
    }
    if (same) return info.family;
  }
  return std::nullopt;
}

}  // namespace nodeaddr
