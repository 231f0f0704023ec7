#include "devicecatalog/catalog_dialog_queries.h"

#include <cstring>
#include <utility>

#include "base/number_text.h"

namespace devicecatalog {

namespace {

// `xpath` with $id bound to `id`, on the document element.
pugi::xpath_node_set SelectById(const automation::DocumentPtr& document, const char* xpath,
                                int id) {
  if (!document || !document->document_element()) return {};
  pugi::xpath_variable_set variables;
  variables.set("id", static_cast<double>(id));
  pugi::xpath_query query(xpath, &variables);
  return query.evaluate_node_set(document->document_element());
}

}  // namespace

std::vector<CategoryItem> CategoryItems(pugi::xml_node catalog) {
  std::vector<CategoryItem> items;
  // Depth first without recursion, so a deeply nested document cannot
  // exhaust the stack. Children are pushed last first, so they come off the
  // stack in document order.
  std::vector<std::pair<pugi::xml_node, int>> pending;  // (element, parent item)
  auto push_children = [&pending](pugi::xml_node parent, int parent_item) {
    for (pugi::xml_node child = parent.last_child(); child; child = child.previous_sibling()) {
      if (child.type() == pugi::node_element && std::strcmp(child.name(), "category") == 0) {
        pending.emplace_back(child, parent_item);
      }
    }
  };
  push_children(catalog, -1);
  while (!pending.empty()) {
    auto [element, parent_item] = pending.back();
    pending.pop_back();
    items.push_back({element.attribute("caption").value(), element.attribute("icon").value(),
                     base::LeadingInt(element.attribute("id").value()), parent_item});
    push_children(element, static_cast<int>(items.size()) - 1);
  }
  return items;
}

automation::NodeList CategoryVersions(const automation::DocumentPtr& document, int id) {
  if (!document) return {};
  return automation::NodeList(document,
                              SelectById(document, "//category[@id = $id]/device/deviceinfo", id));
}

automation::Node VersionById(const automation::DocumentPtr& document, int id) {
  pugi::xpath_node_set nodes = SelectById(document, "//deviceinfo[@id = $id]", id);
  if (nodes.empty() || !nodes.first().node()) return {};
  return automation::Node(document, nodes.first());
}

}  // namespace devicecatalog
