#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

#include "nodeaddr/adapter.h"

namespace nodeaddr {

std::vector<Adapter> EnumerateAdapters() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  // Every interface appears once per address family; an interface without
  // an IPv4 address still counts, as 0.0.0.0.
  std::map<std::string, Adapter> by_name;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    auto [it, added] = by_name.try_emplace(entry->ifa_name, Adapter{entry->ifa_name});
    Adapter& adapter = it->second;
    adapter.up = (entry->ifa_flags & IFF_UP) != 0;
    adapter.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    bool ipv4 = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET;
    if (ipv4 && adapter.address == 0) {
      adapter.address = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
  }
  freeifaddrs(list);
  std::vector<Adapter> found;
  for (const auto& [name, adapter] : by_name) found.push_back(adapter);
  return OrderAdapters(found);
}

}  // namespace nodeaddr
