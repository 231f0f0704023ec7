/*
 * Walks the view's model rather than its painted rows, so items in collapsed groups are printed
 * too.
 */
#include "devicecatalog/ui/view_dump.h"

#include <QAbstractItemView>
#include <utility>
#include <vector>

#include "devicecatalog/ui/catalog_node_model.h"
#include "devicecatalog/ui/catalog_view_intf.h"

namespace devicecatalog {

std::string DumpViewText(const CCatalogViewIntf& view) {
  QAbstractItemView* item_view = view.ItemView();
  const QAbstractItemModel* model = item_view ? item_view->model() : nullptr;
  if (!model) return {};
  std::string out;
  // Depth first without recursion: a location may nest groups thousands
  // deep.
  std::vector<std::pair<QModelIndex, int>> stack{{QModelIndex(), 0}};
  while (!stack.empty()) {
    // Both names refer into the stack, and emplace_back below may move its elements. The row is
    // therefore advanced before the push, and neither name is used after it.
    auto& [parent, row] = stack.back();
    if (row >= model->rowCount(parent)) {
      stack.pop_back();
      continue;
    }
    QModelIndex item = model->index(row++, 0, parent);
    // The stack holds one entry a level: size 1 gives no blanks, size 3 gives four.
    out.append(2 * (stack.size() - 1), ' ');
    if (item.data(CatalogNodeModel::kIsGroupRole).toBool()) {
      out += item.data(Qt::DisplayRole).toString().toStdString();
      out += '/';
    } else {
      out += item.data(CatalogNodeModel::kItemTextRole).toString().toStdString();
    }
    out += '\n';
    if (model->hasChildren(item)) stack.emplace_back(item, 0);
  }
  return out;
}

}  // namespace devicecatalog
