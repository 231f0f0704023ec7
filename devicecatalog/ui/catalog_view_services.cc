#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog {

bool HostPopupMenuWanted(const CatalogViewServices& services, bool popupEnabled) {
  return popupEnabled && services.HostDispatch() && !services.PopupMenuName().empty();
}

void CallHostPopupMenu(CatalogViewServices& services, int screenX, int screenY) {
  automation::DispatchPtr host = services.HostDispatch();
  if (!host) return;
  host->Call("ShowPopupMenu", {automation::Variant(services.PopupMenuName()),
                               automation::Variant(static_cast<std::int32_t>(screenX)),
                               automation::Variant(static_cast<std::int32_t>(screenY))});
}

}  // namespace devicecatalog
