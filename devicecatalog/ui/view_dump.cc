#include "devicecatalog/ui/view_dump.h"

#include <QAbstractItemView>
#include <utility>
#include <vector>

#include "devicecatalog/ui/catalog_node_model.h"
#include "devicecatalog/ui/catalog_view_intf.h"

namespace devicecatalog {

namespace {

std::string DumpField(const QModelIndex& item, int column) {
  return DumpEscaped(item.siblingAtColumn(column).data(Qt::DisplayRole).toString().toStdString());
}

}  // namespace

std::string DumpEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string DumpViewText(const CCatalogViewIntf& view) {
  QAbstractItemView* item_view = view.ItemView();
  const QAbstractItemModel* model = item_view ? item_view->model() : nullptr;
  if (!model) return {};
  std::string out;
  // Depth first without recursion. The tree cuts deep locations, so the
  // indentation stays short and the text grows with the items shown.
  std::vector<std::pair<QModelIndex, int>> stack{{QModelIndex(), 0}};
  while (!stack.empty()) {
    auto& [parent, row] = stack.back();
    if (row >= model->rowCount(parent)) {
      stack.pop_back();
      continue;
    }
    QModelIndex item = model->index(row++, 0, parent);
    out.append(2 * (stack.size() - 1), ' ');
    if (item.data(CatalogNodeModel::kIsGroupRole).toBool()) {
      out += DumpField(item, CatalogNodeModel::kCaption);
      out += '/';
    } else {
      // Field by field: the item text joins them with tabs, which would
      // not tell a tab inside a caption from the one between columns.
      for (int column = 0; column < CatalogNodeModel::kColumnCount; ++column) {
        if (column > 0) out += '\t';
        out += DumpField(item, column);
      }
    }
    out += '\n';
    if (model->hasChildren(item)) stack.emplace_back(item, 0);
  }
  return out;
}

}  // namespace devicecatalog
