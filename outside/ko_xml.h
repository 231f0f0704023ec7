// XML document (CKoXml) and node cursor (CKoXmlNode) through which the
// converters build and read templates, configurations and lookup files.
// Built on pugixml. Every operation reports a KoXmlRetc code; no exception
// leaves these classes.
//
// Texts given to and returned by these classes are UTF-8; files are always
// written as UTF-8.
#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "outside/xml_streamed_children.h"

namespace outside {

// Results of the XML classes. A plain enum so that callers may compare with
// the numbers (-11 means "output not writable").
enum KoXmlRetc : int {
  kKoXmlOk = 0,
  // No document or cursor to work on, or a name that XML does not allow.
  kKoXmlNotReady = -1,
  // No (further) matching node; also an XPath that does not compile.
  kKoXmlNoNode = -2,
  // The file cannot be read or is no well-formed XML document.
  kKoXmlNotLoaded = -4,
  // The output file cannot be written.
  kKoXmlNotWritable = -11,
};

// Values for the $name variables of an XPath expression, e.g.
// {{"ver", version}} for "//device[@version=$ver]". A value is compared as a
// string and never becomes part of the query text, so quotes or brackets in
// it cannot change the query.
using XPathVars = std::vector<std::pair<std::string, std::string>>;

// A cursor on one node of a document. Cheap to copy; an empty cursor is safe
// to use (moves and reads fail or give empty texts). A cursor must not be
// used after its document is destroyed or reloaded.
class CKoXmlNode {
 public:
  CKoXmlNode() = default;
  explicit CKoXmlNode(pugi::xml_node node) : m_node(node) {}

  // Repositions the cursor.
  void Set(pugi::xml_node node) { m_node = node; }
  void Set(const CKoXmlNode& other) { m_node = other.m_node; }

  bool IsNull() const { return !m_node; }
  explicit operator bool() const { return !IsNull(); }
  // The DOM node, for what this class does not offer.
  pugi::xml_node Node() const { return m_node; }

  // Appends a new element `name` as last child; `child`, when given, is set
  // on it. kKoXmlNotReady on an empty cursor, a cursor that cannot hold
  // children or an invalid element name.
  KoXmlRetc CreateChildNode(std::string_view name, CKoXmlNode* child = nullptr);
  // Sets or replaces attribute `name` (order of first setting is kept).
  KoXmlRetc SetNodeAttribute(std::string_view name, std::string_view value);
  // Replaces the text content (all children) of an element by `text`.
  KoXmlRetc SetNodeValue(std::string_view text);

  // Element name; empty for an empty cursor or a node without a name.
  std::string NodeName() const;
  // Text content: the text of all descendant text and CDATA nodes in
  // document order.
  std::string NodeValue() const;
  // Value of attribute `name`; empty when there is none.
  std::string NodeAttribute(std::string_view name) const;
  // Value of attribute `index` (from 0) with its name in `name` (when given);
  // both empty when `index` is out of range.
  std::string NodeAttribute(int index, std::string* name) const;

  // Moves to the first child element, the parent element or the next sibling
  // element. kKoXmlNoNode when there is none, kKoXmlNotReady on an empty
  // cursor; a failed move leaves the cursor where it was.
  KoXmlRetc MoveIn();
  KoXmlRetc MoveOut();
  KoXmlRetc MoveNext();

  // Moves to the first node (in document order) that `xpath` selects: an
  // absolute path ("/devicetemplate/deviceconfig") or one relative to the
  // cursor ("../outputdir"). kKoXmlNoNode when nothing matches, when the
  // expression selects no nodes or attributes only, or when it does not
  // compile (LastError() then says why); the cursor stays in place.
  KoXmlRetc GoToXPath(std::string_view xpath, const XPathVars& vars = {});
  // All nodes that `xpath` selects, in document order (attributes are left
  // out). kKoXmlNoNode when none or on an invalid expression.
  KoXmlRetc SelectNodes(std::string_view xpath, const XPathVars& vars,
                        std::vector<CKoXmlNode>* nodes);

  // Appends a copy of the subtree at `node`, which may belong to another
  // document, as last child. kKoXmlNotReady when either cursor is empty or
  // the node cannot be a child here.
  KoXmlRetc AppendNode(const CKoXmlNode& node);

