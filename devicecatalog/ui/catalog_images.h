#pragma once
// An image list as the views keep it: icons of one size appended in order
// and addressed by index, with a cache from the icon path without case (ASCII
// letters folded) to its index so each file is loaded once per list.

#include <QIcon>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace devicecatalog {

class CatalogImages {
 public:
  explicit CatalogImages(int size = 24) : size_(size) {}

  // Empties the list and the cache and sets the size of later images.
  void Reset(int size);
  int Size() const { return size_; }
  int Count() const { return static_cast<int>(icons_.size()); }

  // Appends `icon`; returns its index.
  int Add(const QIcon& icon);
  // The icon at `index`; a null icon for -1 or past the end.
  QIcon Icon(int index) const;

  // The index of the icon file `path` (as written in a catalog file: "\" or
  // "/" separators), loading it on first use: ".bmp" as a bitmap whose
  // `transparent_color` (0xRRGGBB) pixels become transparent, ".ico" as an
  // icon, compared without case. -1 for an empty path, another extension or
  // a file that is missing or no image; failures are not cached, so a file
  // that appears later is found by the next fill.
  int GetImageIndex(const std::string& path, std::uint32_t transparent_color);

 private:
  int size_;
  std::vector<QIcon> icons_;
  std::unordered_map<std::string, int> cache_;
};

}  // namespace devicecatalog
