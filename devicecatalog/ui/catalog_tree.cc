/*
 * Shows device versions as a grouped tree inside a window of the host. CreateView builds the
 * window and, through InitView, the columns and the image list; until then FillView returns at
 * once. A fill takes each shown deviceinfo element, lets GroupParent find or create the chain of
 * groups its location names, and adds the device row under the last of them. Rows refer to icons
 * by index into the shared image list, so its contents and the rows have to change together. Drags
 * and right clicks come back from the tree control as signals.
 */
#include "devicecatalog/ui/catalog_tree.h"

#include <QHeaderView>
#include <QPalette>
#include <utility>

#include "devicecatalog/location.h"
#include "devicecatalog/ui/catalog_icons.h"
#include "devicecatalog/ui/drag_text.h"
#include "devicecatalog/ui/view_columns.h"

namespace devicecatalog {

namespace {

// Colours of the dark theme: light text on the host's dark grey.
const QColor kDarkBackground(45, 45, 48);
const QColor kDarkText(255, 255, 255);

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder of a template: the catalog root, a separator and the
// template's relative path up to its last separator. An empty root is the
// current directory (where Load built the catalog), not the top of the
// file system.
std::string TemplateFolder(const std::string& root, const std::string& template_path) {
  size_t last = template_path.find_last_of("\\/");
  // The trailing separator stays, so an icon path can be appended directly: "sub\d1.ztt" gives
  // "sub\", and a template without a separator gives an empty folder.
  std::string folder =
      last == std::string::npos ? std::string() : template_path.substr(0, last + 1);
  return root.empty() ? folder : root + "\\" + folder;
}

// Icon paths in groups/group/@icon are relative to the template's folder
// unless they start with a separator or a drive ("C:\").
bool IsAbsoluteIconPath(const std::string& path) {
  // `path` must not be empty; CreateGroup checks that first. "C:a.ico" has no separator after the
  // drive and counts as relative.
  return IsSeparator(path[0]) || (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]));
}

}  // namespace

CCatalogTree::CCatalogTree(CatalogViewServices& services, std::string common_image_path)
    : services_(services), common_image_path_(std::move(common_image_path)) {
  model_.SetImages(&images_);
  model_.SetDragNeedsDeviceId(true);
}

// The window goes before the members, while the model its tree shows still exists. If the host has
// already destroyed it, the pointer is null and the delete does nothing.
CCatalogTree::~CCatalogTree() { delete window_.data(); }

bool CCatalogTree::CreateView(QWidget* parent, int id) {
  if (!parent || window_) return false;
  auto* window = new CColumnTreeWnd;
  window->setProperty("controlId", id);
  CColumnTreeCtrl& tree = window->Tree();
  tree.setModel(&model_);
  if (m_bDarkTheme) {
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Base, kDarkBackground);
    palette.setColor(QPalette::Text, kDarkText);
    tree.setPalette(palette);
  }
  window->SetLineStyles(has_lines_, lines_at_root_);
  // `window` is the context object, so Qt drops both connections when it is destroyed and the
  // captured `this` is not called through a dead window.
  QObject::connect(&tree, &CColumnTreeCtrl::dragStart, window,
                   [this](const QModelIndex& item) { OnDragStart(item); });
  QObject::connect(&tree, &CColumnTreeCtrl::rightButtonDown, window,
                   [this](const QPoint& position) { OnRightButton(position); });
  // setParent hides a widget, so it has to be shown again afterwards.
  window->setParent(parent);
  window->setVisible(true);
  // Set before InitView, which does nothing while window_ is null.
  window_ = window;
  InitView(false);
  return true;
}

QWidget* CCatalogTree::GetViewWindow() { return window_; }

QAbstractItemView* CCatalogTree::ItemView() const { return window_ ? &window_->Tree() : nullptr; }

void CCatalogTree::SetLineStyles(bool has_lines, bool lines_at_root) {
  has_lines_ = has_lines;
  lines_at_root_ = lines_at_root;
  if (window_) window_->SetLineStyles(has_lines, lines_at_root);
}

void CCatalogTree::InitView(bool allVersions) {
  if (!window_) return;
  m_bAllVersions = allVersions;
  model_.SetHeaders(ColumnTitles(services_));
  SetUpHeader(window_->Header(), kColumnWidths, CatalogNodeModel::kColumnCount);
  // Re-reads the widths, so it has to follow SetUpHeader.
  window_->UpdateColumns();
  RebuildImages();
}

// Reset empties the list, so the three module icons are added again and take indices 0 to 2.
// images_small_ records the size in use, which FillView compares with the flag.
void CCatalogTree::RebuildImages() {
  const int size = m_bSmallIcons ? kSmallImageSize : kLargeImageSize;
  images_.Reset(size);
  images_small_ = m_bSmallIcons;
  if (window_) window_->Tree().setIconSize(QSize(size, size));
  device_image_ = images_.Add(CatalogIcon(CatalogIconId::kDevice));
  group_image_ = images_.Add(CatalogIcon(CatalogIconId::kGroupClosed));
  group_selected_image_ = images_.Add(CatalogIcon(CatalogIconId::kGroupOpen));
}

