#pragma once
// The flat catalog view: one row per device version in the node list's
// order, five left-aligned columns (device name with its 24 x 24 icon,
// version, max version, description, and the hidden device id), single
// full-row selection. Rows can be dragged into the host as
// "DRAGDROP:<deviceid>|<caption>"; a right click on a row asks the host to
// show its popup menu.
//
// The view object and its window are apart: a host that destroys the window
// with its own parent leaves a view that still answers (empty, nothing
// selected) instead of a dangling one; deleting the view deletes its window.

#include <QPointer>
#include <QTreeView>

#include "devicecatalog/ui/catalog_images.h"
#include "devicecatalog/ui/catalog_node_model.h"
#include "devicecatalog/ui/catalog_view_intf.h"
#include "devicecatalog/ui/catalog_view_services.h"

namespace devicecatalog {

class CCatalogList : public CCatalogViewIntf {
 public:
  // Column widths in pixels; the device id column is hidden.
  static constexpr int kColumnWidths[CatalogNodeModel::kColumnCount] = {155, 60, 70, 300, 0};
  static constexpr int kImageSize = 24;

  // `services` must outlive the view.
  explicit CCatalogList(CatalogViewServices& services);
  ~CCatalogList() override;
  CCatalogList(const CCatalogList&) = delete;
  CCatalogList& operator=(const CCatalogList&) = delete;

  void InitView(bool allVersions) override;
  void FillView(const automation::NodeList& nodes, const std::string& filter) override;
  std::int32_t GetSelectedItemID() const override;
  bool CreateView(QWidget* parent, int id) override;
  QWidget* GetViewWindow() override;
  QAbstractItemView* ItemView() const override;

  // The item data of the selected row; null when none is selected.
  const ListItemData* SelectedItemData() const;
  const CatalogNodeModel& Model() const { return model_; }
  const CatalogImages& Images() const { return images_; }

 private:
  void OnRightButton(const QPoint& position);

  CatalogViewServices& services_;
  CatalogNodeModel model_;
  CatalogImages images_{kImageSize};
  QPointer<QTreeView> window_;
};

}  // namespace devicecatalog
