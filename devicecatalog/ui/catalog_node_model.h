#pragma once
// The rows of a catalog view over the catalog document's deviceinfo nodes,
// shared by the list view (device rows only) and the tree view (group rows
// with device rows below). Texts are read from the nodes when a row is
// painted, so filling 10,000 devices costs one small record per row; the
// model keeps a share of the document so the nodes stay valid.

#include <QAbstractItemModel>
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/xml_nodes.h"
#include "devicecatalog/ui/catalog_images.h"

namespace devicecatalog {

// The data of one device row: caption, the id attribute (0 when absent or
// not numeric) and the order attribute (-1 when empty).
struct ListItemData {
  std::string caption;
  std::int32_t id = 0;
  std::int32_t order = -1;
};

class CatalogNodeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kCaption, kVersion, kMaxVersion, kDescription, kDeviceId, kColumnCount };
  // The item's text as the tree control knows it: a device's five fields
  // joined by tabs, a group's caption.
  static constexpr int kItemTextRole = Qt::UserRole + 1;
  // The item data: a device's id, -1 for a group.
  static constexpr int kItemDataRole = Qt::UserRole + 2;
  static constexpr int kIsGroupRole = Qt::UserRole + 3;

  // A root item, the parent of top-level rows.
  static constexpr int kRoot = 0;

  explicit CatalogNodeModel(QObject* parent = nullptr);
  ~CatalogNodeModel() override;

  // Column titles, left-aligned.
  void SetHeaders(const std::vector<QString>& titles);
  // Images of the rows' image indexes; not owned, may be null.
  void SetImages(const CatalogImages* images) { images_ = images; }
  // When set, only devices with a device id can be dragged (the tree);
  // otherwise every device row can (the list).
  void SetDragNeedsDeviceId(bool needs) { drag_needs_device_id_ = needs; }

  // Replaces every row by those `addRows` adds (AddDevice, AddGroup,
  // SortTopLevel), keeping a share of `document` while they point into it.
  // Views see the new rows when it returns, also when it throws (with the
  // rows added so far).
  void Fill(automation::DocumentPtr document, std::size_t expected_rows,
            const std::function<void()>& addRows);
  // Drops every row (and the share of the document) at once.
  void Clear();

  // Appends a device row below `parent` (kRoot or a group) for `info`, with
  // its translated description and image index; returns the new item.
  int AddDevice(int parent, pugi::xml_node info, std::string description, int image);
  // Appends a group row; `image` is shown normally, `selected_image` while
  // the group is selected. Returns the new item.
  int AddGroup(int parent, const std::string& name, const std::string& caption, int image,
               int selected_image);
  // The child group of `parent` whose name from `location` is exactly
  // `name`; -1 when there is none.
  int FindGroup(int parent, const std::string& name) const;
  // Sorts the top-level rows by their item text, ignoring case; rows of
  // equal text keep their order. Rows below stay in insertion order.
  void SortTopLevel();

  int ItemCount() const { return static_cast<int>(items_.size()) - 1; }
  // Null for groups and invalid indexes.
  const ListItemData* ItemData(const QModelIndex& index) const;
  // kItemTextRole as UTF-8, for drags and dumps.
  QString ItemText(const QModelIndex& index) const;
  QString Field(const QModelIndex& index, int column) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

 private:
  struct Item {
    int parent = kRoot;
    int row = 0;  // position among the parent's children
    bool group = false;
    int image = -1;
    int selected_image = -1;
    pugi::xml_node info;      // devices
    std::string description;  // devices: translated
    ListItemData data;        // devices
    std::string name;         // groups: the name from location
    std::string caption;      // groups
    std::vector<int> children;
    std::unordered_map<std::string, int> groups_by_name;
  };

  int ItemOf(const QModelIndex& index) const;
  QIcon DecorationOf(const Item& item) const;
  void Reset();

  automation::DocumentPtr document_;
  std::vector<Item> items_;
  std::vector<QString> headers_;
  const CatalogImages* images_ = nullptr;
  bool drag_needs_device_id_ = false;
  bool filling_ = false;  // rows are being added: views see none
};

// The attribute's text, empty when it is missing.
std::string AttributeText(pugi::xml_node node, const char* name);
// Whether isDefaultVersion reads as true: "true", "yes" or "1" in any case.
bool IsDefaultVersionText(const std::string& text);

// Calls `visit` for each node of `nodes` a view shows, in document order: deviceinfo
// elements only, default versions only unless `allVersions`, and only those
// whose caption contains `filter` (ignoring case) when it is non-empty. The
// walk ends at the first node that is not an element (an attribute or text
// selected by the query).
void ForEachShownDeviceInfo(const automation::NodeList& nodes, bool allVersions,
                            const std::string& filter,
                            const std::function<void(pugi::xml_node)>& visit);

}  // namespace devicecatalog
