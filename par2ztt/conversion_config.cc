/*
 * Turns one entry of an XML configuration into folder and tool paths. ReadConversionConfig rejects
 * a file that does not load or has another document element, then searches the drives in document
 * order and falls back to the defaults. FolderText reads the paths in both cases.
 */
#include "par2ztt/conversion_config.h"

#include "base/ignore_case.h"
#include "outside/ko_xml.h"
#include "par2ztt/text_util.h"

using outside::CKoXml;
using outside::CKoXmlNode;
using outside::kKoXmlOk;

using base::EqualsIgnoreCase;

namespace par2ztt {

namespace {

// For example, " Drives\Servo " gives "Drives/Servo".
std::string FolderText(const pugi::xml_node& parent, const char* name) {
  const pugi::xml_node node = parent.child(name);
  return node ? ToNativeSeparators(Trim(CKoXmlNode(node).NodeValue())) : std::string();
}

}  // namespace

ConversionConfigResult ReadConversionConfig(const std::string& path,
                                            const std::string& version_name,
                                            const std::string& version_text) {
  ConversionConfigResult result;
  CKoXml doc("version='1.0'");
  if (doc.Load(path) != kKoXmlOk) {
    result.Fail({}, doc.LastError());  // names the file and place already
    return result;
  }
  const pugi::xml_node root = doc.Document().document_element();
  if (std::string_view(root.name()) != "root") {
    result.Fail({path}, std::string("document element is <") + root.name() + ">, expected <root>");
    return result;
  }
  // Set before the search: finding no matching drive, or even no defaults, still counts as loaded.
  result.ok = true;

  for (pugi::xml_node drives = root.child("drives"); drives;
       drives = drives.next_sibling("drives")) {
    for (pugi::xml_node drive = drives.child("drive"); drive; drive = drive.next_sibling("drive")) {
      // A missing attribute reads as empty text, so it matches only an empty name or version.
      if (EqualsIgnoreCase(drive.attribute("deviceName").value(), version_name) &&
          EqualsIgnoreCase(drive.attribute("deviceVer").value(), version_text)) {
        result.config.aux_dir = FolderText(drive, "auxdir");
        result.config.output_dir = FolderText(drive, "outputdir");
        result.config.eds_tool = FolderText(drive, "createEDS");
        // The first match is final: a folder it leaves out stays empty and is not filled from the
        // defaults.
        return result;
      }
    }
  }
  result.config.aux_dir = FolderText(root, "defauxdir");
  result.config.output_dir = FolderText(root, "defoutputdir");
  return result;
}

}  // namespace par2ztt
