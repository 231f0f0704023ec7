#include "par2ztt/merge_auxiliary.h"

#include <string_view>
#include <vector>

#include "base/xml_attribute.h"

namespace par2ztt {

namespace {

// The first element, in document order, below `from` whose names down from
// `from` are `names[depth..]`.
pugi::xml_node FindFirstByPath(pugi::xml_node from, const std::vector<const char*>& names,
                               size_t depth = 0) {
  if (depth == names.size()) return from;
  for (pugi::xml_node child = from.child(names[depth]); child;
       child = child.next_sibling(names[depth])) {
    // When this child lacks the rest of the path, the search goes on with its next sibling of the
    // same name, so the match can lie below a later one.
    if (pugi::xml_node found = FindFirstByPath(child, names, depth + 1)) return found;
  }
  return {};
}

// The template element with the same path as the auxiliary element that
// `names` leads to from the auxiliary document element.
pugi::xml_node MatchInTemplate(pugi::xml_node tmpl, pugi::xml_node aux,
                               const std::vector<const char*>& names) {
  if (std::string_view(tmpl.name()) != aux.name()) return {};
  return FindFirstByPath(tmpl, names);
}

bool IsPlainName(const std::string& name) {
  return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void CopyAttributes(pugi::xml_node from, pugi::xml_node to) {
  for (const pugi::xml_attribute& attribute : from.attributes()) {
    base::SetAttribute(to, attribute.name(), attribute.value());
  }
}

void AppendElementChildren(pugi::xml_node from, pugi::xml_node to) {
  for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) to.append_copy(child);
  }
}

}  // namespace

std::vector<std::string> AuxiliaryFileNames(const std::string& aux_folder,
                                            const DeviceVersion& version) {
  std::vector<std::string> names;
  const std::string with_version = version.name + "_" + version.text;
  // Both texts are tested because joining can hide a bad name: ".." with version "1.0" gives
  // ".._1.0", which would pass alone.
  if (IsPlainName(version.name) && IsPlainName(with_version)) {
    names.push_back(aux_folder + with_version + ".xml");
  }
  if (IsPlainName(version.name)) names.push_back(aux_folder + version.name + ".xml");
  return names;
}

void MergeAuxiliary(pugi::xml_node tmpl, pugi::xml_node aux) {
  for (pugi::xml_node first = aux.first_child(); first; first = first.next_sibling()) {
    if (first.type() != pugi::node_element) continue;
    pugi::xml_node firstMatch = MatchInTemplate(tmpl, aux, {first.name()});
    if (!firstMatch) {
      tmpl.append_copy(first);
      continue;
    }
    CopyAttributes(first, firstMatch);
    for (pugi::xml_node second = first.first_child(); second; second = second.next_sibling()) {
      if (second.type() != pugi::node_element) continue;
      // Searched from the template's document element, not below firstMatch, so the match may sit
      // under another element named like first. Only if none has it is the copy put under
      // firstMatch.
      pugi::xml_node secondMatch = MatchInTemplate(tmpl, aux, {first.name(), second.name()});
      if (!secondMatch) {
        firstMatch.append_copy(second);
        continue;
      }
      CopyAttributes(second, secondMatch);
      // Third-level elements are added without a look-up, so merging the same file twice would
      // repeat them.
      AppendElementChildren(second, secondMatch);
    }
  }
}

}  // namespace par2ztt
