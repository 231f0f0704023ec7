#include "outside/ko_xml.h"

#include <algorithm>
#include <new>

#include "base/atomic_file.h"
#include "base/ignore_case.h"
#include "base/read_file.h"
#include "base/result.h"
#include "base/xml_attribute.h"
#include "base/xml_decode.h"
#include "base/xml_safe.h"

namespace outside {

namespace {

// What XML allows as an element or attribute name (ASCII rules; every byte
// of a multi-byte UTF-8 character counts as a name character).
bool IsXmlName(std::string_view name) {
  auto is_start = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
  };
  if (name.empty() || !is_start(static_cast<unsigned char>(name.front()))) return false;
  for (unsigned char c : name) {
    if (!is_start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  }
  return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Parses "version='1.0' encoding='UTF-8'" into name/value pairs. Values are
// limited to what a declaration can hold, so they are written back as given.
bool ParseDeclaration(std::string_view text,
                      std::vector<std::pair<std::string, std::string>>* out) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto is_value_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  };
  size_t i = 0;
  while (true) {
    while (i < text.size() && is_space(text[i])) ++i;
    if (i == text.size()) return true;
    size_t name_start = i;
    while (i < text.size() && text[i] != '=' && !is_space(text[i])) ++i;
    std::string name(text.substr(name_start, i - name_start));
    while (i < text.size() && is_space(text[i])) ++i;
    if (!IsXmlName(name) || i == text.size() || text[i] != '=') return false;
    ++i;
    while (i < text.size() && is_space(text[i])) ++i;
    if (i == text.size() || (text[i] != '\'' && text[i] != '"')) return false;
    const char quote = text[i++];
    size_t value_start = i;
    while (i < text.size() && is_value_char(text[i])) ++i;
    if (i == text.size() || text[i] != quote) return false;
    out->emplace_back(std::move(name), std::string(text.substr(value_start, i - value_start)));
    ++i;
  }
}

// Hands what pugixml writes to a sink: a string, or a file being written.
class SinkWriter : public pugi::xml_writer {
 public:
  explicit SinkWriter(const base::FilePieceSink& sink) : m_sink(sink) {}
  void write(const void* data, size_t size) override {
    m_sink(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  const base::FilePieceSink& m_sink;
};

bool IsElement(pugi::xml_node node) { return node.type() == pugi::node_element; }

// `node` or its first following sibling that is an element: moves skip text,
// comments and processing instructions.
pugi::xml_node FirstElementFrom(pugi::xml_node node) {
  while (node && !IsElement(node)) node = node.next_sibling();
  return node;
}

constexpr int kMaxIndentedDepth = 256;

// How many elements enclose `element`.
int Ancestors(pugi::xml_node element) {
  int count = 0;
  for (pugi::xml_node node = element.parent(); IsElement(node); node = node.parent()) ++count;
  return count;
}

// How deeply the elements below `top` nest, counted without recursion.
int Depth(pugi::xml_node top) {
  int depth = 0;
  int deepest = 0;
  pugi::xml_node node = top.first_child();
  while (node) {
    if (node.first_child()) {
      node = node.first_child();
      deepest = std::max(deepest, ++depth);
      continue;
    }
    while (node != top && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == top) break;
    node = node.next_sibling();
  }
  return deepest;
}

}  // namespace

// ---------------------------------------------------------------------------
// CKoXmlNode

KoXmlRetc CKoXmlNode::Fail(KoXmlRetc code, std::string message) {
  m_strLastError = std::move(message);
  return code;
}

KoXmlRetc CKoXmlNode::CreateChildNode(std::string_view name, CKoXmlNode* child) {
  if (!m_node) return Fail(kKoXmlNotReady, "cannot create element " + Quoted(name) + ": no node");
  if (!IsXmlName(name)) return Fail(kKoXmlNotReady, "invalid element name " + Quoted(name));
  pugi::xml_node created = m_node.append_child(std::string(name).c_str());
  if (!created) {
    return Fail(kKoXmlNotReady, "cannot create element " + Quoted(name) + " under " +
                                    Quoted(NodeName()) + ": it cannot hold elements");
  }
  if (child) child->Set(created);
  return kKoXmlOk;
}

KoXmlRetc CKoXmlNode::SetNodeAttribute(std::string_view name, std::string_view value) {
  if (!IsElement(m_node)) {
    return Fail(kKoXmlNotReady, "cannot set attribute " + Quoted(name) + ": not on an element");
  }
  if (!IsXmlName(name)) return Fail(kKoXmlNotReady, "invalid attribute name " + Quoted(name));
  if (!base::SetAttribute(m_node, std::string(name).c_str(), value)) {
    return Fail(kKoXmlNotReady, "cannot set attribute " + Quoted(name) + ": out of memory");
  }
  return kKoXmlOk;
}

KoXmlRetc CKoXmlNode::SetNodeValue(std::string_view text) {
  if (!m_node) return Fail(kKoXmlNotReady, "cannot set a text: no node");
  if (IsElement(m_node)) {
    m_node.remove_children();
    if (text.empty()) return kKoXmlOk;
    pugi::xml_node textNode = m_node.append_child(pugi::node_pcdata);
    if (textNode && textNode.set_value(text.data(), text.size())) return kKoXmlOk;
  } else if (m_node.set_value(text.data(), text.size())) {
    return kKoXmlOk;
  }
  return Fail(kKoXmlNotReady, "cannot set the text of " + Quoted(NodeName()));
}

std::string CKoXmlNode::NodeName() const { return m_node.name(); }

std::string CKoXmlNode::NodeValue() const {
  const pugi::xml_node_type type = m_node.type();
  if (type != pugi::node_element && type != pugi::node_document) return m_node.value();
  // Walk the subtree without recursion: documents may nest deeply.
  std::string text;
  pugi::xml_node node = m_node.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != m_node && !node.next_sibling()) node = node.parent();
    if (node == m_node) break;
    node = node.next_sibling();
  }
  return text;
}

