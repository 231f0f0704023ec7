// winsock2.h must come before the IP Helper headers.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
// clang-format on

#include "nodeaddr/adapter_win32.h"

#include <memory>

#include "base/windows_api_win32.h"

namespace nodeaddr {

std::vector<SystemAdapter> ReadSystemAdapters() {
  constexpr ULONG kFlags =
      GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  // The list may grow between asking for its size and reading it.
  ULONG size = 16 * 1024;
  std::unique_ptr<std::uint64_t[]> buffer;
  ULONG status = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 4 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.reset(new std::uint64_t[size / sizeof(std::uint64_t) + 1]);
    status = GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                  reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
  }
  if (status != NO_ERROR) return {};
  std::vector<SystemAdapter> found;
  for (auto* entry = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()); entry;
       entry = entry->Next) {
    SystemAdapter system;
    Adapter& adapter = system.adapter;
    // The friendly name is the one the user sees ("Ethernet", "WLAN").
    adapter.name = base::Narrow(entry->FriendlyName ? entry->FriendlyName : L"");
    adapter.up = entry->OperStatus == IfOperStatusUp;
    adapter.loopback = entry->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    for (auto* unicast = entry->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      const SOCKADDR* address = unicast->Address.lpSockaddr;
      if (address && address->sa_family == AF_INET) {
        adapter.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        break;
      }
    }
    system.index = entry->IfIndex;
    found.push_back(std::move(system));
  }
  return found;
}

std::vector<Adapter> EnumerateAdapters() {
  std::vector<Adapter> found;
  for (SystemAdapter& system : ReadSystemAdapters()) found.push_back(std::move(system.adapter));
  return OrderAdapters(found);
}

}  // namespace nodeaddr
