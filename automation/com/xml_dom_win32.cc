#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "automation/com/com_dispatch.h"
#include "automation/com/com_object.h"
#include "automation/com/xml_dom.h"
#include "automation/dispatch_table.h"

namespace automation::com {

namespace {

// The node types of the DOM, as hosts compare them.
enum DomNodeType : std::int32_t {
  kElement = 1,
  kAttribute = 2,
  kText = 3,
  kCData = 4,
  kProcessingInstruction = 7,
  kComment = 8,
  kDocument = 9,
  kDocumentType = 10,
};

std::string Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void AppendText(pugi::xml_node node, std::string* text) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
    *text += node.value();
    return;
  }
  for (pugi::xml_node child : node.children()) AppendText(child, text);
}

// The dispids of `names` in T's table: the members that give an object.
template <class T>
ComShape ShapeOf(std::initializer_list<const char*> names) {
  ComShape shape;
  shape.source = "XML DOM";
  for (const char* name : names) shape.object_results.push_back(T::Table().IdOfName(name));
  return shape;
}

pugi::xpath_query CompiledXPath(const std::string& xpath) {
  std::string reason;
  try {
    pugi::xpath_query query(xpath.c_str());
    if (query) return query;
    reason = query.result().description();
  } catch (const pugi::xpath_exception& e) {
    reason = e.result().description();
  }
  throw std::runtime_error("invalid XPath '" + xpath + "': " + reason);
}

class DomNode : public TableDispatch<DomNode, ShapedDispatch> {
 public:
  explicit DomNode(Node node) : node_(std::move(node)) {}

  static const DispatchTable<DomNode>& Table();
  ComShape Shape() const override {
    return ShapeOf<DomNode>({"attributes", "firstChild", "lastChild", "nextSibling",
                             "previousSibling", "parentNode", "selectSingleNode"});
  }

 private:
  pugi::xml_attribute attribute() const { return node_.get().attribute(); }
  pugi::xml_node node() const { return node_.get().node(); }
  Node Wrap(pugi::xml_node node) const { return Node(node_.document(), pugi::xpath_node(node)); }

  std::string nodeName() const {
    if (attribute()) return attribute().name();
    switch (node().type()) {
      case pugi::node_document:
        return "#document";
      case pugi::node_pcdata:
        return "#text";
      case pugi::node_cdata:
        return "#cdata-section";
      case pugi::node_comment:
        return "#comment";
      default:
        return node().name();
    }
  }

  std::int32_t nodeType() const {
    if (attribute()) return kAttribute;
    switch (node().type()) {
      case pugi::node_document:
        return kDocument;
      case pugi::node_pcdata:
        return kText;
      case pugi::node_cdata:
        return kCData;
      case pugi::node_comment:
        return kComment;
      case pugi::node_pi:
      case pugi::node_declaration:
        return kProcessingInstruction;
      case pugi::node_doctype:
        return kDocumentType;
      default:
        return kElement;
    }
  }

  // Elements and the document have no value: an empty variant.
  Variant nodeValue() const {
    if (attribute()) return Variant(std::string(attribute().value()));
    if (nodeType() == kElement || nodeType() == kDocument) return Variant();
    return Variant(std::string(node().value()));
  }

  std::string text() const {
    if (attribute()) return attribute().value();
    std::string text;
    AppendText(node(), &text);
    return text;
  }

  std::string xml() const {
    if (attribute()) {
      return std::string(attribute().name()) + "=\"" + Escape(attribute().value()) + "\"";
    }
    std::ostringstream out;
    node().print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
  }

  // An empty variant when the element has no such attribute.
  Variant getAttribute(const std::string& name) const {
    if (attribute()) return Variant();
    pugi::xml_attribute found = node().attribute(name.c_str());
    return found ? Variant(std::string(found.value())) : Variant();
  }

  Variant attributes() const;

  NodeList childNodes() const {
    if (attribute()) return NodeList(node_.document(), {});
    return NodeList(node_.document(), pugi::xpath_query("node()").evaluate_node_set(node()));
  }
  Node firstChild() const { return attribute() ? Node() : Wrap(node().first_child()); }
  Node lastChild() const { return attribute() ? Node() : Wrap(node().last_child()); }
  Node nextSibling() const { return attribute() ? Node() : Wrap(node().next_sibling()); }
  Node previousSibling() const { return attribute() ? Node() : Wrap(node().previous_sibling()); }
  // An attribute has no parent in the DOM.
  Node parentNode() const { return attribute() ? Node() : Wrap(node().parent()); }

  NodeList selectNodes(const std::string& xpath) const {
    return NodeList(node_.document(), CompiledXPath(xpath).evaluate_node_set(node_.get()));
  }
  Node selectSingleNode(const std::string& xpath) const {
    return Node(node_.document(), CompiledXPath(xpath).evaluate_node(node_.get()));
  }

  Node node_;
};

class DomAttributes : public TableDispatch<DomAttributes, ShapedDispatch> {
 public:
  explicit DomAttributes(Node element) : element_(std::move(element)) {}

  static const DispatchTable<DomAttributes>& Table() {
    using T = DomAttributes;
    static const auto table = DispatchTable<T>()
                                  .Method(1, "length", &T::length)
                                  .Method(2, "item", &T::item)
                                  .Method(3, "getNamedItem", &T::getNamedItem);
    return table;
  }
  ComShape Shape() const override { return ShapeOf<DomAttributes>({"item", "getNamedItem"}); }

