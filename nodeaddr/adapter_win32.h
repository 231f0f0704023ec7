#pragma once
// The system's adapters with their interface index: the socket names its
// adapter by that index. Only *_win32.cc files include this.

#include <vector>

#include "nodeaddr/adapter.h"

namespace nodeaddr {

struct SystemAdapter {
  Adapter adapter;
  unsigned long index = 0;  // the IPv4 interface index
};

// In the system's order; empty when the list cannot be read.
std::vector<SystemAdapter> ReadSystemAdapters();

}  // namespace nodeaddr
