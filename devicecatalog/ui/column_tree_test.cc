/*
 * Tests the column tree with a small model made by hand and no catalog code. The fixture sets five
 * column widths that add up to 615 pixels, and ShowWithClientWidth fixes the visible width on
 * which the scroll range depends. Scrolling runs as one sequence of steps, column fitting is
 * compared with measured text, lines are found by comparing pictures, and mouse handling is
 * checked by counting signals.
 */
#include "devicecatalog/ui/column_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include "devicecatalog/ui/view_test_support.h"

namespace devicecatalog {
namespace {

// Rows of tab-free fields in five columns: two top-level rows, the first
// with a child row (visible only while it is expanded).
class ColumnTreeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }

  void SetUp() override {
    model_.setColumnCount(5);
    AddRow(nullptr, {"Drives", "1.0", "", "short", "1"});
    AddRow(model_.item(0), {"Servo", "1.1", "", "a much longer hidden description", "2"});
    AddRow(nullptr, {"Inverter", "2.0", "", "a longer description", "3"});
    window_.Tree().setModel(&model_);
    // The header gets its sections from the model, so widths can be set only after setModel.
    const int widths[] = {265, 50, 0, 300, 0};
    for (int column = 0; column < 5; ++column)
      window_.Header().resizeSection(column, widths[column]);
    window_.UpdateColumns();
  }

  void AddRow(QStandardItem* parent, const std::vector<const char*>& fields) {
    // The model takes over the items once the row is appended, so nothing is deleted here.
    QList<QStandardItem*> row;
    for (const char* field : fields) row.append(new QStandardItem(QString(field)));
    if (parent)
      parent->appendRow(row);
    else
      model_.appendRow(row);
  }

  // Shows the window with the tree's visible width exactly `client_width`.
  void ShowWithClientWidth(int client_width) {
    window_.resize(client_width + 100, 200);
    window_.show();
    QApplication::processEvents();
    // The first size is a guess, because frames and scroll bars take an unknown share. The
    // difference is then corrected: a window of 500 with 498 visible becomes 402 to show 400.
    window_.resize(window_.width() + client_width - window_.ClientWidth(), 200);
    QApplication::processEvents();
    ASSERT_EQ(window_.ClientWidth(), client_width);
  }

  // Declared before the window, so the model outlives the tree that shows it.
  QStandardItemModel model_;
  CColumnTreeWnd window_;
};

TEST_F(ColumnTreeTest, ScrollRangeAndSteps) {
  EXPECT_EQ(window_.TotalWidth(), 615);
  ShowWithClientWidth(400);
  EXPECT_EQ(window_.ScrollMax(), 215);
  EXPECT_EQ(window_.Tree().horizontalScrollBar()->maximum(), 215);
  EXPECT_EQ(window_.Tree().horizontalScrollBar()->singleStep(), 15);
  struct Step {
    const char* label;
    std::function<void()> action;
    int position;
  };
  // The steps share one window, and one starts where the last ended: 15, then 45, then 30, and 30
  // - 75 is clamped to 0. A page is 400 pixels, so to the right it stops at 215, and from there to
  // the left at 0.
  const Step steps[] = {
      {"line right", [&] { window_.ScrollLines(1); }, 15},
      {"two lines right", [&] { window_.ScrollLines(2); }, 45},
      {"line left", [&] { window_.ScrollLines(-1); }, 30},
      {"past the left end", [&] { window_.ScrollLines(-5); }, 0},
      {"page right stops at the right end", [&] { window_.ScrollPages(1); }, 215},
      {"line right at the end", [&] { window_.ScrollLines(1); }, 215},
      {"page left", [&] { window_.ScrollPages(-1); }, 0},
      {"thumb", [&] { window_.ScrollTo(100); }, 100},
      {"scroll bar arrow", [&] {
         // This goes through Qt's own single step instead of ScrollLines, and so checks that the
         // step stays at 15 after a layout: 100 becomes 115.
         window_.Tree().horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       }, 115},
  };
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(window_.ScrollPosition(), step.position) << step.label;
  }
  // The header moves with the rows.
  EXPECT_EQ(window_.Header().offset(), 115);
  // A wider client leaves nothing to scroll.
  ShowWithClientWidth(700);
  // 615 - 700 is negative, so the range is empty and the old position of 115 has to fall back to
  // 0.
  EXPECT_EQ(window_.ScrollMax(), 0);
  EXPECT_EQ(window_.ScrollPosition(), 0);
}

