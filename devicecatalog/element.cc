/*
 * Construction draws m_nId from the catalog services before derived constructors run.
 */
#include "devicecatalog/element.h"

#include "devicecatalog/catalog_services.h"

namespace devicecatalog {

CElement::CElement() : m_nId(GetCatalogServices().TakeElementId()) {}

}  // namespace devicecatalog
