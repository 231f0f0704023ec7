// What the catalog dialog reads from the catalog document, without Qt: the
// category tree's items, the versions of one category and the version the
// user selected. Ids enter the XPath texts as bound values, never as text.
#pragma once

#include <string>
#include <vector>

#include "host/variant.h"

namespace devicecatalog {

// One `category` element as the dialog's tree shows it.
struct CategoryItem {
  std::string caption;
  std::string icon;
  int id = 0;       // the `id` attribute read as a decimal number (0 when not one)
  int parent = -1;  // index of the parent item in the list; -1 at the top level
  bool operator==(const CategoryItem&) const = default;
};

// Every `category` element below `catalog`, parents before children, in
// document order; other elements (devices, versions) and whatever they hold
// are left out.
std::vector<CategoryItem> CategoryItems(pugi::xml_node catalog);

// "//category[@id = N]/device/deviceinfo" on the catalog element: the
// versions of the devices directly inside category N.
automation::NodeList CategoryVersions(const automation::DocumentPtr& document, int id);

// "//deviceinfo[@id = N]": the first version with that id, or a null node.
automation::Node VersionById(const automation::DocumentPtr& document, int id);

}  // namespace devicecatalog
