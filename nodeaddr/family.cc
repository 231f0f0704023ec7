#include "nodeaddr/family.h"

#include "base/ignore_case.h"

namespace nodeaddr {

namespace {

// InfoOf indexes this table with the enum value, so the rows must follow the order of Family.
constexpr FamilyInfo kFamilies[] = {
    {Family::kK40, "k40", 0, 502},
    {Family::kCtl500, "ctl500", 6767, 6767},
    {Family::kPwx, "pwx", 502, 502},
    {Family::kQte, "qte", 0, 502},
};

}  // namespace

const FamilyInfo& InfoOf(Family family) { return kFamilies[static_cast<int>(family)]; }

std::optional<Family> FamilyByName(std::string_view name) {
  for (const FamilyInfo& info : kFamilies) {
    if (base::EqualsIgnoreCase(name, info.name)) return info.family;
  }
  return std::nullopt;
}

}  // namespace nodeaddr
