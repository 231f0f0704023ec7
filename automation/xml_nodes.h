#pragma once
// XML nodes and node lists handed to an automation caller. Each holds a share
// of the document it points into, so the caller may keep it after the object
// that produced it has replaced or dropped its document.

#include <cstddef>
#include <memory>
#include <pugixml.hpp>

namespace automation {

using DocumentPtr = std::shared_ptr<pugi::xml_document>;

// One element, attribute or other node; null when default-constructed.
class Node {
 public:
  Node() = default;
  Node(DocumentPtr document, pugi::xpath_node node);

  explicit operator bool() const { return document_ && node_; }
  // The node itself; an attribute node has a null node() and a set attribute().
  const pugi::xpath_node& get() const { return node_; }
  const DocumentPtr& document() const { return document_; }

  friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }

 private:
  DocumentPtr document_;
  pugi::xpath_node node_;
};

// The result of an XPath selection, in document order; null when
// default-constructed (a failed or absent query), empty when nothing matched.
class NodeList {
 public:
  NodeList() = default;
  NodeList(DocumentPtr document, pugi::xpath_node_set nodes);

  explicit operator bool() const { return document_ != nullptr; }
  std::size_t size() const { return nodes_.size(); }
  // The node at `index`; a null Node past the end.
  Node Item(std::size_t index) const;
  const pugi::xpath_node_set& nodes() const { return nodes_; }
  const DocumentPtr& document() const { return document_; }

  friend bool operator==(const NodeList& a, const NodeList& b);

 private:
  DocumentPtr document_;
  pugi::xpath_node_set nodes_;
};

}  // namespace automation
