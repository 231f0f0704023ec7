#pragma once
// A device version's place in the catalog tree: its deviceinfo's `location`,
// group names separated by backslashes ("Drives\Servo"). Empty names (a
// leading, trailing or doubled backslash) are no level.

#include <string_view>
#include <vector>

namespace devicecatalog {

// Groups a location may nest. A location of thousands of levels is a broken
// template, and every level costs the tree and its dump a row and an
// indentation: the build logs a deeper one and the tree view leaves the
// levels below out, putting the version into the group at this depth.
inline constexpr int kMaxLocationDepth = 64;

struct LocationLevels {
  std::vector<std::string_view> names;  // at most kMaxLocationDepth, outermost first
  bool cut = false;                     // true when the location has more levels
};

// The levels of `location`; the names point into it.
LocationLevels SplitLocation(std::string_view location);

}  // namespace devicecatalog
