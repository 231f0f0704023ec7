/*
 * Turns the behaviour mask into dialog modes and computes the controls' rectangles. The
 * constructor measures margins, sizes and gaps from the form once, and Resize works from those and
 * the new client size. DragSplitter moves only the split between tree and view. Whatever changes
 * the split goes through PlaceSplitter, which keeps the edges on both sides of it in step. The
 * tree's right edge persists between calls and so carries the splitter position through a resize.
 */
#include "devicecatalog/catalog_dialog_form.h"

#include <algorithm>

#include "host/icatalog_interface.h"

namespace devicecatalog {

namespace {

// The view keeps this distance from the tree and from the buttons' row.
constexpr int kSplitterWidth = 7;

}  // namespace

CatalogDialogModes CatalogDialogModes::FromMask(std::int32_t mask) {
  CatalogDialogModes modes;  // the display-mode values
  if (mask & CAT_DLG_DISPLAYMODE) {
    modes.show_buttons = false;
    modes.show_tree = true;
    modes.query_list = false;
  }
  if (mask & CAT_DLG_SELECTBTN) modes.show_buttons = true;
  if (mask & CAT_DLG_QUERYMODE) {
    modes.show_buttons = true;
    modes.show_tree = false;
    modes.query_list = true;
    modes.tree_view = (mask & CAT_DLG_TREEVIEW) != 0;
  }
  modes.all_versions = (mask & CAT_DLG_ALLVERSIONS) != 0;
  return modes;
}

CatalogDialogLayout::CatalogDialogLayout(const CatalogDialogModes& modes,
                                         const CatalogDialogFormRects& form)
    : modes_(modes) {
  CatalogDialogGeometry& g = geometry_;
  g.tree = form.tree;
  g.check_box = form.check_box;
  g.select = form.select;
  g.cancel = form.cancel;
  g.view = {form.tree.right + kSplitterWidth, form.tree.top, form.cancel.right,
            form.cancel.top - kSplitterWidth};

  bottom_margin_ = form.client.bottom - form.tree.bottom;
  right_margin_ = form.client.right - g.view.right;
  splitter_width_ = g.view.left - g.tree.right;
  button_width_ = form.select.Width();
  button_height_ = form.select.Height();
  button_gap_ = form.cancel.top - g.view.bottom;
  select_cancel_gap_ = form.cancel.left - form.select.right;

  if (modes.show_buttons) g.tree.bottom = g.view.bottom;
  // This must follow the measuring of splitter_width_: with a tree from 6 to 216, moving the view
  // first would make that width -210.
  if (!modes.show_tree) g.view.left = g.tree.left;
  PlaceSplitter(g.tree.right);
}

const CatalogDialogGeometry& CatalogDialogLayout::Resize(int cx, int cy) {
  CatalogDialogGeometry& g = geometry_;
  const int row_bottom = cy - bottom_margin_;
  const int row_top = row_bottom - button_height_;

  // Placed from right to left: at cx 1000 with margin 6, width 75 and gap 9, Cancel spans 919 to
  // 994 and Select 835 to 910.
  g.cancel = {cx - right_margin_ - button_width_, row_top, cx - right_margin_, row_bottom};
  g.select = {g.cancel.left - select_cancel_gap_ - button_width_, row_top,
              g.cancel.left - select_cancel_gap_, row_bottom};

  // The check box has the buttons' row to itself when they are hidden, so
  // the view always ends above that row and never covers the check box.
  g.view.right = cx - right_margin_;
  g.view.bottom = row_top - button_gap_;
  g.tree.bottom = modes_.show_buttons ? g.view.bottom : row_bottom;
  g.check_box.top = row_top;
  g.check_box.bottom = row_bottom;
  g.check_box.right = modes_.show_buttons ? g.select.left - 1 : g.view.right;

  if (modes_.show_tree && g.view.right - g.view.left < kMinPaneWidth) {
    // The view gets its minimum unless that would squeeze the tree below its own. With tree left
    // 6, view right 274 and a splitter of 7, this is max(46, 227) = 227.
    const int tree_right =
        std::max(g.tree.left + kMinPaneWidth, g.view.right - kMinPaneWidth - splitter_width_);
    PlaceSplitter(tree_right);
  } else {
    // Needed although the split stays put, because the splitter's bottom follows the tree's new
    // height.
    PlaceSplitter(g.tree.right);
  }
  return g;
}

bool CatalogDialogLayout::DragSplitter(int x) {
  if (!modes_.show_tree) return false;
  const int tree_right = x - splitter_width_ / 2;
  // Subtracting the half keeps the full width when it is odd: for width 7 and x 300 the tree ends
  // at 297 and the view starts at 304.
  const int view_left = x + splitter_width_ - splitter_width_ / 2;
  // Both limits are tested before anything is written, so a refused drag leaves the geometry
  // unchanged.
  if (tree_right - geometry_.tree.left < kMinPaneWidth) return false;
  if (geometry_.view.right - view_left < kMinPaneWidth) return false;
  PlaceSplitter(tree_right);
  return true;
}

void CatalogDialogLayout::PlaceSplitter(int tree_right) {
  CatalogDialogGeometry& g = geometry_;
  if (!modes_.show_tree) {
    g.splitter = {};
    g.check_box.left = g.view.left;
  } else {
    g.tree.right = tree_right;
    g.view.left = tree_right + splitter_width_;
    g.splitter = {g.tree.right, g.tree.top, g.view.left, g.tree.bottom};
    // The check box stays under the view, wherever the splitter goes.
    g.check_box.left = g.view.left;
  }
  // In a narrow dialog Select can lie left of the view's left edge; the check box then gets zero
  // width instead of a negative one.
  g.check_box.right = std::max(g.check_box.right, g.check_box.left);
}

}  // namespace devicecatalog
