/*
 * Keeps the rows of a catalog view in one flat vector, where an item's position serves as its
 * number, as its link from parent and children, and as the internal id of its Qt indexes. Item 0
 * is an unseen root above the top-level rows. Fill resets the model, lets a callback append items
 * and only then shows them to the views. Device texts are mostly fetched from the XML nodes on
 * demand, so items and the share of their document must be replaced together. A separate walk
 * chooses which nodes of a query become rows.
 */
#include "devicecatalog/ui/catalog_node_model.h"

#include <QMimeData>
#include <QPixmap>
#include <algorithm>

#include "base/ignore_case.h"
#include "base/number_text.h"
#include "devicecatalog/ui/drag_text.h"

namespace devicecatalog {

namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// A missing attribute yields an empty pugixml handle whose value is "", not null, so missing and
// empty look the same to callers.
std::string AttributeText(pugi::xml_node node, const char* name) {
  return node.attribute(name).value();
}

bool IsDefaultVersionText(const std::string& text) {
  return base::EqualsIgnoreCase(text, "true") || base::EqualsIgnoreCase(text, "yes") || text == "1";
}

void ForEachShownDeviceInfo(const automation::NodeList& nodes, bool allVersions,
                            const std::string& filter,
                            const std::function<void(pugi::xml_node)>& visit) {
  const QString wanted = QString::fromStdString(filter);
  // A view takes the nodes in document order, as a query's answer lists
  // them; XPath leaves a union (a | b) in the order its parts were
  // evaluated, so the first node that is not an element would come only
  // after every element.
  const pugi::xpath_node_set* in_order = &nodes.nodes();
  pugi::xpath_node_set sorted;
  // The list is const, so sorting needs a copy; a set already in ascending document order is used
  // as it is. A set in reverse order is copied and sorted too.
  if (in_order->type() != pugi::xpath_node_set::type_sorted) {
    sorted = *in_order;
    sorted.sort();
    in_order = &sorted;
  }
  for (const pugi::xpath_node& selected : *in_order) {
    pugi::xml_node info = selected.node();
    // An attribute result has no node of its own and gives a null handle; a text node gives a
    // handle of another type. Either one ends the walk.
    if (!info || info.type() != pugi::node_element) break;
    if (std::string_view(info.name()) != "deviceinfo") continue;
    if (!allVersions && !IsDefaultVersionText(AttributeText(info, "isDefaultVersion"))) continue;
    // Compared as QString, so that ignoring case also works for letters outside ASCII.
    if (!wanted.isEmpty() &&
        !Utf8(info.attribute("caption").value()).contains(wanted, Qt::CaseInsensitive))
      continue;
    visit(info);
  }
}

CatalogNodeModel::CatalogNodeModel(QObject* parent) : QAbstractItemModel(parent) { Reset(); }

CatalogNodeModel::~CatalogNodeModel() = default;

void CatalogNodeModel::SetHeaders(const std::vector<QString>& titles) {
  headers_ = titles;
  // Pads a short list with empty titles and cuts a long one, so there is one title for each
  // column.
  headers_.resize(kColumnCount);
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// Restores the rule that item 0, the root, exists, which the lookups for an invalid index depend
// on. Earlier item numbers and indexes become meaningless, so Fill and Clear call this between
// beginResetModel and endResetModel.
void CatalogNodeModel::Reset() {
  items_.clear();
  items_.emplace_back();
  document_.reset();
}

void CatalogNodeModel::Fill(automation::DocumentPtr document, std::size_t expected_rows,
                            const std::function<void()>& addRows) {
  // While filling_ is set, index and rowCount answer as if empty, so a view that asks during
  // addRows meets no half-built rows. Refilling from the same document works because the parameter
  // holds a share while Reset drops the model's.
  beginResetModel();
  filling_ = true;
  Reset();
  // One more for the root. The count is only an estimate; the vector grows if more rows arrive.
  items_.reserve(expected_rows + 1);
  document_ = std::move(document);
  try {
    addRows();
  } catch (...) {
    // The reset must be closed and the flag cleared before the exception goes on, or the views
    // would stay in the reset and the rows added so far would stay hidden.
    filling_ = false;
    endResetModel();
    throw;
  }
  filling_ = false;
  endResetModel();
}

void CatalogNodeModel::Clear() {
  beginResetModel();
  Reset();
  endResetModel();
}

int CatalogNodeModel::AddDevice(int parent, pugi::xml_node info, std::string description,
                                int image) {
  int item = static_cast<int>(items_.size());
  // Growing the vector may move its items, so the reference is taken after the append and stays
  // good only until the next one.
  Item& row = items_.emplace_back();
  row.parent = parent;
  // The row number is the child count before this item is added: the first child gets 0.
  row.row = static_cast<int>(items_[static_cast<size_t>(parent)].children.size());
  row.info = info;
  row.description = std::move(description);
  row.image = row.selected_image = image;
  row.data.caption = AttributeText(info, "caption");
  row.data.id = base::LeadingInt(AttributeText(info, "id"));
  std::string order = AttributeText(info, "order");
  // Tested for empty first, because the parser would turn a missing order into 0 instead of -1.
  row.data.order = order.empty() ? -1 : base::LeadingInt(order);
  items_[static_cast<size_t>(parent)].children.push_back(item);
  return item;
}

int CatalogNodeModel::AddGroup(int parent, const std::string& name, const std::string& caption,
                               int image, int selected_image) {
  int item = static_cast<int>(items_.size());
  Item& row = items_.emplace_back();
  row.parent = parent;
  row.group = true;
  row.name = name;
  row.caption = caption;
  row.image = image;
  row.selected_image = selected_image;
  row.data.id = -1;
  // Looked up only after the append, since an earlier reference to the parent could be left
  // dangling by it.
  Item& owner = items_[static_cast<size_t>(parent)];
  row.row = static_cast<int>(owner.children.size());
  owner.children.push_back(item);
  // emplace keeps an existing entry, so with two groups of the same name FindGroup goes on
  // returning the first.
  owner.groups_by_name.emplace(name, item);
  return item;
}

int CatalogNodeModel::FindGroup(int parent, const std::string& name) const {
  const auto& groups = items_[static_cast<size_t>(parent)].groups_by_name;
  auto hit = groups.find(name);
  return hit == groups.end() ? -1 : hit->second;
}

// Meant for use inside Fill, as it tells views nothing about the new order. Only the root's child
// list is permuted; the items stay put, so the numbers their children hold remain valid. Versions
// compare as text: "Servo" 1.10 comes before "Servo" 1.2.
void CatalogNodeModel::SortTopLevel() {
  std::vector<int>& top = items_[kRoot].children;
  std::vector<std::pair<QString, int>> keyed;
  keyed.reserve(top.size());
  // The index is made directly because index() returns nothing during a fill. Row and column can
  // be 0, since ItemText looks only at the item number. Building each text once spares the
  // comparisons from doing it.
  for (int item : top) keyed.emplace_back(ItemText(createIndex(0, 0, quintptr(item))), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  for (size_t i = 0; i < keyed.size(); ++i) {
    top[i] = keyed[i].second;
    // parent() builds its answer from the stored row, so it has to follow the new position.
    items_[static_cast<size_t>(top[i])].row = static_cast<int>(i);
  }
}

int CatalogNodeModel::ItemOf(const QModelIndex& index) const {
  if (!index.isValid()) return kRoot;
  return static_cast<int>(index.internalId());
}

// An index of another model is refused, because its internal id would pick an unrelated item here.
// The pointer leads into the item vector and lasts only until rows are added or replaced.
const ListItemData* CatalogNodeModel::ItemData(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  const Item& item = items_[static_cast<size_t>(ItemOf(index))];
  return item.group ? nullptr : &item.data;
}

// The column is taken from the argument, not from the index, so one index is enough to read a
// whole row.
QString CatalogNodeModel::Field(const QModelIndex& index, int column) const {
  if (!index.isValid()) return {};
  const Item& item = items_[static_cast<size_t>(ItemOf(index))];
  if (item.group) return column == kCaption ? Utf8(item.caption) : QString();
  switch (column) {
    case kCaption:
      return Utf8(item.data.caption);
    case kVersion:
      return Utf8(item.info.attribute("version").value());
    case kMaxVersion:
      return Utf8(item.info.attribute("maxversion").value());
    case kDescription:
      return Utf8(item.description);
    case kDeviceId:
      return Utf8(item.info.attribute("deviceid").value());
  }
  return {};
}

QString CatalogNodeModel::ItemText(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  if (items_[static_cast<size_t>(ItemOf(index))].group) return Field(index, kCaption);
  QString text = Field(index, kCaption);
  for (int column = kVersion; column < kColumnCount; ++column)
    text += QLatin1Char('\t') + Field(index, column);
  return text;
}

QIcon CatalogNodeModel::DecorationOf(const Item& item) const {
  if (!images_ || item.image < 0) return {};
  QIcon normal = images_->Icon(item.image);
  // Devices carry the same number twice and leave here; only a group with a separate selected
  // image needs the two-state icon below.
  if (item.selected_image == item.image || item.selected_image < 0) return normal;
  QIcon both;
  const int size = images_->Size();
  both.addPixmap(normal.pixmap(size, size), QIcon::Normal);
  both.addPixmap(images_->Icon(item.selected_image).pixmap(size, size), QIcon::Selected);
  return both;
}

QModelIndex CatalogNodeModel::index(int row, int column, const QModelIndex& parent) const {
  if (filling_ || row < 0 || column < 0 || column >= kColumnCount) return {};
  const std::vector<int>& children = items_[static_cast<size_t>(ItemOf(parent))].children;
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, column, quintptr(children[static_cast<size_t>(row)]));
}

QModelIndex CatalogNodeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  int parent = items_[static_cast<size_t>(ItemOf(child))].parent;
  // The root has no index of its own, so top-level rows report an invalid parent.
  if (parent == kRoot) return {};
  return createIndex(items_[static_cast<size_t>(parent)].row, 0, quintptr(parent));
}

int CatalogNodeModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 has children, as Qt views expect. An invalid parent has column -1 and so passes
  // on to the root.
  if (filling_ || parent.column() > 0) return 0;
  return static_cast<int>(items_[static_cast<size_t>(ItemOf(parent))].children.size());
}

int CatalogNodeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

bool CatalogNodeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant CatalogNodeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || filling_) return {};
  const Item& item = items_[static_cast<size_t>(ItemOf(index))];
  switch (role) {
    case Qt::DisplayRole:
      return Field(index, index.column());
    case Qt::DecorationRole:
      if (index.column() == kCaption) return DecorationOf(item);
      return {};
    case kItemTextRole:
      return ItemText(index);
    case kItemDataRole:
      return item.data.id;
    case kIsGroupRole:
      return item.group;
  }
  return {};
}

QVariant CatalogNodeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(headers_.size()))
    return {};
  // The tooltip shows a title that a narrow fixed width cuts.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return headers_[static_cast<size_t>(section)];
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags CatalogNodeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Item& item = items_[static_cast<size_t>(ItemOf(index))];
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (item.group) return flags;
  flags |= Qt::ItemNeverHasChildren;
  // The value is never null, so testing its first character tells a missing or empty device id
  // from a real one.
  if (!drag_needs_device_id_ || *item.info.attribute("deviceid").value())
    flags |= Qt::ItemIsDragEnabled;
  return flags;
}

QStringList CatalogNodeModel::mimeTypes() const { return {QStringLiteral("text/plain")}; }

// Selecting a full row passes one index per column, all of the same item, so the first draggable
// index is enough. With none, the null result keeps a Qt view from starting a drag. The caller
// owns the returned object.
QMimeData* CatalogNodeModel::mimeData(const QModelIndexList& indexes) const {
  for (const QModelIndex& index : indexes) {
    if (!(flags(index) & Qt::ItemIsDragEnabled)) continue;
    return NewDragMimeData(Field(index, kDeviceId), Field(index, kCaption));
  }
  return nullptr;
}

}  // namespace devicecatalog
