#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <map>

#include "nodeaddr/adapter.h"

namespace nodeaddr {

std::vector<Adapter> EnumerateAdapters() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  // Every interface appears once per address family; an interface without
  // an IPv4 address still counts, as 0.0.0.0.
  std::map<std::string, std::uint32_t> first_ipv4;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    auto [it, added] = first_ipv4.try_emplace(entry->ifa_name, 0);
    bool ipv4 = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET;
    if (ipv4 && it->second == 0) {
      it->second = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
  }
  freeifaddrs(list);
  std::vector<Adapter> found;
  for (const auto& [name, address] : first_ipv4) found.push_back({name, address});
  return OrderAdapters(found);
}

}  // namespace nodeaddr
