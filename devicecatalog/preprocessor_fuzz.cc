// Fuzzes the preprocessor with a template and one file it may include: the
// input up to the first NUL byte becomes t.ztt, the rest b.xml, both in a
// scratch folder (so "#INCLUDE b.xml", "#INCLUDE t.ztt" and cycles are reachable).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "devicecatalog/preprocessor.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/preprocessor-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view main = input.substr(0, split);
  std::string_view other =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::string template_path = Folder() + "/t.ztt";
  WriteFile(template_path, main);
  WriteFile(Folder() + "/b.xml", other);

  devicecatalog::DefinitionList globals{{"G", "g"}, {"N", devicecatalog::kNoValue}};
  pugi::xml_document document;
  devicecatalog::LoadResult loaded =
      devicecatalog::LoadPreprocessed(template_path, document, &globals);
  if (!loaded.ok && loaded.what.empty()) abort();  // every failure must say why

  devicecatalog::DefinitionList definitions;
  devicecatalog::PreprocessResult expanded = devicecatalog::Preprocess(template_path, definitions);
  if (expanded.ok == expanded.text.empty()) abort();  // success always has text
  return 0;
}
