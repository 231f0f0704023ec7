#pragma once
// The local network adapters a dialog offers: name (also its description),
// first IPv4 address and whether it is up and a loopback.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nodeaddr {

struct Adapter {
  std::string name;
  std::uint32_t address = 0;  // numeric value; 0 when it has no IPv4 address
  bool up = true;             // an adapter named by hand counts as up
  bool loopback = false;
};

// Sorted by name; of two adapters with one name the later one stays.
std::vector<Adapter> OrderAdapters(const std::vector<Adapter>& found);

// The adapter a command uses when none is named: the first that is up, not a
// loopback and has an IPv4 address, since devices are never behind "lo".
std::optional<Adapter> DefaultAdapter(const std::vector<Adapter>& adapters);

// The system's adapters, in the order above. Empty when the list cannot be
// read.
std::vector<Adapter> EnumerateAdapters();

}  // namespace nodeaddr
