/*
 * Shows a tree under resizable columns and turns mouse input into two notices for the owner, one
 * for dragging an item and one for a right press. CColumnTreeWnd holds a single CColumnTreeCtrl
 * and stores no widths or positions: it reads them from the header, viewport and scroll bar when
 * asked. Line and page scrolling both end in ScrollTo, which keeps the position in range. Fitting
 * a column walks the model through its expanded rows and measures their text.
 */
#include "devicecatalog/ui/column_tree.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace devicecatalog {

CColumnTreeCtrl::CColumnTreeCtrl(QWidget* parent) : QTreeView(parent) {
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  // Qt then takes one row's height for the whole tree, so rows must not differ in height.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  // Drags are started by the owner from dragStart, not by the view.
  setDragEnabled(false);
}

void CColumnTreeCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The owner decides what a right click does (selection included).
    emit rightButtonDown(event->position().toPoint());
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    QModelIndex item = indexAt(event->position().toPoint());
    // A press on empty space gives an invalid index and leaves the drag unarmed.
    drag_armed_ = item.isValid();
    // Whichever column was pressed, the row's first cell is kept. The persistent index follows its
    // row when others are inserted or removed, and turns invalid if the row itself goes, which
    // disarms the drag at the next move.
    drag_item_ = item.siblingAtColumn(0);
  }
}

void CColumnTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  // A modal drag swallows the button release, so the button state decides.
  if (drag_armed_ && drag_item_.isValid() && (event->buttons() & Qt::LeftButton))
    emit dragStart(drag_item_);
  else
    drag_armed_ = false;
  QTreeView::mouseMoveEvent(event);
}

void CColumnTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_armed_ = false;
  QTreeView::mouseReleaseEvent(event);
}

void CColumnTreeCtrl::SetHasLines(bool has_lines) {
  has_lines_ = has_lines;
  // drawBranches reads the flag while painting, so a change shows only after a repaint.
  viewport()->update();
}

void CColumnTreeCtrl::drawBranches(QPainter* painter, const QRect& rect,
                                   const QModelIndex& index) const {
  if (has_lines_) {
    // The branch area holds one indentation-wide slot per level, the item's
    // own slot rightmost: a line from the item to its vertical, and a
    // vertical in each ancestor's slot while that ancestor has a sibling
    // below it.
    const int indent = indentation();
    const int mid_y = rect.center().y();
    QPen pen(palette().color(QPalette::Dark));
    pen.setStyle(Qt::DotLine);
    painter->save();
    painter->setPen(pen);
    QModelIndex item = index.siblingAtColumn(0);
    // With an indentation of 20 and a rect from 0 to 39, the item's own slot starts at x = 20 with
    // its vertical at 30, and the parent's slot starts at 0 with its vertical at 10.
    for (int x = rect.right() + 1 - indent; x >= rect.left() && item.isValid();
         x -= indent, item = item.parent()) {
      const int mid_x = x + indent / 2;
      const bool has_next = item.sibling(item.row() + 1, 0).isValid();
      if (item == index.siblingAtColumn(0)) {
        // Only the first top-level row has nothing above it to join; a first child still connects
        // upwards to its parent.
        const bool first = item.row() == 0 && !item.parent().isValid();
        painter->drawLine(mid_x, mid_y, x + indent - 1, mid_y);
        // The last sibling's vertical ends at its middle, which forms the corner.
        painter->drawLine(mid_x, first ? mid_y : rect.top(), mid_x,
                          has_next ? rect.bottom() : mid_y);
      } else if (has_next) {
        painter->drawLine(mid_x, rect.top(), mid_x, rect.bottom());
      }
    }
    painter->restore();
  }
  // The base class draws last, so its expand buttons lie on top of the lines.
  QTreeView::drawBranches(painter, rect, index);
}

void CColumnTreeCtrl::updateGeometries() {
  QTreeView::updateGeometries();
  horizontalScrollBar()->setSingleStep(CColumnTreeWnd::kScrollLine);
}

