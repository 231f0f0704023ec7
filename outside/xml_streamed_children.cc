#include "outside/xml_streamed_children.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/xml_safe.h"

namespace outside {

namespace {

constexpr unsigned kFlags = pugi::format_indent | pugi::format_no_declaration;

// Collects what is printed and hands it on in large pieces: every streamed
// child is printed on its own, and a file written in pieces of a few hundred
// bytes would cost a system call each.
class Buffer : public pugi::xml_writer {
 public:
  explicit Buffer(pugi::xml_writer& out) : out_(out) {}
  ~Buffer() override { Flush(); }

  void write(const void* data, size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    if (bytes_.size() >= kPiece) Flush();
  }
  void Write(std::string_view text) { write(text.data(), text.size()); }
  void Flush() {
    if (!bytes_.empty()) out_.write(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

 private:
  static constexpr size_t kPiece = 64 * 1024;
  pugi::xml_writer& out_;
  std::string bytes_;
};

// Passes on what pugixml prints for one node, less a leading indentation
// that the whole document would not have there, and without the final line
// break: pugixml writes that break only once it sees what follows.
class Trimmed : public pugi::xml_writer {
 public:
  Trimmed(Buffer& out, size_t skip) : out_(out), skip_(skip) {}

  void write(const void* data, size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    const size_t dropped = std::min(skip_, size);
    bytes += dropped;
    size -= dropped;
    skip_ -= dropped;
    if (size == 0) return;
    if (held_) out_.Write("\n");
    held_ = bytes[size - 1] == '\n';
    out_.write(bytes, held_ ? size - 1 : size);
  }

 private:
  Buffer& out_;
  size_t skip_;
  bool held_ = false;
};

// pugixml's formatting, node by node: a line break and an indentation are
// owed before the next node unless text came last. Nodes off the path to the
// streamed element are printed by pugixml itself.
class Printer {
 public:
  Printer(const StreamedChildren& streamed, const char* indent, pugi::xml_writer& out)
      : streamed_(streamed), indent_(indent), out_(out) {
    for (pugi::xml_node node = streamed.parent; node.type() == pugi::node_element;
         node = node.parent()) {
      path_.push_back(node);
    }
  }

  bool Document(const pugi::xml_document& doc) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
      if (!Node(node, 0)) return false;
    }
    if (newline_) out_.Write("\n");
    out_.Flush();
    return true;
  }

 private:
  bool OnPath(pugi::xml_node node) const {
    return std::find(path_.begin(), path_.end(), node) != path_.end();
  }

  size_t IndentBytes(unsigned depth) const { return std::strlen(indent_) * depth; }

  void Indent(unsigned depth) {
    for (unsigned i = 0; i < depth; ++i) out_.Write(indent_);
  }

  // A node printed whole by pugixml.
  void Print(pugi::xml_node node, unsigned depth) {
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) {
      node.print(out_, indent_, kFlags, pugi::encoding_utf8, depth);
      newline_ = indent_next_ = false;
      return;
    }
    if (newline_) out_.Write("\n");
    Trimmed trimmed(out_, indent_next_ ? 0 : IndentBytes(depth));
    node.print(trimmed, indent_, kFlags, pugi::encoding_utf8, depth);
    newline_ = indent_next_ = true;
  }

  bool Node(pugi::xml_node node, unsigned depth) {
    if (!OnPath(node)) {
      Print(node, depth);
      return true;
    }
    // The first streamed child decides whether the element is written empty.
    pugi::xml_document scratch;
    size_t next = 0;
    const bool streams = node == streamed_.parent;
    if (streams && !BuildNext(scratch, &next)) return false;
    if (!node.first_child() && !scratch.first_child()) {
      Print(node, depth);
      return true;
    }
    if (newline_) out_.Write("\n");
    if (indent_next_) Indent(depth);
    out_.Write(StartTag(node));
    newline_ = indent_next_ = true;
    while (scratch.first_child()) {
      for (pugi::xml_node child = scratch.first_child(); child; child = child.next_sibling()) {
        Print(child, depth + 1);
      }
      scratch.remove_children();
      if (!BuildNext(scratch, &next)) return false;
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!Node(child, depth + 1)) return false;
    }
    if (newline_) out_.Write("\n");
    if (indent_next_) Indent(depth);
    out_.Write("</");
    out_.Write(*node.name() ? node.name() : ":anonymous");  // pugixml's name for no name
    out_.Write(">");
    newline_ = indent_next_ = true;
    return true;
  }

  // Builds streamed children from `*next` on until one gives a node or none
  // are left. False when one cannot be built.
  bool BuildNext(pugi::xml_document& scratch, size_t* next) {
    while (*next < streamed_.count && !scratch.first_child()) {
      if (!streamed_.build((*next)++, scratch)) return false;
    }
    // A streamed child never joins the document, so it is made safe to write
    // here rather than with the rest of it.
    base::MakeXmlSafe(scratch);
    return true;
  }

  // "<name attributes>" as pugixml writes it: an element with the same name
  // and attributes but no children, printed unformatted ("<name a="1"/>").
  static std::string StartTag(pugi::xml_node node) {
    pugi::xml_document shell;
    pugi::xml_node copy = shell.append_child(node.name());
    for (pugi::xml_attribute attribute : node.attributes()) {
      copy.append_attribute(attribute.name()).set_value(attribute.value());
    }
    std::ostringstream out;
    copy.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    std::string tag = std::move(out).str();
    tag.resize(tag.size() - 2);  // "/>"
    return tag + ">";
  }

  const StreamedChildren& streamed_;
  const char* indent_;
  Buffer out_;
  std::vector<pugi::xml_node> path_;  // the streamed element and its ancestors
  bool newline_ = false;
  bool indent_next_ = true;
};

}  // namespace

bool SaveWithStreamedChildren(const pugi::xml_document& doc, const StreamedChildren& streamed,
                              const char* indent, pugi::xml_writer& writer) {
  Printer printer(streamed, indent, writer);
  return printer.Document(doc);
}

}  // namespace outside
