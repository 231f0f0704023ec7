#include "nodeaddr/adapter.h"

#include <map>

namespace nodeaddr {

std::vector<Adapter> OrderAdapters(const std::vector<Adapter>& found) {
  std::map<std::string, std::uint32_t> byName;
  for (const Adapter& adapter : found) byName[adapter.name] = adapter.address;
  std::vector<Adapter> ordered;
  for (const auto& [name, address] : byName) ordered.push_back({name, address});
  return ordered;
}

}  // namespace nodeaddr
