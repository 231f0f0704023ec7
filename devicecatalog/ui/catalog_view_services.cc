/*
 * Decides whether a right click may call the host's popup menu, and makes the call;
 * CallHostPopupMenu checks again for a host, but leaves the flag and the menu name to
 * HostPopupMenuWanted.
 */
#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog {

bool HostPopupMenuWanted(const CatalogViewServices& services, bool popup_enabled) {
  return popup_enabled && services.HostDispatch() && !services.PopupMenuName().empty();
}

void CallHostPopupMenu(CatalogViewServices& services, int screen_x, int screen_y) {
  automation::DispatchPtr host = services.HostDispatch();
  if (!host) return;
  host->Call("ShowPopupMenu", {automation::Variant(services.PopupMenuName()),
                               automation::Variant(static_cast<std::int32_t>(screen_x)),
                               automation::Variant(static_cast<std::int32_t>(screen_y))});
}

}  // namespace devicecatalog
