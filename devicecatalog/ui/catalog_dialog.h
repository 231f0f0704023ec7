// The catalog dialog: the user picks one device version out of the catalog.
// In display mode a tree of the catalog's categories chooses what the
// embedded view lists; in query mode the view lists the query's nodes,
// filtered by the filter text. The form file holds the controls and texts,
// CatalogDialogModes and CatalogDialogLayout the rules; this class copies
// them to the widgets and wires the signals.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "devicecatalog/catalog_dialog_form.h"
#include "devicecatalog/catalog_ui.h"
#include "devicecatalog/ui/catalog_images.h"

namespace Ui {
class CatalogDlg;
}

class QTreeWidgetItem;

namespace devicecatalog {

class CCatalogDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows `nodes` of `document` in `view` (which the dialog takes) in the
  // mode `mask` chooses.
  CCatalogDlg(std::int32_t mask, automation::DocumentPtr document, automation::NodeList nodes,
              std::unique_ptr<EmbeddedCatalogView> view, QWidget* parent = nullptr);
  ~CCatalogDlg() override;

  // The `deviceinfo` element Select chose; null until then.
  const automation::Node& selected_node() const { return selected_; }
  const CatalogDialogModes& modes() const { return modes_; }
  QWidget* view_window() const { return view_window_; }

  // What the dialog shows, as text: the category tree (two blanks a level,
  // each category marked with a trailing "/"), a line "--", then the view.
  std::string Dump() const;
  // The same for a caller that reaches the dialog only as a QObject (a host
  // tool outside the library): QMetaObject::invokeMethod(dialog, "dumpText").
  Q_INVOKABLE QString dumpText() const { return QString::fromStdString(Dump()); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TranslateTexts();
  // Fills the view from the query (filtered) or the category tree from the
  // document.
  void Refresh();
  void FillCategoryTree();
  void ShowCategory(QTreeWidgetItem* item);
  void OnAllVersions(bool on);
  void OnSelect();
  void ShowGeometry();

  std::unique_ptr<Ui::CatalogDlg> ui_;
  const CatalogDialogModes modes_;
  std::optional<CatalogDialogLayout> layout_;
  automation::DocumentPtr document_;
  automation::NodeList nodes_;
  std::unique_ptr<EmbeddedCatalogView> view_;
  QWidget* view_window_ = nullptr;
  automation::Node selected_;
  CatalogImages category_images_{24};  // icons of the category tree
  bool first_show_ = true;
  bool dragging_ = false;
};

}  // namespace devicecatalog
