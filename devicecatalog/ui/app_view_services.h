#pragma once
// The views' services taken from the module's application object, so a view
// created by the automation object follows the host's settings (translation,
// host object, popup menu name, transparent colour) as they change.

#include "devicecatalog/catalog_app.h"
#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog {

class AppViewServices : public CatalogViewServices {
 public:
  std::string Translate(const std::string& text) override { return app_.Translate(text); }
  std::string CatalogRoot() const override { return app_.CatalogRoot(); }
  std::uint32_t TransparentColor() const override { return app_.TransparentColor(); }
  automation::DispatchPtr HostDispatch() const override { return app_.HostDispatch(); }
  std::string PopupMenuName() const override { return app_.PopupMenuName(); }

 private:
  CDeviceCatalogApp& app_ = CDeviceCatalogApp::Instance();
};

}  // namespace devicecatalog
