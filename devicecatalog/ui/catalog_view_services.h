#pragma once
// What the embedded views need from the module around them: caption
// translation, the catalog root (for group icons relative to a template),
// the transparent colour of bitmap icons, the host object and the name of
// the host's popup menu. The module's application object provides them
// (AppViewServices); tests and tools supply their own.

#include <cstdint>
#include <string>

#include "host/dispatch.h"

namespace devicecatalog {

class CatalogViewServices {
 public:
  virtual ~CatalogViewServices() = default;

  // A caption or description in the user's language; `text` itself when
  // there is none.
  virtual std::string Translate(const std::string& text) = 0;
  // The directory last passed to Load, as given (may be relative or empty).
  virtual std::string CatalogRoot() const = 0;
  // 0xRRGGBB; pixels of this colour in ".bmp" icons are transparent.
  virtual std::uint32_t TransparentColor() const = 0;
  // The host object; null until the host has introduced itself.
  virtual automation::DispatchPtr HostDispatch() const = 0;
  // Name the host's "ShowPopupMenu" receives; empty means no popup menu.
  virtual std::string PopupMenuName() const = 0;
};

// Whether a right click in a view may call the host's popup menu: the view
// allows it, a host is set and the menu has a name.
bool HostPopupMenuWanted(const CatalogViewServices& services, bool popup_enabled);

// Calls the host's "ShowPopupMenu"(menu name, screen x, screen y). The
// host's answer and failures are ignored: a right click has nobody to report
// them to.
void CallHostPopupMenu(CatalogViewServices& services, int screen_x, int screen_y);

}  // namespace devicecatalog