void CCatalogTree::FillView(const automation::NodeList& nodes, const std::string& filter) {
  if (!window_) return;
  model_.Fill(nodes.document(), nodes.size(), [&] {
    // The images are rebuilt while no row refers to them.
    if (m_bSmallIcons != images_small_) RebuildImages();
    const std::string root = services_.CatalogRoot();
    ForEachShownDeviceInfo(nodes, m_bAllVersions, filter, [&](pugi::xml_node info) {
      std::string description = services_.Translate(info.child("description").text().get());
      std::string folder = TemplateFolder(root, AttributeText(info, "template"));
      int parent = GroupParent(AttributeText(info, "location"), info, folder);
      // An index of -1 means no usable icon; the device then gets the module's device icon.
      int image = images_.GetImageIndex(AttributeText(info, "icon"), services_.TransparentColor());
      model_.AddDevice(parent, info, std::move(description), image == -1 ? device_image_ : image);
    });
    model_.SortTopLevel();
  });
}

// Walks down from the root: for "Drives\Servo" it finds or creates Drives, then Servo below it,
// and returns Servo. A location without names returns kRoot. The first device to name a group
// settles its caption and icon, since later ones find the group already there.
int CCatalogTree::GroupParent(const std::string& location, pugi::xml_node info,
                              const std::string& template_folder) {
  const pugi::xml_node groups = info.child("groups");
  int current = CatalogNodeModel::kRoot;
  // A deeper location was logged by the build; its levels below are left out.
  for (std::string_view level : SplitLocation(location).names) {
    const std::string name(level);
    int found = model_.FindGroup(current, name);
    current = found != -1 ? found : CreateGroup(current, name, groups, template_folder);
  }
  return current;
}

int CCatalogTree::CreateGroup(int parent, const std::string& name, pugi::xml_node groups,
                              const std::string& template_folder) {
  std::string caption;
  int image = group_image_;
  int selected_image = group_selected_image_;
  bool own_icon = false;
  // The name is compared as a plain value, never spliced into a query.
  pugi::xml_node group = groups.find_child_by_attribute("group", "name", name.c_str());
  // The lookup uses the bare name, not the path, so equal names at different levels share an
  // entry. Without a groups element the result is a null node, and the fallbacks below apply.
  if (group) {
    std::string icon = AttributeText(group, "icon");
    if (!icon.empty()) {
      if (!IsAbsoluteIconPath(icon)) icon = template_folder + icon;
      int index = images_.GetImageIndex(icon, services_.TransparentColor());
      if (index != -1) {
        image = selected_image = index;
        own_icon = true;
      }
    }
    static const pugi::xpath_query kCaptionQuery("transl[@LcId = 1033]");
    // Keeps the number written in the query equal to the constant.
    static_assert(kCaptionLanguage == 1033);
    if (pugi::xml_node transl = group.select_node(kCaptionQuery).node())
      caption = transl.text().get();
  }
  if (caption.empty()) caption = services_.Translate(name);
  // Reached as well when the group's own icon failed to load. The parts are joined without a
  // separator, so the common path has to end with one: "img\" and "Servo" give "img\Servo.ICO".
  if (!own_icon && !common_image_path_.empty()) {
    int index =
        images_.GetImageIndex(common_image_path_ + name + ".ICO", services_.TransparentColor());
    if (index != -1) image = selected_image = index;
  }
  return model_.AddGroup(parent, name, caption, image, selected_image);
}

std::int32_t CCatalogTree::GetSelectedItemID() const {
  if (!window_ || !window_->Tree().selectionModel()) return -1;
  const QModelIndexList rows = window_->Tree().selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  return rows.first().data(CatalogNodeModel::kItemDataRole).toInt();
}

void CCatalogTree::OnDragStart(const QModelIndex& item) {
  QMimeData* data = model_.mimeData({item});
  if (data) RunCopyDrag(&window_->Tree(), data);
}

void CCatalogTree::OnRightButton(const QPoint& position) {
  if (!HostPopupMenuWanted(services_, m_bPopupEnabled)) return;
  CColumnTreeCtrl& tree = window_->Tree();
  QModelIndex item = tree.indexAt(position);
  if (!item.isValid()) return;
  tree.setFocus();
  // Selected before the host is called, so that GetSelectedItemID already answers for the clicked
  // row while the menu is open. A click beside the rows has returned above and leaves the
  // selection alone.
  tree.setCurrentIndex(item);
  QPoint screen = tree.viewport()->mapToGlobal(position);
  CallHostPopupMenu(services_, screen.x(), screen.y());
}

}  // namespace devicecatalog