std::string CKoXmlNode::NodeAttribute(std::string_view name) const {
  return m_node.attribute(std::string(name).c_str()).value();
}

std::string CKoXmlNode::NodeAttribute(int index, std::string* name) const {
  if (name) name->clear();
  if (index < 0) return {};
  int i = 0;
  for (pugi::xml_attribute attribute : m_node.attributes()) {
    if (i++ == index) {
      if (name) *name = attribute.name();
      return attribute.value();
    }
  }
  return {};
}

KoXmlRetc CKoXmlNode::MoveIn() {
  if (!m_node) return kKoXmlNotReady;
  return MoveTo(FirstElementFrom(m_node.first_child()));
}

KoXmlRetc CKoXmlNode::MoveOut() {
  if (!m_node) return kKoXmlNotReady;
  // The document itself is no element: the document element has no parent.
  return IsElement(m_node.parent()) ? MoveTo(m_node.parent()) : kKoXmlNoNode;
}

KoXmlRetc CKoXmlNode::MoveNext() {
  if (!m_node) return kKoXmlNotReady;
  return MoveTo(FirstElementFrom(m_node.next_sibling()));
}

KoXmlRetc CKoXmlNode::MoveTo(pugi::xml_node node) {
  if (!node) return kKoXmlNoNode;
  m_node = node;
  return kKoXmlOk;
}

KoXmlRetc CKoXmlNode::SelectNodes(std::string_view xpath, const XPathVars& vars,
                                  std::vector<CKoXmlNode>* nodes) {
  if (nodes) nodes->clear();
  if (!m_node) return Fail(kKoXmlNotReady, "xpath " + Quoted(xpath) + ": no node to start from");
  const std::string expression(xpath);
  try {
    pugi::xpath_variable_set variables;
    for (const auto& [name, value] : vars) {
      if (!variables.set(name.c_str(), value.c_str())) {
        return Fail(kKoXmlNoNode, "xpath " + Quoted(xpath) + ": cannot bind $" + name);
      }
    }
    pugi::xpath_query query(expression.c_str(), &variables);
    if (query.return_type() != pugi::xpath_type_node_set) {
      return Fail(kKoXmlNoNode, "xpath " + Quoted(xpath) + ": does not select nodes");
    }
    pugi::xpath_node_set found = query.evaluate_node_set(m_node);
    found.sort();
    size_t count = 0;
    for (const pugi::xpath_node& hit : found) {
      if (!hit.node()) continue;
      ++count;
      if (nodes) nodes->emplace_back(hit.node());
    }
    if (count == 0) return Fail(kKoXmlNoNode, "xpath " + Quoted(xpath) + ": no matching node");
  } catch (const pugi::xpath_exception& e) {
    return Fail(kKoXmlNoNode, "xpath " + Quoted(xpath) + ", column " +
                                  std::to_string(e.result().offset + 1) + ": " +
                                  e.result().description());
  } catch (const std::bad_alloc&) {
    return Fail(kKoXmlNoNode, "xpath " + Quoted(xpath) + ": out of memory");
  }
  return kKoXmlOk;
}

