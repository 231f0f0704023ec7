// The catalog's windows as the automation object reaches them, without Qt:
// the loading window, the catalog dialog, the embedded view, the program
// error box. The Qt side (devicecatalog/ui/) provides them; the
// DeviceCatalog library installs it when it is built with the GUI, and a
// build without one leaves GetCatalogUi() null, so that the members which
// need windows answer that they are not available.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/icatalog_interface.h"
#include "host/variant.h"

class QWidget;

namespace base {
class Prompts;
}  // namespace base

namespace devicecatalog {

// The list or tree view one automation object embeds in a host window.
class EmbeddedCatalogView {
 public:
  virtual ~EmbeddedCatalogView() = default;

  virtual bool IsTreeView() const = 0;
  // The view's window; created as a child of `parent` with `ctrl_id` when
  // it has none (the first call, or after the host destroyed it).
  virtual QWidget* Window(QWidget* parent, int ctrl_id) = 0;
  virtual void SetDarkTheme(bool on) = 0;
  // Lets a right click call the host's "ShowPopupMenu".
  virtual void EnablePopupMenu() = 0;
  // The display bits of the behaviour mask: all versions, small icons, the
  // transparent colour and, for the tree view, its lines. A tree-only mask
  // on the list view is a program error.
  virtual void ApplyDisplayMask(std::int32_t mask) = 0;
  // Shows `nodes` whose caption contains `filter` (a null list empties
  // the view).
  virtual void Fill(const automation::NodeList& nodes, const std::string& filter = {}) = 0;
  // Every version, or only default versions (from the next Fill on).
  virtual void SetAllVersions(bool on) = 0;
  // The id of the selected version; -1 when nothing is selected.
  virtual std::int32_t GetSelectedItemID() = 0;
  // What the view shows, as text (see the views' dump format).
  virtual std::string Dump() = 0;
};

// While alive, the "Loading Catalog ..." window is shown.
class LoadingIndicator {
 public:
  virtual ~LoadingIndicator() = default;
  // Called now and then during the load; repaints the window when it is due.
  virtual void Tick() = 0;
};

class CatalogUi {
 public:
  virtual ~CatalogUi() = default;

  // Shows the loading window; null when no window can be shown.
  virtual std::unique_ptr<LoadingIndicator> ShowLoadingWindow() = 0;

  // Runs the catalog dialog modally over `nodes` of `document` and gives
  // the chosen `deviceinfo`, or a null node when the user cancelled. Fails
  // when the dialog cannot be shown.
  virtual SelectResult RunDialog(std::int32_t mask, const automation::DocumentPtr& document,
                                 const automation::NodeList& nodes) = 0;

  // A new view: the tree view (with `common_image_path` for group icons) or
  // the list view.
  virtual std::unique_ptr<EmbeddedCatalogView> CreateView(bool tree,
                                                          const std::string& common_image_path) = 0;

  // Where program error boxes are asked.
  virtual base::Prompts& Prompts() = 0;
  // Ends the host's event loop with `code` (the answer Yes to a program
  // error box).
  virtual void QuitHost(int code) = 0;
};

// The installed UI, or null.
CatalogUi* GetCatalogUi();
void SetCatalogUi(CatalogUi* ui);

// Installs this build's UI: the Qt one in a GUI build, none otherwise.
void InstallCatalogUi();

}  // namespace devicecatalog
