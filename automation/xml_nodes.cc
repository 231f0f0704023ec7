/*
 * Pairs XPath results with a share of their document, so that each Node taken from a list keeps it
 * alive by itself.
 */
#include "automation/xml_nodes.h"

#include <algorithm>
#include <utility>

namespace automation {

Node::Node(DocumentPtr document, pugi::xpath_node node)
    : document_(node ? std::move(document) : nullptr), node_(node) {}

NodeList::NodeList(DocumentPtr document, pugi::xpath_node_set nodes)
    : document_(std::move(document)), nodes_(std::move(nodes)) {}

Node NodeList::Item(std::size_t index) const {
  if (index >= nodes_.size()) return Node();
  return Node(document_, nodes_[index]);
}

bool operator==(const NodeList& a, const NodeList& b) {
  // Lists are equal only with the same document object and the same nodes in the same order.
  return a.document_ == b.document_ &&
         std::equal(a.nodes_.begin(), a.nodes_.end(), b.nodes_.begin(), b.nodes_.end());
}

}  // namespace automation