KoXmlRetc CKoXmlNode::GoToXPath(std::string_view xpath, const XPathVars& vars) {
  std::vector<CKoXmlNode> found;
  KoXmlRetc result = SelectNodes(xpath, vars, &found);
  if (result == kKoXmlOk) m_node = found.front().m_node;
  return result;
}

KoXmlRetc CKoXmlNode::AppendNode(const CKoXmlNode& node) {
  if (!m_node || !node.m_node) return Fail(kKoXmlNotReady, "cannot append: no node");
  // A copy also works across documents; a node copied into its own subtree
  // is copied as it was before.
  if (!m_node.append_copy(node.m_node)) {
    return Fail(kKoXmlNotReady,
                "cannot append " + Quoted(node.NodeName()) + " under " + Quoted(NodeName()));
  }
  return kKoXmlOk;
}

// ---------------------------------------------------------------------------
// CKoXml

CKoXml::CKoXml(std::string_view declaration) {
  if (!ParseDeclaration(declaration, &m_declaration)) {
    m_bReady = false;
    m_strLastError = "invalid XML declaration " + Quoted(declaration);
    return;
  }
  // The file is always written as UTF-8; the declaration must not claim
  // otherwise.
  for (auto& [name, value] : m_declaration) {
    if (name == "encoding" && !base::EqualsIgnoreCase(value, "UTF-8")) value = "UTF-8";
  }
}

KoXmlRetc CKoXml::Fail(KoXmlRetc code, std::string message) {
  m_strLastError = std::move(message);
  return code;
}

KoXmlRetc CKoXml::Load(const std::filesystem::path& file) {
  if (!m_bReady) return kKoXmlNotReady;
  const base::FileContent content = base::ReadWholeFile(file.string());
  if (!content) return Fail(kKoXmlNotLoaded, content.Message());
  return LoadString(content.bytes, file.string());
}

KoXmlRetc CKoXml::LoadString(std::string_view xml, std::string_view source) {
  if (!m_bReady) return kKoXmlNotReady;
  const std::string where(source);
  // Files in another encoding are parsed as the UTF-8 text they mean.
  base::DecodedXml decoded = base::DecodeXml(xml, where);
  if (!decoded) return Fail(kKoXmlNotLoaded, decoded.Message());
  if (decoded.converted) xml = decoded.text;
  pugi::xml_document parsed;
  const pugi::xml_parse_result result = parsed.load_buffer(
      xml.data(), xml.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi,
      pugi::encoding_utf8);
  if (!result) {
    return Fail(kKoXmlNotLoaded, base::FormatProblem(base::PlaceOf(where, xml, result.offset),
                                                     result.description()));
  }
  // pugixml accepts several top-level elements; a document has exactly one.
  pugi::xml_node first = parsed.document_element();
  for (pugi::xml_node other = first.next_sibling(); other; other = other.next_sibling()) {
    if (IsElement(other)) {
      return Fail(kKoXmlNotLoaded,
                  base::FormatProblem(base::PlaceOf(where, xml, other.offset_debug() - 1),
                                      "second document element " + Quoted(other.name())));
    }
  }
  m_doc = std::move(parsed);
  m_detached.reset();
  m_streamed = {};
  m_strLastError.clear();
  return kKoXmlOk;
}