TEST_F(ColumnTreeTest, DividerDoubleClickFitsTheWidestVisibleText) {
  ShowWithClientWidth(400);
  // Text widths depend on the font in use, so they are measured here instead of written as
  // numbers. Emitting the header's signal directly saves aiming the mouse at a divider.
  const QFontMetrics metrics(window_.Tree().font());
  // The child row is collapsed: its longer description does not count.
  emit window_.Header().sectionHandleDoubleClicked(3);
  EXPECT_EQ(window_.ColumnWidth(3), metrics.horizontalAdvance("a longer description") + 20);
  window_.Tree().expandAll();
  emit window_.Header().sectionHandleDoubleClicked(3);
  EXPECT_EQ(window_.ColumnWidth(3),
            metrics.horizontalAdvance("a much longer hidden description") + 20);
  EXPECT_EQ(window_.TotalWidth(), 265 + 50 + window_.ColumnWidth(3));
}

TEST_F(ColumnTreeTest, LineStylesDrawLinesAndRootButtons) {
  ShowWithClientWidth(400);
  window_.Tree().expandAll();
  auto picture = [&] { return window_.Tree().viewport()->grab().toImage(); };
  // Root decoration is on in both pictures, so the lines are the only setting that differs.
  window_.SetLineStyles(false, true);
  const QImage without_lines = picture();
  window_.SetLineStyles(true, true);
  EXPECT_TRUE(window_.HasLines());
  EXPECT_TRUE(window_.Tree().rootIsDecorated());
  EXPECT_NE(picture(), without_lines);
  window_.SetLineStyles(false, false);
  EXPECT_FALSE(window_.Tree().rootIsDecorated());
}

TEST_F(ColumnTreeTest, ColumnsPastTheSixteenthStayHidden) {
  model_.setColumnCount(20);
  window_.UpdateColumns();
  for (int column = 5; column < 20; ++column) window_.Header().resizeSection(column, 10);
  EXPECT_FALSE(window_.Header().isSectionHidden(15));
  EXPECT_TRUE(window_.Header().isSectionHidden(16));
  // Columns 5 to 15 are the eleven added ones that show. Columns 16 to 19 were resized as well,
  // but they are hidden and add nothing.
  EXPECT_EQ(window_.TotalWidth(), 615 + 11 * 10);
}

TEST_F(ColumnTreeTest, DragStartWhileTheButtonIsHeldAndRightButtonNotice) {
  ShowWithClientWidth(700);
  CColumnTreeCtrl& tree = window_.Tree();
  QSignalSpy drags(&tree, &CColumnTreeCtrl::dragStart);
  QSignalSpy rights(&tree, &CColumnTreeCtrl::rightButtonDown);
  // The event is built by hand so that the test chooses which buttons it reports as held.
  auto move = [&](QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(QEvent::MouseMove, at, tree.viewport()->mapToGlobal(at), Qt::NoButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &event);
  };
  const QPoint row = tree.visualRect(model_.index(1, 0)).center();
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, row);
  move(row + QPoint(5, 0), Qt::LeftButton);
  move(row + QPoint(10, 0), Qt::LeftButton);
  // Two moves give two signals: the notice is not limited to the first move of a drag.
  ASSERT_EQ(drags.count(), 2);
  EXPECT_EQ(drags[0][0].value<QModelIndex>().row(), 1);
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, row + QPoint(10, 0));
  // The move still reports the left button as held, so only the release handler can have stopped
  // the signals.
  move(row, Qt::LeftButton);
  EXPECT_EQ(drags.count(), 2) << "released";

  // Far right of the columns nothing is armed.
  const QPoint empty(650, row.y());
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, empty);
  move(empty + QPoint(0, 5), Qt::LeftButton);
  EXPECT_EQ(drags.count(), 2);
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, empty);

  // The left presses above may have selected a row; after clearing, a selection could come only
  // from the right click.
  tree.clearSelection();
  QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, row);
  ASSERT_EQ(rights.count(), 1);
  EXPECT_EQ(rights[0][0].toPoint(), row);
  EXPECT_FALSE(tree.selectionModel()->hasSelection()) << "the owner decides";
}

}  // namespace
}  // namespace devicecatalog