CColumnTreeWnd::CColumnTreeWnd(QWidget* parent) : QWidget(parent), tree_(new CColumnTreeCtrl) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes this widget the tree's parent, and so its owner; tree_ itself is a plain
  // pointer.
  layout->addWidget(tree_);
  QHeaderView& header = Header();
  // A stretched last column would change width with the window, and the total would no longer
  // follow from the widths the owner set.
  header.setStretchLastSection(false);
  // Lets the owner give a column the width 0.
  header.setMinimumSectionSize(0);
  header.setSectionResizeMode(QHeaderView::Interactive);
  // The view's own answer to a divider double click measures differently
  // (delegate margins, hidden rows); ours is the widest visible text.
  disconnect(&header, &QHeaderView::sectionHandleDoubleClicked, tree_, nullptr);
  connect(&header, &QHeaderView::sectionHandleDoubleClicked, this,
          [this](int column) { FitColumn(column); });
}

QHeaderView& CColumnTreeWnd::Header() const { return *tree_->header(); }

void CColumnTreeWnd::UpdateColumns() {
  QHeaderView& header = Header();
  // Sets both states, so columns below the limit are shown again if they were hidden.
  for (int column = 0; column < header.count(); ++column)
    header.setSectionHidden(column, column >= kMaxColumns);
}

int CColumnTreeWnd::ColumnWidth(int column) const {
  // Unknown and hidden columns count as 0, so TotalWidth can add the results without checks.
  if (column < 0 || column >= Header().count() || Header().isSectionHidden(column)) return 0;
  return Header().sectionSize(column);
}

int CColumnTreeWnd::TotalWidth() const {
  int total = 0;
  for (int column = 0; column < std::min(Header().count(), kMaxColumns); ++column)
    total += ColumnWidth(column);
  return total;
}

int CColumnTreeWnd::ClientWidth() const { return tree_->viewport()->width(); }

int CColumnTreeWnd::ScrollPosition() const { return tree_->horizontalScrollBar()->value(); }

int CColumnTreeWnd::ScrollMax() const { return std::max(0, TotalWidth() - ClientWidth()); }

void CColumnTreeWnd::ScrollLines(int lines) { ScrollTo(ScrollPosition() + lines * kScrollLine); }

void CColumnTreeWnd::ScrollPages(int pages) { ScrollTo(ScrollPosition() + pages * ClientWidth()); }

void CColumnTreeWnd::ScrollTo(int position) {
  // std::clamp needs an upper bound of at least 0 here, which ScrollMax guarantees. With 615
  // pixels of columns and 400 visible, a page to the right from 0 asks for 400 and gets 215.
  tree_->horizontalScrollBar()->setValue(std::clamp(position, 0, ScrollMax()));
}

void CColumnTreeWnd::SetLineStyles(bool has_lines, bool lines_at_root) {
  tree_->SetHasLines(has_lines);
  tree_->setRootIsDecorated(lines_at_root);
}

int CColumnTreeWnd::WidestText(int column) const {
  if (!tree_->model()) return 0;
  return WidestText(tree_->rootIndex(), column, 0);
}

int CColumnTreeWnd::WidestText(const QModelIndex& parent, int column, int depth) const {
  const QAbstractItemModel& model = *tree_->model();
  const QFontMetrics metrics(tree_->font());
  int widest = 0;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    QModelIndex item = model.index(row, column, parent);
    int width = metrics.horizontalAdvance(item.data(Qt::DisplayRole).toString());
    if (column == 0) {
      // Root decoration shifts top-level items by one level too. A child of a top-level item then
      // has two levels: with an indentation of 20 and a 24 pixel image, 64 pixels are added to its
      // text.
      int levels = depth + (tree_->rootIsDecorated() ? 1 : 0);
      width += tree_->indentation() * levels;
      if (!item.data(Qt::DecorationRole).isNull()) width += tree_->iconSize().width();
    }
    widest = std::max(widest, width);
    // Expansion is tied to the first cell of a row, whichever column is being measured.
    QModelIndex first = item.siblingAtColumn(0);
    if (tree_->isExpanded(first)) widest = std::max(widest, WidestText(first, column, depth + 1));
  }
  return widest;
}

void CColumnTreeWnd::FitColumn(int column) {
  if (column < 0 || column >= std::min(Header().count(), kMaxColumns)) return;
  Header().resizeSection(column, WidestText(column) + kDividerMargin);
}

}  // namespace devicecatalog