  // Why the last failed GoToXPath()/SelectNodes()/Create/Set call failed.
  const std::string& LastError() const { return m_strLastError; }

 private:
  KoXmlRetc Fail(KoXmlRetc code, std::string message);
  // Hands the bytes of ToString() to `sink` piece by piece.
  void Write(const base::FilePieceSink& sink) const;
  KoXmlRetc MoveTo(pugi::xml_node node);

  pugi::xml_node m_node;
  std::string m_strLastError;
};

// An XML document with its declaration text.
class CKoXml {
 public:
  // `declaration` is the text inside "<?xml ... ?>", e.g.
  // "version='1.0' encoding='UTF-8'". An empty text writes no declaration; a
  // text that is no list of name='value' pairs leaves the document not ready
  // (every call gives kKoXmlNotReady).
  explicit CKoXml(std::string_view declaration = "version='1.0'");
  CKoXml(const CKoXml&) = delete;
  CKoXml& operator=(const CKoXml&) = delete;

  // Replaces the content by the document in `file`. kKoXmlNotLoaded when the
  // file cannot be read, is empty or is not well-formed; LastError() then
  // says where ("a.xml:3:7: Start-end tags mismatch"). On failure the
  // previous content is kept. The declaration stays the one given to the
  // constructor; comments and processing instructions are kept.
  KoXmlRetc Load(const std::filesystem::path& file);
  // The same for a text; `source` names it in error messages.
  KoXmlRetc LoadString(std::string_view xml, std::string_view source = "input");

  // Writes the document to `file` as UTF-8, indented by two blanks, through
  // base::WriteFileAtomically (atomic_file.h): an existing file is replaced only
  // by the complete new content. kKoXmlNotWritable when the file cannot be
  // written (nothing on disk changed); kKoXmlNotReady when the document is.
  KoXmlRetc Store(const std::filesystem::path& file);
  // The bytes Store() writes. The same document always gives the same bytes;
  // empty when a streamed child cannot be built.
  std::string ToString() const;

  // Lets `children` build the first children of one of the document's
  // elements only while the document is stored (xml_streamed_children.h):
  // for long lists that need not stand in memory. Whatever `build` refers to
  // must outlive the storing, and the element must stay in the document.
  // Replaces an earlier stream; loading or replacing the document element
  // drops it. kKoXmlNotReady when the element is not in this document.
  KoXmlRetc StreamChildren(StreamedChildren children);

  // Creates an element `name`. With `as_root` and no document element yet it
  // becomes the document element at once; otherwise it is a detached element
  // that SetRootNode() or CKoXmlNode::AppendNode() can place. kKoXmlNotReady
  // for an invalid name.
  KoXmlRetc CreateNode(std::string_view name, CKoXmlNode* node, bool as_root);
  // Makes `node` (created by CreateNode) the document element, replacing an
  // existing one; `node` is moved onto the placed element.
  KoXmlRetc SetRootNode(CKoXmlNode& node);
  // A cursor on the document element; empty when there is none.
  CKoXmlNode GetRootNode() const;

  // Inserts a comment before the document element (at the end of the
  // document while there is none). XML forbids "--" inside a comment; such
  // a pair is written as "- -".
  KoXmlRetc InsertCommentBeforeRoot(std::string_view text);

  // The DOM document, for what this class does not offer.
  pugi::xml_document& Document() { return m_doc; }
  const pugi::xml_document& Document() const { return m_doc; }

  // Why the last failed Load()/Store()/CreateNode() failed; empty after a
  // success of Load() or Store().
  const std::string& LastError() const { return m_strLastError; }

 private:
  KoXmlRetc Fail(KoXmlRetc code, std::string message);
  // Hands the bytes of ToString() to `sink` piece by piece; false when a
  // streamed child cannot be built.
  bool Write(const base::FilePieceSink& sink) const;

  bool m_bReady = true;
  std::vector<std::pair<std::string, std::string>> m_declaration;
  pugi::xml_document m_doc;
  // Holds the elements CreateNode() makes before they are placed.
  pugi::xml_document m_detached;
  StreamedChildren m_streamed;
  std::string m_strLastError;
};

}  // namespace outside
