// The catalog dialog's rules without a dialog: the mode table, where the
// controls go as the dialog is resized, and the splitter's limits.
#include "devicecatalog/catalog_dialog_form.h"

#include <gtest/gtest.h>

#include "host/icatalog_interface.h"

namespace devicecatalog {
namespace {

TEST(CatalogDialogModesTest, FromMask) {
  const struct {
    std::int32_t mask;
    CatalogDialogModes modes;  // buttons, tree, query list, tree view, all versions
  } cases[] = {
      {CAT_DLG_DISPLAYMODE, {false, true, false, false, false}},
      {CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN, {true, true, false, false, false}},
      {CAT_DLG_SELECTBTN, {true, true, false, false, false}},
      {CAT_DLG_QUERYMODE, {true, false, true, false, false}},
      // Query mode wins over display mode; the tree view only with query mode.
      {CAT_DLG_QUERYMODE | CAT_DLG_DISPLAYMODE, {true, false, true, false, false}},
      {CAT_DLG_QUERYMODE | CAT_DLG_TREEVIEW, {true, false, true, true, false}},
      {CAT_DLG_DISPLAYMODE | CAT_DLG_TREEVIEW, {false, true, false, false, false}},
      {CAT_DLG_QUERYMODE | CAT_DLG_ALLVERSIONS, {true, false, true, false, true}},
      // None of the three mode bits: display mode.
      {CAT_DLG_NONE, {false, true, false, false, false}},
      {CAT_DLG_ALLVERSIONS, {false, true, false, false, true}},
      {CAT_DLG_TREEVIEW | CAT_DLG_SMALLICONS, {false, true, false, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CatalogDialogModes::FromMask(c.mask), c.modes) << "mask " << c.mask;
  }
  EXPECT_TRUE(CatalogDialogModes::FromMask(CAT_DLG_QUERYMODE).FilterEnabled());
  EXPECT_FALSE(CatalogDialogModes::FromMask(CAT_DLG_DISPLAYMODE).FilterEnabled());
}

// The form file's rectangles: a 662 x 328 client area.
const CatalogDialogFormRects kForm = {
    {0, 0, 662, 328},      // client
    {6, 36, 216, 324},     // category tree
    {230, 299, 462, 323},  // "Show all versions"
    {497, 301, 572, 324},  // Select
    {581, 301, 656, 324},  // Cancel
};

CatalogDialogLayout Layout(std::int32_t mask) {
  return CatalogDialogLayout(CatalogDialogModes::FromMask(mask), kForm);
}

TEST(CatalogDialogLayoutTest, ControlsFollowTheSize) {
  const struct {
    const char* name;
    std::int32_t mask;
    int cx, cy;
    CatalogDialogGeometry want;  // tree, view, check box, select, cancel, splitter
  } cases[] = {
      // With buttons the tree ends with the view above the buttons' row.
      {"buttons, form size",
       CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN,
       662,
       328,
       {{6, 36, 216, 294},
        {223, 36, 656, 294},
        {223, 301, 496, 324},
        {497, 301, 572, 324},
        {581, 301, 656, 324},
        {216, 36, 223, 294}}},
      {"buttons, larger",
       CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN,
       1000,
       600,
       {{6, 36, 216, 566},
        {223, 36, 994, 566},
        {223, 573, 834, 596},
        {835, 573, 910, 596},
        {919, 573, 994, 596},
        {216, 36, 223, 566}}},
      // Display mode: the tree runs to the bottom margin; the check box has
      // the row below the view to itself.
      {"display mode",
       CAT_DLG_DISPLAYMODE,
       800,
       400,
       {{6, 36, 216, 396},
        {223, 36, 794, 366},
        {223, 373, 794, 396},
        {635, 373, 710, 396},
        {719, 373, 794, 396},
        {216, 36, 223, 396}}},
      // Query mode: no tree, the view and the check box start at its left
      // edge, no splitter.
      {"query mode",
       CAT_DLG_QUERYMODE,
       662,
       328,
       {{6, 36, 216, 294},
        {6, 36, 656, 294},
        {6, 301, 496, 324},
        {497, 301, 572, 324},
        {581, 301, 656, 324},
        {}}},
  };
  for (const auto& c : cases) {
    CatalogDialogLayout layout = Layout(c.mask);
    const CatalogDialogGeometry& g = layout.Resize(c.cx, c.cy);
    EXPECT_EQ(g.tree, c.want.tree) << c.name;
    EXPECT_EQ(g.view, c.want.view) << c.name;
    EXPECT_EQ(g.check_box, c.want.check_box) << c.name;
    EXPECT_EQ(g.select, c.want.select) << c.name;
    EXPECT_EQ(g.cancel, c.want.cancel) << c.name;
    EXPECT_EQ(g.splitter, c.want.splitter) << c.name;
  }
}

TEST(CatalogDialogLayoutTest, SplitterKeepsBothPanesAtLeast40Pixels) {
  // Tree from x 6, view to x 656, splitter 7 wide: the tree ends at x - 3,
  // the view starts at x + 4.
  const struct {
    int x;
    bool accepted;
  } cases[] = {{48, false}, {49, true}, {300, true}, {612, true}, {613, false}, {-5, false}};
  for (const auto& c : cases) {
    CatalogDialogLayout layout = Layout(CAT_DLG_DISPLAYMODE);
    const CatalogDialogGeometry before = layout.geometry();
    EXPECT_EQ(layout.DragSplitter(c.x), c.accepted) << c.x;
    const CatalogDialogGeometry& g = layout.geometry();
    if (c.accepted) {
      EXPECT_EQ(g.tree.right, c.x - 3) << c.x;
      EXPECT_EQ(g.view.left, c.x + 4) << c.x;
      EXPECT_EQ(g.splitter, (DialogRect{c.x - 3, 36, c.x + 4, 324})) << c.x;
      EXPECT_EQ(g.check_box.left, c.x + 4) << c.x;
    } else {
      EXPECT_EQ(g, before) << c.x;
    }
  }
  // Without the tree there is nothing to drag.
  CatalogDialogLayout query = Layout(CAT_DLG_QUERYMODE);
  EXPECT_FALSE(query.DragSplitter(300));
}

TEST(CatalogDialogLayoutTest, ShrinkingMovesTheSplitterBeforeTheViewVanishes) {
  CatalogDialogLayout layout = Layout(CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN);
  ASSERT_TRUE(layout.DragSplitter(612));
  const CatalogDialogGeometry& g =
      layout.Resize(CatalogDialogLayout::kMinTrackWidth, CatalogDialogLayout::kMinTrackHeight);
  EXPECT_EQ(g.view.right, 274);
  EXPECT_EQ(g.view.Width(), CatalogDialogLayout::kMinPaneWidth);
  EXPECT_EQ(g.tree.right, 227);
  EXPECT_GE(g.tree.Width(), CatalogDialogLayout::kMinPaneWidth);
  // Growing again leaves the splitter where it now is.
  EXPECT_EQ(layout.Resize(900, 500).tree.right, 227);
}

}  // namespace
}  // namespace devicecatalog
