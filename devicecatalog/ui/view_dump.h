#pragma once
// What a view shows, as text, so scripts and tests see what a user sees
// (devicecatalog select|view --dump).

#include <string>

namespace devicecatalog {

class CCatalogViewIntf;

// The list view: one row a line, its columns (all five, the hidden device id
// last) separated by tabs. The tree view: one item a line, indented by two
// blanks a level, a device as its tab-separated fields, a group as its
// caption followed by "/". Every line ends with "\n"; nothing for an empty
// view or a view without a window.
std::string DumpViewText(const CCatalogViewIntf& view);

}  // namespace devicecatalog
