#include "outside/xml_safe.h"

#include "outside/encoding.h"

namespace outside {

namespace {

void Repair(pugi::xml_node node) {
  if (!IsXmlSafeText(node.name())) node.set_name(XmlSafeText(node.name()).c_str());
  if (!IsXmlSafeText(node.value())) node.set_value(XmlSafeText(node.value()).c_str());
  for (pugi::xml_attribute attribute : node.attributes()) {
    if (!IsXmlSafeText(attribute.name())) attribute.set_name(XmlSafeText(attribute.name()).c_str());
    if (!IsXmlSafeText(attribute.value())) {
      attribute.set_value(XmlSafeText(attribute.value()).c_str());
    }
  }
}

}  // namespace

void MakeXmlSafe(pugi::xml_node top) {
  Repair(top);
  // Without recursion: documents may nest deeply.
  pugi::xml_node node = top.first_child();
  while (node) {
    Repair(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != top && !node.next_sibling()) node = node.parent();
    if (node == top) break;
    node = node.next_sibling();
  }
}

}  // namespace outside