 private:
  pugi::xml_node element() const { return element_.get().node(); }
  Node Wrap(pugi::xml_attribute attribute) const {
    if (!attribute) return Node();
    return Node(element_.document(), pugi::xpath_node(attribute, element()));
  }

  std::int32_t length() const {
    std::int32_t count = 0;
    for (pugi::xml_attribute attribute : element().attributes()) {
      (void)attribute;
      ++count;
    }
    return count;
  }
  Node item(std::int32_t index) const {
    if (index < 0) return Node();
    for (pugi::xml_attribute attribute : element().attributes()) {
      if (index-- == 0) return Wrap(attribute);
    }
    return Node();
  }
  Node getNamedItem(const std::string& name) const {
    return Wrap(element().attribute(name.c_str()));
  }

  Node element_;
};

Variant DomNode::attributes() const {
  if (nodeType() != kElement) return Variant();
  return Variant(DispatchPtr(std::make_shared<DomAttributes>(node_)));
}

const DispatchTable<DomNode>& DomNode::Table() {
  using T = DomNode;
  static const auto table = DispatchTable<T>()
                                .Method(1, "nodeName", &T::nodeName)
                                .Method(2, "nodeType", &T::nodeType)
                                .Method(3, "nodeValue", &T::nodeValue)
                                .Method(4, "text", &T::text)
                                .Method(5, "xml", &T::xml)
                                .Method(6, "getAttribute", &T::getAttribute)
                                .Method(7, "attributes", &T::attributes)
                                .Method(8, "childNodes", &T::childNodes)
                                .Method(9, "firstChild", &T::firstChild)
                                .Method(10, "lastChild", &T::lastChild)
                                .Method(11, "nextSibling", &T::nextSibling)
                                .Method(12, "previousSibling", &T::previousSibling)
                                .Method(13, "parentNode", &T::parentNode)
                                .Method(14, "selectNodes", &T::selectNodes)
                                .Method(15, "selectSingleNode", &T::selectSingleNode);
  return table;
}

class DomNodeList : public TableDispatch<DomNodeList, ShapedDispatch> {
 public:
  explicit DomNodeList(NodeList list) : list_(std::move(list)) {}

  static const DispatchTable<DomNodeList>& Table() {
    using T = DomNodeList;
    static const auto table = DispatchTable<T>()
                                  .Method(1, "length", &T::length)
                                  .Method(2, "item", &T::item)
                                  .Method(3, "nextNode", &T::nextNode)
                                  .Method(4, "reset", &T::reset);
    return table;
  }
  static ComShape ListShape() { return ShapeOf<DomNodeList>({"item", "nextNode"}); }
  ComShape Shape() const override { return ListShape(); }

 private:
  std::int32_t length() const { return static_cast<std::int32_t>(list_.size()); }
  Node item(std::int32_t index) const {
    return index < 0 ? Node() : list_.Item(static_cast<std::size_t>(index));
  }
  // Walks the list once; Nothing after the last node until reset.
  Node nextNode() {
    Node node = list_.Item(cursor_);
    if (node) ++cursor_;
    return node;
  }
  void reset() { cursor_ = 0; }

  NodeList list_;
  std::size_t cursor_ = 0;
};

// For Each over a node list: the nodes as VT_DISPATCH items.
class NodeEnumerator : public ComObject<IEnumVARIANT> {
 public:
  NodeEnumerator(NodeList list, std::size_t next) : list_(std::move(list)), next_(next) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    if (!items) return E_POINTER;
    ULONG done = 0;
    for (; done < count && next_ < list_.size(); ++done, ++next_) {
      VariantInit(&items[done]);
      V_VT(&items[done]) = VT_DISPATCH;
      V_DISPATCH(&items[done]) = NewNodeObject(list_.Item(next_));
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    next_ = std::min(list_.size(), next_ + static_cast<std::size_t>(count));
    return next_ < list_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) NodeEnumerator(list_, next_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IEnumVARIANT); }

  NodeList list_;
  std::size_t next_;
};

// A node list as COM callers see it: besides its table, the enumerator of
// For Each (DISPID_NEWENUM) and item as the default member (`nodes(0)`).
class NodeListComObject : public ComDispatch {
 public:
  explicit NodeListComObject(NodeList list)
      : ComDispatch(std::make_shared<DomNodeList>(list), DomNodeList::ListShape()),
        list_(std::move(list)) {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* arg_error) override {
    if (id == DISPID_NEWENUM) {
      if (!result) return E_INVALIDARG;
      auto* enumerator = new (std::nothrow) NodeEnumerator(list_, 0);
      if (!enumerator) return E_OUTOFMEMORY;
      VariantInit(result);
      V_VT(result) = VT_UNKNOWN;
      V_UNKNOWN(result) = enumerator;
      return S_OK;
    }
    if (id == DISPID_VALUE) id = DomNodeList::Table().IdOfName("item");
    return ComDispatch::InvokeMember(id, flags, params, result, exception, arg_error);
  }

 private:
  NodeList list_;
};

}  // namespace

IDispatch* NewNodeObject(const Node& node) {
  if (!node) return nullptr;
  return ToComDispatch(std::make_shared<DomNode>(node));
}

IDispatch* NewNodeListObject(const NodeList& list) {
  if (!list) return nullptr;
  try {
    return new NodeListComObject(list);
  } catch (...) {
    return nullptr;  // out of memory
  }
}

}  // namespace automation::com