bool CKoXml::Write(const base::FilePieceSink& sink) const {
  if (!m_declaration.empty()) {
    std::string declaration = "<?xml";
    for (const auto& [name, value] : m_declaration) {
      declaration += " " + name + "=\"" + value + "\"";
    }
    declaration += "?>\n";
    if (!sink(declaration)) return true;  // the sink knows it failed
  }
  // Indentation grows with the square of the depth, so a very deep document
  // (a long menu chain, or a loaded file) is written without it rather than
  // as gigabytes of blanks. It keeps its line breaks, though: comments before
  // the document element carry preprocessor directives, which count only on
  // a line of their own. (pugixml itself indents to any depth; the limit is
  // ours.)
  // Names from the file system or a parameter file may hold any bytes; the
  // file must stay well-formed UTF-8 all the same. (Streamed children are
  // made safe one by one as they are built.)
  base::MakeXmlSafe(m_doc);
  int depth = Depth(m_doc);
  if (m_streamed.parent) {
    depth = std::max(depth, Ancestors(m_streamed.parent) + m_streamed.depth);
  }
  const char* indent = depth <= kMaxIndentedDepth ? "  " : "";
  SinkWriter writer(sink);
  if (m_streamed.parent) return SaveWithStreamedChildren(m_doc, m_streamed, indent, writer);
  m_doc.save(writer, indent, pugi::format_indent | pugi::format_no_declaration,
             pugi::encoding_utf8);
  return true;
}

std::string CKoXml::ToString() const {
  std::string out;
  const bool made = Write([&out](std::string_view piece) {
    out += piece;
    return true;
  });
  if (!made) out.clear();
  return out;
}

KoXmlRetc CKoXml::StreamChildren(StreamedChildren children) {
  if (!m_bReady) return kKoXmlNotReady;
  if (!IsElement(children.parent) || children.parent.root() != m_doc) {
    return Fail(kKoXmlNotReady, "streamed children need an element of the document");
  }
  m_streamed = std::move(children);
  return kKoXmlOk;
}

KoXmlRetc CKoXml::Store(const std::filesystem::path& file) {
  if (!m_bReady) return kKoXmlNotReady;
  // Straight into the file: a large template is not held twice in memory.
  bool made = true;
  const base::Result stored = base::WriteFileAtomically(
      file, [this, &made](const base::FilePieceSink& sink) { return made = Write(sink); });
  if (!stored) {
    return Fail(kKoXmlNotWritable,
                made ? stored.Message() : file.string() + ": not written: out of memory");
  }
  m_strLastError.clear();
  return kKoXmlOk;
}

KoXmlRetc CKoXml::CreateNode(std::string_view name, CKoXmlNode* node, bool as_root) {
  if (!m_bReady) return kKoXmlNotReady;
  if (!IsXmlName(name)) return Fail(kKoXmlNotReady, "invalid element name " + Quoted(name));
  const std::string key(name);
  pugi::xml_node created = as_root && !m_doc.document_element()
                               ? m_doc.append_child(key.c_str())
                               : m_detached.append_child(key.c_str());
  if (!created) return Fail(kKoXmlNotReady, "cannot create element " + Quoted(name));
  if (node) node->Set(created);
  return kKoXmlOk;
}

KoXmlRetc CKoXml::SetRootNode(CKoXmlNode& node) {
  if (!m_bReady) return kKoXmlNotReady;
  const pugi::xml_node source = node.Node();
  if (!IsElement(source)) return Fail(kKoXmlNotReady, "the document element must be an element");
  const pugi::xml_node old = m_doc.document_element();
  if (source == old) return kKoXmlOk;
  const bool unplaced = source.parent() == m_detached;
  // Copy first: the new element may lie inside the old document element.
  pugi::xml_node placed = old ? m_doc.insert_copy_after(source, old) : m_doc.append_copy(source);
  if (!placed) return Fail(kKoXmlNotReady, "cannot place " + Quoted(node.NodeName()));
  if (old) {
    m_doc.remove_child(old);
    m_streamed = {};  // its element may have gone with the old one
  }
  // A detached element has now found its place; drop the unplaced original.
  if (unplaced) m_detached.remove_child(source);
  node.Set(placed);
  return kKoXmlOk;
}

CKoXmlNode CKoXml::GetRootNode() const { return CKoXmlNode(m_doc.document_element()); }

KoXmlRetc CKoXml::InsertCommentBeforeRoot(std::string_view text) {
  if (!m_bReady) return kKoXmlNotReady;
  const pugi::xml_node root = m_doc.document_element();
  pugi::xml_node comment = root ? m_doc.insert_child_before(pugi::node_comment, root)
                                : m_doc.append_child(pugi::node_comment);
  if (!comment || !comment.set_value(text.data(), text.size())) {
    return Fail(kKoXmlNotReady, "cannot insert a comment");
  }
  return kKoXmlOk;
}

}  // namespace outside
