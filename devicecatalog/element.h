#pragma once
// Base of the catalog model: categories, devices and device versions. Every
// element takes the next process-wide id when it is constructed.

#include <string>

namespace devicecatalog {

enum ElementType : int {
  ELEMENT_NONE = 0,
  ELEMENT_CATEGORY = 1,
  ELEMENT_DEVICE = 2,
  ELEMENT_VERSION = 3,
};

class CElement {
 public:
  CElement();
  virtual ~CElement() = default;
  CElement(const CElement&) = delete;
  CElement& operator=(const CElement&) = delete;

  int m_nId = 0;
  int m_nType = ELEMENT_NONE;
  std::string m_strName;
  // Category: its category file; version: its template file; device: empty.
  std::string m_strPath;
  // Category: its directory; version: the template's directory with a
  // trailing separator; device: empty.
  std::string m_strDir;
  std::string m_strCaption;  // translated; a category without caption uses its name
};

}  // namespace devicecatalog
