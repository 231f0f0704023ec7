#pragma once
// A tree whose rows show values in columns under a header the user can
// resize: CColumnTreeWnd holds the tree (CColumnTreeCtrl, a QTreeView whose
// header is the column header). It knows nothing about the catalog; its
// owner sets the model, the header titles and widths, and the line styles.
//
// Columns: at most kMaxColumns are shown; later ones stay hidden. Scrolling:
// the header and the rows scroll together horizontally, in lines of
// kScrollLine pixels, from 0 to the total column width minus the client
// width. A double click on a divider sizes the column before it to its
// widest visible text plus kDividerMargin pixels.

#include <QTreeView>
#include <QWidget>

namespace devicecatalog {

class CColumnTreeCtrl : public QTreeView {
  Q_OBJECT

 public:
  explicit CColumnTreeCtrl(QWidget* parent = nullptr);

  // Dotted lines from each item to its parent and between siblings.
  void SetHasLines(bool has_lines);
  bool HasLines() const { return has_lines_; }

 signals:
  // The left button went down on an item and the mouse moved with it held:
  // sent on every such move until the button is released.
  void dragStart(const QModelIndex& item);
  // A right button press, at `position` in the tree's viewport coordinates
  // (the item under it is not selected yet).
  void rightButtonDown(const QPoint& position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Qt sets the horizontal step on every layout; lines stay kScrollLine wide.
  void updateGeometries() override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  bool has_lines_ = false;
  bool drag_armed_ = false;
  QPersistentModelIndex drag_item_;
};

class CColumnTreeWnd : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxColumns = 16;
  static constexpr int kScrollLine = 15;
  static constexpr int kDividerMargin = 20;

  explicit CColumnTreeWnd(QWidget* parent = nullptr);

  CColumnTreeCtrl& Tree() { return *tree_; }
  const CColumnTreeCtrl& Tree() const { return *tree_; }
  QHeaderView& Header() const;

  // Re-reads the column widths after the owner changed the header columns
  // (the model's column count or the widths); hides columns past the
  // sixteenth.
  void UpdateColumns();
  int ColumnWidth(int column) const;
  int TotalWidth() const;

  // Horizontal scrolling: the client width is the tree's visible width; the
  // position runs from 0 to ScrollMax() = max(0, total width - client width).
  int ClientWidth() const;
  int ScrollPosition() const;
  int ScrollMax() const;
  void ScrollLines(int lines);  // negative: to the left
  void ScrollPages(int pages);
  void ScrollTo(int position);  // clamped

  // Lines between items; expand buttons on top-level items as well.
  void SetLineStyles(bool has_lines, bool lines_at_root);
  bool HasLines() const { return tree_->HasLines(); }
  bool LinesAtRoot() const { return tree_->rootIsDecorated(); }

  // The widest text of `column` among the visible items (top level and
  // below expanded items); for column 0 including the indentation of the
  // item's level and its image.
  int WidestText(int column) const;
  // What a double click on the divider after `column` does.
  void FitColumn(int column);

 private:
  int WidestText(const QModelIndex& parent, int column, int depth) const;

  CColumnTreeCtrl* tree_;
};

}  // namespace devicecatalog
