#pragma once
// The views' services taken from the module's application object, so a view
// created by the automation object follows the host's settings (translation,
// host object, popup menu name, transparent colour) as they change.
// Warnings go to standard error: the catalog log is written by a load and
// closed when it ends, before any view is filled.

#include <iostream>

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
  void Warn(const std::string& text) override { std::cerr << "DeviceCatalog: " << text << "\n"; }

 private:
  CDeviceCatalogApp& app_ = CDeviceCatalogApp::Instance();
};

}  // namespace devicecatalog
