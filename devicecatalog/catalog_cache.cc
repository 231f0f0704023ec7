#include "devicecatalog/catalog_cache.h"

#include <string_view>

#include "devicecatalog/find_files.h"
#include "base/atomic_file.h"
#include "base/read_file.h"
#include "base/result.h"

using base::ReadWholeFile;

namespace devicecatalog {

namespace {

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool LoadCache(const std::string& path, pugi::xml_document& document, std::string* error) {
  document.reset();
  std::string file = ResolveNameNoCase(path);
  // Only a plain file: reading a pipe or a device could block the host.
  std::string bytes, why;
  if (!ReadWholeFile(file, &bytes, &why)) return Fail(error, why);
  pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(),
                           pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
  if (!parsed) {
    document.reset();
    return Fail(error, base::FormatProblem(base::PlaceOf(file, bytes, parsed.offset),
                                              parsed.description()));
  }
  if (std::string_view(document.document_element().name()) != "catalog") {
    document.reset();
    return Fail(error, file + ": not a catalog (no <catalog> document element)");
  }
  return true;
}

bool SaveCache(const pugi::xml_document& document, const std::string& path, std::string* error) {
  std::string bytes;
  StringWriter writer(bytes);
  document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // The catalog's own file: a link in its place is replaced, never written through.
  return base::WriteFileAtomically(ResolveNameNoCase(path), bytes, error,
                                      base::LinkRule::kReplaceLink);
}

}  // namespace devicecatalog
