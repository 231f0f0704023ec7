// The rules of the catalog dialog, without Qt: which controls the behaviour
// mask shows and what they do, where every control sits as the dialog is
// resized, and how far the splitter between the category tree and the view
// may move. The dialog (devicecatalog/ui/catalog_dialog.h) copies the
// rectangles to its widgets.
#pragma once

#include <cstdint>

namespace devicecatalog {

// A rectangle in client pixels; right and bottom are one past the last
// pixel, so width = right - left.
struct DialogRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const DialogRect&) const = default;
};

// What the dialog shows for a behaviour mask.
struct CatalogDialogModes {
  bool show_buttons = false;  // Select and Cancel shown; a double click selects
  bool show_tree = true;      // the category tree chooses what the view lists
  bool query_list = false;    // the view lists the query's nodes, filtered
  bool tree_view = false;     // the embedded view is the tree view
  bool all_versions = false;  // initial state of "Show all versions"

  // The mode table: display mode (tree, no buttons), then the Select
  // button bit, then query mode (no tree, buttons, the tree view when
  // asked), later rows overriding earlier ones. A mask with none of the
  // three bits gets the display-mode values.
  static CatalogDialogModes FromMask(std::int32_t mask);

  // The filter only filters the query's list; with the category tree there
  // is nothing for it to do, so it is disabled rather than ignored silently.
  bool FilterEnabled() const { return query_list; }

  bool operator==(const CatalogDialogModes&) const = default;
};

// Where the controls sit.
struct CatalogDialogGeometry {
  DialogRect tree;
  DialogRect view;
  DialogRect check_box;
  DialogRect select;
  DialogRect cancel;
  DialogRect splitter;  // the strip between tree and view; empty without a tree
  bool operator==(const CatalogDialogGeometry&) const = default;
};

// The controls' rectangles as the form file places them.
struct CatalogDialogFormRects {
  DialogRect client;
  DialogRect tree;
  DialogRect check_box;
  DialogRect select;
  DialogRect cancel;
};

class CatalogDialogLayout {
 public:
  static constexpr int kMinPaneWidth = 40;
  static constexpr int kMinTrackWidth = 280;
  static constexpr int kMinTrackHeight = 160;

  // Takes the margins, button sizes and gaps from the form's rectangles.
  // The view starts the splitter width right of the tree and ends where the
  // buttons' row begins; without the tree it starts at the tree's left edge.
  CatalogDialogLayout(const CatalogDialogModes& modes, const CatalogDialogFormRects& form);

  const CatalogDialogGeometry& geometry() const { return geometry_; }

  // Lays the controls out for a client area of cx x cy: buttons at the
  // bottom right, the view and the tree filling the rest down to the
  // buttons' row. The splitter stays, unless the view would become narrower
  // than kMinPaneWidth: then it moves left as far as the tree allows.
  const CatalogDialogGeometry& Resize(int cx, int cy);

  // Proposes the splitter at client x: the tree ends half the splitter
  // width left of x, the view starts the other half right of it. Accepted
  // (true) only when both panes stay at least kMinPaneWidth wide.
  bool DragSplitter(int x);

 private:
  void PlaceSplitter(int tree_right);

  CatalogDialogModes modes_;
  CatalogDialogGeometry geometry_;
  int bottom_margin_ = 0;
  int right_margin_ = 0;
  int splitter_width_ = 0;
  int button_width_ = 0;
  int button_height_ = 0;
  int button_gap_ = 0;  // between the view's bottom and the buttons' top
  int select_cancel_gap_ = 0;
};

}  // namespace devicecatalog
