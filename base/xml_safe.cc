/*
 * Repairs a pugixml tree in place, rewriting just the names and values that IsXmlSafeText()
 * refuses.
 */
#include "base/xml_safe.h"

#include "base/encoding.h"

namespace base {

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

// pugixml walks the tree without recursion: documents may nest deeply.
class Repairer : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    Repair(node);
    // False would end the walk and leave the later nodes as they are.
    return true;
  }
};

}  // namespace

void MakeXmlSafe(pugi::xml_node top) {
  // traverse() visits the descendants but not top itself, so top is repaired here.
  Repair(top);
  Repairer repairer;
  top.traverse(repairer);
}

}  // namespace base
