#pragma once
// The grouped catalog view: device versions arranged under groups taken from
// their location attribute (names separated by backslashes, compared
// case-sensitively), with the device's values in the columns of a column
// tree. Group captions and icons come from the deviceinfo's
// groups/group[@name]/transl[@LcId=1033] and group/@icon, else from the
// translated name and the common image path (<name>.ICO), else from the
// module's group icons. Top-level rows are sorted by text; rows below keep
// their order.
//
// As with the list view, the view object outlives a window its host
// destroys, and deleting the view deletes its window.

#include <QPointer>
#include <string>

#include "devicecatalog/ui/catalog_images.h"
#include "devicecatalog/ui/catalog_node_model.h"
#include "devicecatalog/ui/catalog_view_intf.h"
#include "devicecatalog/ui/catalog_view_services.h"
#include "devicecatalog/ui/column_tree.h"

namespace devicecatalog {

class CCatalogTree : public CCatalogViewIntf {
 public:
  static constexpr int kColumnWidths[CatalogNodeModel::kColumnCount] = {265, 50, 0, 300, 0};
  static constexpr int kSmallImageSize = 16;
  static constexpr int kLargeImageSize = 24;
  // Language of the group captions read from transl elements.
  static constexpr int kCaptionLanguage = 1033;

  // `common_image_path` is the folder of group icons (empty: none); `services`
  // must outlive the view.
  CCatalogTree(CatalogViewServices& services, std::string common_image_path);
  ~CCatalogTree() override;
  CCatalogTree(const CCatalogTree&) = delete;
  CCatalogTree& operator=(const CCatalogTree&) = delete;

  void InitView(bool allVersions) override;
  void FillView(const automation::NodeList& nodes, const std::string& filter) override;
  std::int32_t GetSelectedItemID() const override;
  bool CreateView(QWidget* parent, int id) override;
  QWidget* GetViewWindow() override;
  QAbstractItemView* ItemView() const override;

  // Lines between items and expand buttons at the top level; kept for a
  // window created later.
  void SetLineStyles(bool has_lines, bool lines_at_root);

  // Null before CreateView and after the host destroyed the window.
  CColumnTreeWnd* Window() const { return window_; }
  const CatalogNodeModel& Model() const { return model_; }
  const CatalogImages& Images() const { return images_; }
  const std::string& CommonImagePath() const { return common_image_path_; }

 private:
  void RebuildImages();
  int GroupParent(const std::string& location, pugi::xml_node info,
                  const std::string& template_folder);
  int CreateGroup(int parent, const std::string& name, pugi::xml_node groups,
                  const std::string& template_folder);
  void OnDragStart(const QModelIndex& item);
  void OnRightButton(const QPoint& position);

  CatalogViewServices& services_;
  std::string common_image_path_;
  CatalogNodeModel model_;
  CatalogImages images_{kLargeImageSize};
  bool images_small_ = false;
  int device_image_ = -1;
  int group_image_ = -1;
  int group_selected_image_ = -1;
  bool has_lines_ = false;
  bool lines_at_root_ = false;
  QPointer<CColumnTreeWnd> window_;
};

}  // namespace devicecatalog
