#pragma once
// The local network adapters a dialog offers: name (also its description)
// and first IPv4 address.

#include <cstdint>
#include <string>
#include <vector>

namespace nodeaddr {

struct Adapter {
  std::string name;
  std::uint32_t address = 0;  // numeric value; 0 when it has no IPv4 address
};

// Sorted by name; of two adapters with one name the later one stays.
std::vector<Adapter> OrderAdapters(const std::vector<Adapter>& found);

// The system's adapters, in the order above. Empty when the list cannot be
// read.
std::vector<Adapter> EnumerateAdapters();

}  // namespace nodeaddr
