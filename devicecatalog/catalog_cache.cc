/*
 * Moves the catalog document between pugixml and its file on disk. Loading and saving both resolve
 * the file name without regard to case first, then work on that resolved name. Outcomes travel as
 * base::Result: read and write errors pass through from base, while parse and root-element errors
 * are built here.
 */
#include "devicecatalog/catalog_cache.h"

#include <string_view>

#include "base/atomic_file.h"
#include "base/read_file.h"
#include "base/result.h"
#include "devicecatalog/find_files.h"

using base::ReadWholeFile;

namespace devicecatalog {

namespace {

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  // pugixml may hand over the output in several chunks, so each call appends.
  void write(const void* data, size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

base::Result Succeeded() {
  base::Result result;
  result.ok = true;
  return result;
}

base::Result Failed(base::Where where, std::string what) {
  base::Result result;
  result.Fail(std::move(where), std::move(what));
  return result;
}

}  // namespace

base::Result LoadCache(const std::string& path, pugi::xml_document& document) {
  document.reset();
  std::string file = ResolveNameNoCase(path);
  // Only a plain file: reading a pipe or a device could block the host.
  const base::FileContent content = ReadWholeFile(file);
  if (!content) return content;
  const std::string& bytes = content.bytes;
  // parse_default alone drops the declaration and comments. load_buffer copies the bytes, so the
  // document does not depend on `content` after the return.
  pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(),
                           pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
  if (!parsed) {
    // pugixml keeps what it parsed before the error; without this reset the caller would get a
    // partial tree.
    document.reset();
    return Failed(base::PlaceOf(file, bytes, parsed.offset), parsed.description());
  }
  if (std::string_view(document.document_element().name()) != "catalog") {
    document.reset();
    return Failed({file}, "not a catalog (no <catalog> document element)");
  }
  return Succeeded();
}

base::Result SaveCache(const pugi::xml_document& document, const std::string& path) {
  std::string bytes;
  StringWriter writer(bytes);
  // Raw format adds no indentation.
  document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // The catalog's own file: a link in its place is replaced, never written through.
  return base::WriteFileAtomically(ResolveNameNoCase(path), bytes, base::LinkRule::kReplaceLink);
}

}  // namespace devicecatalog
