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

  // `commonImagePath` is the folder of group icons (empty: none); `services`
  // must outlive the view.
  CCatalogTree(CatalogViewServices& services, std::string commonImagePath);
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
  void SetLineStyles(bool hasLines, bool linesAtRoot);

  // Null before CreateView and after the host destroyed the window.
  CColumnTreeWnd* Window() const { return window_; }
  const CatalogNodeModel& Model() const { return model_; }
  const CatalogImages& Images() const { return images_; }
  const std::string& CommonImagePath() const { return commonImagePath_; }

 private:
  void RebuildImages();
  int GroupParent(const std::string& location, pugi::xml_node groups,
                  const std::string& templateFolder);
  int CreateGroup(int parent, const std::string& name, pugi::xml_node groups,
                  const std::string& templateFolder);
  void OnDragStart(const QModelIndex& item);
  void OnRightButton(const QPoint& position);

  CatalogViewServices& services_;
  std::string commonImagePath_;
  CatalogNodeModel model_;
  CatalogImages images_{kLargeImageSize};
  bool imagesSmall_ = false;
  int deviceImage_ = -1;
  int groupImage_ = -1;
  int groupSelectedImage_ = -1;
  bool hasLines_ = false;
  bool linesAtRoot_ = false;
  QPointer<CColumnTreeWnd> window_;
};

}  // namespace devicecatalog
