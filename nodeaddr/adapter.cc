/*
 * Passes the adapters through a map keyed by name, which sorts them and lets a later duplicate
 * overwrite the address.
 */
#include "nodeaddr/adapter.h"

#include <map>

namespace nodeaddr {

std::vector<Adapter> OrderAdapters(const std::vector<Adapter>& found) {
  std::map<std::string, std::uint32_t> by_name;
  for (const Adapter& adapter : found) by_name[adapter.name] = adapter.address;
  std::vector<Adapter> ordered;
  for (const auto& [name, address] : by_name) ordered.push_back({name, address});
  return ordered;
}

}  // namespace nodeaddr
