/*
 * Shows catalog device nodes as rows of a flat tree view and reports which one is selected.
 * CreateView builds the window over the view's own model and has to come first: before it, and
 * once the host has destroyed the window, filling does nothing and the selection reads as empty.
 * FillView turns nodes into model rows, with images from a list kept across refills, so an icon
 * already loaded is not read again.
 */
#include "devicecatalog/ui/catalog_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <functional>

#include "devicecatalog/ui/view_columns.h"

namespace devicecatalog {

namespace {

// The list's window: a report-style tree view that hands right clicks to
// the view object instead of selecting.
class CatalogListWindow : public QTreeView {
 public:
  std::function<void(const QPoint&)> onRightButton;

 protected:
  // A right press stops here, so the tree view neither selects nor starts a drag from it;
  // OnRightButton makes the row current itself.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton) {
      if (onRightButton) onRightButton(event->position().toPoint());
      event->accept();
      return;
    }
    QTreeView::mousePressEvent(event);
  }
};

}  // namespace

CCatalogList::CCatalogList(CatalogViewServices& services) : services_(services) {
  model_.SetImages(&images_);
}

// Runs before the members are destroyed, so the window goes before the model it displays. The
// pointer is null if the host already destroyed the window, which delete accepts.
CCatalogList::~CCatalogList() { delete window_.data(); }

bool CCatalogList::CreateView(QWidget* parent, int id) {
  if (!parent || window_) return false;
  auto* window = new CatalogListWindow;
  window->setProperty("controlId", id);
  window->setRootIsDecorated(false);
  window->setItemsExpandable(false);
  window->setUniformRowHeights(true);
  window->setSelectionMode(QAbstractItemView::SingleSelection);
  window->setSelectionBehavior(QAbstractItemView::SelectRows);
  window->setAllColumnsShowFocus(true);
  window->setDragEnabled(true);
  window->setDragDropMode(QAbstractItemView::DragOnly);
  window->setDefaultDropAction(Qt::CopyAction);
  window->setIconSize(QSize(kImageSize, kImageSize));
  window->setModel(&model_);
  window->onRightButton = [this](const QPoint& position) { OnRightButton(position); };
  window->setParent(parent);
  window->setVisible(true);
  window_ = window;
  // Needs window_ set, and turns all versions off, so a caller's own choice must come after
  // CreateView.
  InitView(false);
  return true;
}

QWidget* CCatalogList::GetViewWindow() { return window_; }

QAbstractItemView* CCatalogList::ItemView() const { return window_; }

void CCatalogList::InitView(bool allVersions) {
  if (!window_) return;
  m_bAllVersions = allVersions;
  model_.SetHeaders(ColumnTitles(services_));
  SetUpHeader(*window_->header(), kColumnWidths, CatalogNodeModel::kColumnCount);
}

void CCatalogList::FillView(const automation::NodeList& nodes, const std::string& filter) {
  if (!window_) return;
  model_.Fill(nodes.document(), nodes.size(), [&] {
    ForEachShownDeviceInfo(nodes, m_bAllVersions, filter, [this](pugi::xml_node info) {
      std::string description = services_.Translate(info.child("description").text().get());
      int image = images_.GetImageIndex(AttributeText(info, "icon"), services_.TransparentColor());
      model_.AddDevice(CatalogNodeModel::kRoot, info, std::move(description), image);
    });
  });
}

const ListItemData* CCatalogList::SelectedItemData() const {
  if (!window_ || !window_->selectionModel()) return nullptr;
  const QModelIndexList rows = window_->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : model_.ItemData(rows.first());
}

// -1 means nothing is selected; a selected row without an id attribute gives 0.
std::int32_t CCatalogList::GetSelectedItemID() const {
  const ListItemData* data = SelectedItemData();
  return data ? data->id : -1;
}

void CCatalogList::OnRightButton(const QPoint& position) {
  if (!HostPopupMenuWanted(services_, m_bPopupEnabled)) return;
  QModelIndex row = window_->indexAt(position);
  if (!row.isValid()) return;
  window_->setFocus();
  // Done before the host is called, so GetSelectedItemID already names the clicked row when the
  // host handles the popup.
  window_->setCurrentIndex(row);
  QPoint screen = window_->viewport()->mapToGlobal(position);
  CallHostPopupMenu(services_, screen.x(), screen.y());
}

}  // namespace devicecatalog
