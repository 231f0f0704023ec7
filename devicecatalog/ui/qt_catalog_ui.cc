/*
 * Answers the catalog's requests for windows with Qt widgets. The loading window and the dialog
 * first check for a QApplication; CreateView does not and leaves that to its caller. A dialog run
 * gets its view from the same CreateView and blocks until the dialog closes.
 */
#include "devicecatalog/ui/qt_catalog_ui.h"

#include <QApplication>

#include "base/ui/qt_prompts.h"
#include "devicecatalog/ui/catalog_dialog.h"
#include "devicecatalog/ui/catalog_view_adapter.h"
#include "devicecatalog/ui/loading_window.h"

namespace devicecatalog {

namespace {

// Widgets need a QApplication; a console host may have none.
bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace

QtCatalogUi::QtCatalogUi() : own_prompts_(std::make_unique<base::QtPrompts>()) {}

QtCatalogUi::~QtCatalogUi() = default;

std::unique_ptr<LoadingIndicator> QtCatalogUi::ShowLoadingWindow() {
  if (!HaveApplication()) return nullptr;
  return std::make_unique<LoadingWindowIndicator>();
}

SelectResult QtCatalogUi::RunDialog(std::int32_t mask, const automation::DocumentPtr& document,
                                    const automation::NodeList& nodes) {
  SelectResult result;
  if (!HaveApplication()) {
    result.Fail({}, "the catalog dialog needs a QApplication in the host");
    return result;
  }
  const CatalogDialogModes modes = CatalogDialogModes::FromMask(mask);
  CCatalogDlg dialog(mask, document, nodes, CreateView(modes.tree_view, std::string()));
  dialog.exec();
  // The result of exec() is not used: ok means only that the dialog ran, so a caller must also
  // test node to learn whether anything was chosen. It is read here because the dialog dies at the
  // end of this function.
  result.node = dialog.selected_node();
  result.ok = true;
  return result;
}

std::unique_ptr<EmbeddedCatalogView> QtCatalogUi::CreateView(bool tree,
                                                             const std::string& common_image_path) {
  return MakeCatalogViewAdapter(tree, common_image_path);
}

// Only makes a running event loop return `code`; without one, the call has no effect.
void QtCatalogUi::QuitHost(int code) { QCoreApplication::exit(code); }

QtCatalogUi& TheQtCatalogUi() {
  // Never destroyed: Qt objects must not outlive QApplication's end in
  // static destructors.
  static QtCatalogUi* ui = new QtCatalogUi();
  return *ui;
}

void InstallCatalogUi() { SetCatalogUi(&TheQtCatalogUi()); }

}  // namespace devicecatalog
