/*
 * Turns one template file into a catalog version. LoadTemplate preprocesses the file into a
 * document the caller reuses, copies its deviceinfo element below a parent the caller supplies,
 * and fills the name, caption and version fields from that copy. It then completes the copy's
 * image and icon paths and adds an id and a list of the template's sections. The version holds
 * only a handle to the copy and removes it on destruction unless ReleaseDeviceInfo was called, so
 * the document holding the copy must outlive an unreleased version.
 */
#include "devicecatalog/device_version.h"

#include <cctype>
#include <climits>
#include <filesystem>

#include "base/xml_attribute.h"
#include "devicecatalog/catalog_services.h"
#include "devicecatalog/location.h"
#include "devicecatalog/preprocessor.h"

using base::SetAttribute;

namespace devicecatalog {

namespace {

// Leading decimal digits after optional blanks and sign, clamped to 32 bits.
std::int32_t LeadingInteger(std::string_view text) {
  // Text without leading digits gives 0, and whatever follows the digits is ignored: "3b" gives 3.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) {
      // One above INT_MAX is enough for both signs: it is clamped to INT_MAX below, while its
      // negation is exactly INT_MIN. Stopping here also keeps a long row of digits from
      // overflowing the long long.
      value = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

// "%CATALOG%" stands for the catalog root; any other path is taken relative
// to the template's own directory.
std::string CompletePath(const std::string& value, const std::string& template_dir) {
  static const std::string kMarker = "%CATALOG%";
  // The directory is simply put in front, so it must already end in a slash: "/cat/a/" and
  // "img.png" give "/cat/a/img.png".
  if (value.find(kMarker) == std::string::npos) return template_dir + value;
  std::string root = GetCatalogServices().CatalogRoot();
  std::string out;
  size_t from = 0;
  // The search runs over the value and not the output, so a marker inside the root itself is not
  // expanded again.
  for (size_t hit = value.find(kMarker); hit != std::string::npos;
       hit = value.find(kMarker, from)) {
    out.append(value, from, hit - from);
    out += root;
    from = hit + kMarker.size();
  }
  out.append(value, from, std::string::npos);
  return out;
}

void CompletePathAttribute(pugi::xml_node info, const char* name, const std::string& dir) {
  pugi::xml_attribute attr = info.attribute(name);
  // An absent or empty attribute stays as it is; completing it would make it name the template's
  // directory.
  if (!attr || !*attr.value()) return;
  attr.set_value(CompletePath(attr.value(), dir).c_str());
}

}  // namespace

// Empty parts take no slot, missing ones stay 0 and parts after the fourth are ignored: "2..5"
// gives 2, 5, 0, 0. Parts compare as numbers, so "2.10" ranks above "2.9".
std::array<std::int32_t, 4> ParseNumericVersion(const std::string& text) {
  std::array<std::int32_t, 4> parts{};
  size_t count = 0, from = 0;
  while (count < parts.size() && from <= text.size()) {
    size_t dot = text.find('.', from);
    if (dot == std::string::npos) dot = text.size();
    if (dot > from)
      parts[count++] = LeadingInteger(std::string_view(text).substr(from, dot - from));
    from = dot + 1;
  }
  return parts;
}

CDeviceVersion::CDeviceVersion(const std::string& template_path) {
  m_nType = ELEMENT_VERSION;
  m_strPath = template_path;
  std::string dir = std::filesystem::path(template_path).parent_path().string();
  // An empty directory stays empty, because adding a slash would turn a relative path into one
  // from the file system root.
  m_strDir = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

CDeviceVersion::~CDeviceVersion() {
  if (m_pDeviceInfo) m_pDeviceInfo.parent().remove_child(m_pDeviceInfo);
}

// The element stays where it is in its document; only the handle is cleared, so the destructor no
// longer removes it.
pugi::xml_node CDeviceVersion::ReleaseDeviceInfo() {
  pugi::xml_node info = m_pDeviceInfo;
  m_pDeviceInfo = pugi::xml_node();
  return info;
}

bool CDeviceVersion::IsLowerOrEqual(const CDeviceVersion& other) const {
  for (size_t i = 0; i < m_nNumericVer.size(); ++i) {
    if (m_nNumericVer[i] < other.m_nNumericVer[i]) return true;
    if (m_nNumericVer[i] > other.m_nNumericVer[i]) return false;
  }
  return true;
}

bool CDeviceVersion::LoadTemplate(pugi::xml_document& templateDocument, pugi::xml_node cloneParent,
                                  const std::vector<std::string>& include_folders,
                                  const IncludeSeen& include_seen) {
  CatalogServices& services = GetCatalogServices();
  if (const LoadResult loaded =
          LoadPreprocessed(m_strPath, templateDocument, nullptr, include_folders, include_seen);
      !loaded) {
    // The reason on an error line of its own: the line above is what log
    // readers look for, this one says what to mend and where.
    services.Log("\n ! ERR: failed to load %s", m_strPath.c_str());
    services.Log("\n ! ERR: %s", loaded.Message().c_str());
    return false;
  }
  services.Log("\n> Processing %s", m_strPath.c_str());
  pugi::xml_node root = templateDocument.document_element();
  pugi::xml_node source = std::string_view(root.name()) == "devicetemplate"
                              ? root.child("deviceinfo")
                              : pugi::xml_node();
  if (!source) {
    services.Log("\n ! ERR: missing <deviceinfo> tag in %s", m_strPath.c_str());
    return false;
  }
  // A repeated load replaces the earlier copy. This happens only after the checks above, so a
  // failed load leaves the former copy and fields in place.
  if (m_pDeviceInfo) m_pDeviceInfo.parent().remove_child(m_pDeviceInfo);
  // The copy is needed because the next template is loaded into the same templateDocument, which
  // discards the source nodes.
  m_pDeviceInfo = cloneParent.append_copy(source);
  pugi::xml_node info = m_pDeviceInfo;

  m_strName = info.attribute("name").value();
  m_strCaption = services.Translate(info.attribute("caption").value());
  m_strVersion = info.attribute("version").value();
  std::string numeric = info.attribute("numericver").value();
  // Without a numericver the displayed version is parsed instead, so "1.5" ranks as 1.5.0.0.
  m_nNumericVer = ParseNumericVersion(numeric.empty() ? m_strVersion : numeric);
  // Said here because the build is what writes the log: the tree view only
  // leaves the deeper levels out.
  if (SplitLocation(info.attribute("location").value()).cut) {
    services.Log("\n ! Warn: location of %s has more than %d levels; the levels below are left out",
                 m_strPath.c_str(), kMaxLocationDepth);
  }

  CompletePathAttribute(info, "image", m_strDir);
  CompletePathAttribute(info, "icon", m_strDir);
  SetAttribute(info, "id", std::to_string(m_nId).c_str());

  // Which sections the template has, so hosts can tell without opening it.
  pugi::xml_node sections = info.append_child("sections");
  // The loop walks the template's root, not the copy, which holds deviceinfo alone.
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) == "deviceinfo") {
      continue;
    }
    // A section that occurs several times is listed once, since a repeated attribute name would
    // not be well-formed XML.
    if (!sections.attribute(child.name())) sections.append_attribute(child.name()) = "1";
  }
  return true;
}

}  // namespace devicecatalog
