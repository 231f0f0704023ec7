#pragma once
// What a view shows, as text, so scripts and tests see what a user sees
// (devicecatalog select|view --dump).

#include <string>
#include <string_view>

namespace devicecatalog {

class CCatalogViewIntf;

// The list view: one row a line, its columns (all five, the hidden device id
// last) separated by tabs. The tree view: one item a line, indented by two
// blanks a level, a device as its tab-separated fields, a group as its
// caption followed by "/". Every line ends with "\n"; nothing for an empty
// view or a view without a window. Texts are escaped (DumpEscaped), so a
// caption holding a line feed or a tab stays one field of one line.
std::string DumpViewText(const CCatalogViewIntf& view);

// `text` (UTF-8) with "\" written "\\", line feed "\n", carriage return
// "\r", tab "\t" and every other control character as "\xNN" (two
// upper-case hex digits); everything else unchanged.
std::string DumpEscaped(std::string_view text);

}  // namespace devicecatalog
