// Merging an auxiliary XML file into a template. The auxiliary file is shaped
// like a template; its elements are matched against the template by their
// element path from the document element ("/devicetemplate/networkconfig"),
// the first template element with that path being the match.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "par2ztt/device_version.h"

namespace par2ztt {

// The auxiliary files to try, in order: <folder><name>_<version>.xml, then
// <folder><name>.xml (`aux_folder` ends with a separator). The version texts
// come from the parameter file; a text that would reach outside `aux_folder`
// (a separator, or "." or "..") names no file.
std::vector<std::string> AuxiliaryFileNames(const std::string& aux_folder,
                                            const DeviceVersion& version);

// For each element child C1 of `aux` (the auxiliary document element):
// - no template element has C1's path: C1 is appended whole under `tmpl`;
// - else its attributes are copied onto the match N1 (same name replaced,
//   new ones added), and for each element child C2 of C1: appended whole
//   under N1 when its path has no match, else its attributes are copied onto
//   the match N2 and its element children appended whole under N2.
// Texts of matched elements are not copied. An auxiliary document element
// with another name than `tmpl` matches nothing.
void MergeAuxiliary(pugi::xml_node tmpl, pugi::xml_node aux);

}  // namespace par2ztt
