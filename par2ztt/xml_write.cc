/*
 * Serializes a pugixml document to a UTF-8 string through a writer that appends to memory.
 */
#include "par2ztt/xml_write.h"

namespace par2ztt {

namespace {

// Does not own the string, which must outlive the writer. It appends because pugixml may deliver
// the output in several chunks.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string* out) : m_out(out) {}
  void write(const void* data, size_t size) override {
    m_out->append(static_cast<const char*>(data), size);
  }

 private:
  std::string* m_out;
};

}  // namespace

std::string SerializeDocument(const pugi::xml_document& doc) {
  std::string text;
  StringWriter writer(&text);
  doc.save(writer, "  ", pugi::format_default | pugi::format_skip_control_chars,
           pugi::encoding_utf8);
  return text;
}

}  // namespace par2ztt
