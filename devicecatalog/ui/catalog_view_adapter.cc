/*
 * Puts one tree or list view behind EmbeddedCatalogView and turns the bits of a behaviour mask
 * into settings of that view. The kind of view is fixed at construction, and most calls are passed
 * straight on. The flag setters only store a value, which the view uses when it next creates its
 * window, fills or handles a click.
 */
#include "devicecatalog/ui/catalog_view_adapter.h"

#include <QWidget>

#include "devicecatalog/catalog_app.h"
#include "devicecatalog/ui/app_view_services.h"
#include "devicecatalog/ui/catalog_list.h"
#include "devicecatalog/ui/catalog_tree.h"
#include "devicecatalog/ui/view_dump.h"

namespace devicecatalog {

namespace {

class CatalogViewAdapter : public EmbeddedCatalogView {
 public:
  CatalogViewAdapter(bool tree, const std::string& common_image_path) {
    if (tree) {
      view_ = std::make_unique<CCatalogTree>(services_, common_image_path);
    } else {
      view_ = std::make_unique<CCatalogList>(services_);
    }
  }

  bool IsTreeView() const override { return dynamic_cast<CCatalogTree*>(view_.get()) != nullptr; }
  QWidget* Window(QWidget* parent, int ctrl_id) override {
    // Once a window exists, `parent` and `ctrl_id` are ignored. CreateView runs InitView(false),
    // which turns all versions off, so that flag has to be set after the first call.
    if (!view_->GetViewWindow()) view_->CreateView(parent, ctrl_id);
    return view_->GetViewWindow();
  }
  void SetDarkTheme(bool on) override { view_->m_bDarkTheme = on; }
  void EnablePopupMenu() override { view_->m_bPopupEnabled = true; }
  void ApplyDisplayMask(std::int32_t mask) override {
    // The qualified name is needed: inside the class the plain one finds this member, which takes
    // only a mask.
    devicecatalog::ApplyDisplayMask(*view_, mask);
  }
  void Fill(const automation::NodeList& nodes, const std::string& filter) override {
    view_->FillView(nodes, filter);
  }
  void SetAllVersions(bool on) override { view_->m_bAllVersions = on; }
  std::int32_t GetSelectedItemID() override { return view_->GetSelectedItemID(); }
  std::string Dump() override { return DumpViewText(*view_); }

 private:
  AppViewServices services_;
  std::unique_ptr<CCatalogViewIntf> view_;  // after the services it uses
};

}  // namespace

void ApplyDisplayMask(CCatalogViewIntf& view, std::int32_t mask) {
  // A missing bit clears its flag, so a mask replaces earlier settings instead of adding to them.
  view.m_bAllVersions = (mask & CAT_DLG_ALLVERSIONS) != 0;
  view.m_bSmallIcons = (mask & CAT_DLG_SMALLICONS) != 0;
  CDeviceCatalogApp& app = CDeviceCatalogApp::Instance();
  // This colour is stored in the application object, not in `view`.
  app.SetTransparentColor((mask & CAT_TRANSPCOLOR_MAGENTA) ? kTransparentMagenta
                                                           : kTransparentGrey);
  if (!(mask & CAT_DLG_TREEVIEW)) return;
  auto* tree = dynamic_cast<CCatalogTree*>(&view);
  if (!tree) {
    app.ProgramError(__FILE__, __LINE__,
                     "the behaviour mask asks for the tree view, but the view is a list");
    return;
  }
  tree->SetLineStyles((mask & CAT_TREE_HASLINES) != 0, (mask & CAT_TREE_LINESATROOT) != 0);
}

std::unique_ptr<EmbeddedCatalogView> MakeCatalogViewAdapter(bool tree,
                                                            const std::string& common_image_path) {
  return std::make_unique<CatalogViewAdapter>(tree, common_image_path);
}

}  // namespace devicecatalog
