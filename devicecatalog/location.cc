#include "devicecatalog/location.h"

namespace devicecatalog {

LocationLevels SplitLocation(std::string_view location) {
  LocationLevels levels;
  size_t from = 0;
  while (from < location.size()) {
    size_t end = location.find('\\', from);
    if (end == std::string_view::npos) end = location.size();
    if (end > from) {
      // Only as far as the first level too many: the rest is not looked at.
      if (levels.names.size() == kMaxLocationDepth) {
        levels.cut = true;
        break;
      }
      levels.names.push_back(location.substr(from, end - from));
    }
    from = end + 1;
  }
  return levels;
}

}  // namespace devicecatalog
