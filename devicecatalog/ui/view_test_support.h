#pragma once
// What the view tests share: services whose answers a test sets, a host that
// records its "ShowPopupMenu" calls, catalog documents from XML text and a
// host window to embed a view in.

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/xml_nodes.h"
#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog::testing {

// Creates the application object once (offscreen in the test environment).
void EnsureApplication();

// A host object that records every "ShowPopupMenu" call as
// "<menu> <x> <y>".
class PopupHost : public automation::Dispatch {
 public:
  std::vector<std::string> popups;

  automation::DispId GetIdOfName(std::string_view name) const override;
  automation::CallResult Invoke(automation::DispId id, automation::CallKind kind,
                                std::span<const automation::Variant> args) override;
};

class FakeViewServices : public CatalogViewServices {
 public:
  std::map<std::string, std::string> translations;
  std::string root;
  std::uint32_t transparent = 0xC0C0C0;
  std::shared_ptr<PopupHost> host;
  std::string menu;

  std::string Translate(const std::string& text) override;
  std::string CatalogRoot() const override { return root; }
  std::uint32_t TransparentColor() const override { return transparent; }
  automation::DispatchPtr HostDispatch() const override { return host; }
  std::string PopupMenuName() const override { return menu; }
};

// The nodes `xpath` selects in the document `xml` (which must parse).
automation::NodeList SelectNodes(const std::string& xml, const char* xpath = "//deviceinfo");

// A shown top-level window of `width` x `height` whose layout gives all its
// room to the view embedded in it.
class HostWindow {
 public:
  HostWindow(int width = 640, int height = 300);
  QWidget* get() { return &window_; }
  // Puts `view` in the layout, shows the window and lets it lay out.
  void Embed(QWidget* view);

 private:
  QWidget window_;
};

}  // namespace devicecatalog::testing
