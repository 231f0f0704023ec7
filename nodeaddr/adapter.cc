#include "nodeaddr/adapter.h"

#include <algorithm>
#include <map>

namespace nodeaddr {

std::vector<Adapter> OrderAdapters(const std::vector<Adapter>& found) {
  std::map<std::string, Adapter> by_name;
  for (const Adapter& adapter : found) by_name[adapter.name] = adapter;
  std::vector<Adapter> ordered;
  for (const auto& [name, adapter] : by_name) ordered.push_back(adapter);
  return ordered;
}

std::optional<Adapter> DefaultAdapter(const std::vector<Adapter>& adapters) {
  auto usable = std::find_if(adapters.begin(), adapters.end(), [](const Adapter& a) {
    return a.up && !a.loopback && a.address != 0;
  });
  if (usable == adapters.end()) return std::nullopt;
  return *usable;
}

}  // namespace nodeaddr
