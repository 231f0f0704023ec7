// The catalog dialog on Qt's offscreen platform, driven as a user would:
// controls found by object name, the dialog reached through Select as a
// host opens it, program error boxes answered by testkit::ScriptedPrompts.
// The mode table, the layout and the splitter's limits are tabled in
// catalog_dialog_form_test.cc; here each reaches the widgets once.
#include "devicecatalog/ui/catalog_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cctype>
#include <cstring>

#include "devicecatalog/catalog_fixture.h"
#include "devicecatalog/catalog_interface.h"
#include "devicecatalog/ui/loading_window.h"
#include "devicecatalog/ui/qt_catalog_ui.h"
#include "testing/find_widget.h"
#include "testing/modal_dialogs.h"
#include "testing/qt_application.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_prompts.h"

namespace devicecatalog {
namespace {

using testkit::FindWidget;
using testkit::ScratchDir;

// Fixture shared by the tests: it loads one example catalog and lets a test open the dialog either
// directly through Dialog() or modally through catalog_.Select(). The static helpers read the view
// and act on it through Qt's model and signals, so the same tests work for the list and the tree
// view.
class CatalogDialogTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. The application object has to come first, because no QWidget
  // can be created without one.
  static void SetUpTestSuite() {
    testkit::EnsureQtApplication("catalog_dialog_test");
    InstallCatalogUi();
  }

  void SetUp() override {
    TheQtCatalogUi().SetPrompts(&prompts_);
    testing::WriteExampleCatalog(dir_);
    catalog_.SetBehaviour(CAT_NOWAITDLG);
    catalog_.Load(dir_.path().string());
    // Six versions are the two of VX Inverter, the one of VX Compact, the two of DM4 Servo and the
    // one of DM6 Servo. The row lists below rely on this set.
    ASSERT_EQ(catalog_.LastLoad().versions, 6);
  }
  // Both objects reset here outlive the test. Without this, the UI would keep a pointer to the
  // destroyed prompts_, and a translation callback set by one test would change the captions in
  // the next.
  void TearDown() override {
    TheQtCatalogUi().SetPrompts(nullptr);
    CDeviceCatalogApp::Instance().SetTranslateFunction(nullptr);
  }

  // A dialog over the nodes of `xpath`, shown and filled as Select shows it.
  std::unique_ptr<CCatalogDlg> Dialog(std::int32_t mask, const char* xpath = "//deviceinfo") {
    // The view is created as a tree only when the query bit and the tree bit are both set; the
    // tree bit alone still gives a list. The dialog takes ownership of the view.
    auto dialog = std::make_unique<CCatalogDlg>(
        mask, DocumentOf(catalog_), catalog_.Query(xpath).nodes,
        TheQtCatalogUi().CreateView((mask & CAT_DLG_QUERYMODE) && (mask & CAT_DLG_TREEVIEW), ""));
    dialog->show();
    // The visibility and geometry checks need a window that is really on the screen. EXPECT is
    // used because gtest's ASSERT macros do not compile in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  static automation::DocumentPtr DocumentOf(CCatalogInterface& catalog) {
    return catalog.Query("/").nodes.document();
  }

  // The view window may be the item view itself or a container around one, so both are tried. The
  // result is null if there is neither.
  static QAbstractItemView* ItemView(CCatalogDlg& dialog) {
    QWidget* window = dialog.view_window();
    if (auto* view = qobject_cast<QAbstractItemView*>(window)) return view;
    return window->findChild<QAbstractItemView*>();
  }

  // Selects the row of the view whose first column reads `caption`.
  static QModelIndex SelectRow(CCatalogDlg& dialog, const QString& caption) {
    QAbstractItemView* view = ItemView(dialog);
    // The search starts at the first top-level row, descends into groups and stops after one hit.
    // Recursion is what lets the same call find a device below a group in the tree view; if
    // several rows share a caption, the first one is returned.
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_FALSE(found.isEmpty()) << caption.toStdString();
    // A missing caption has already been recorded as a failure; the invalid index returned here
    // keeps first() from being called on an empty list.
    if (found.isEmpty()) return {};
    view->setCurrentIndex(found.first());
    return found.first();
  }

  // The caption must occur exactly once in the whole tree. A failed ASSERT leaves only this
  // helper, so the calling test still runs on with the old category.
  static void ChooseCategory(CCatalogDlg& dialog, const QString& caption) {
    auto* tree = dialog.findChild<QTreeWidget*>("categoryTree");
    const QList<QTreeWidgetItem*> items =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    tree->setCurrentItem(items.first());
  }

  // Returns the part of the dump after the separator line, which is the view's rows without the
  // category tree. For "Drives/\n--\nrow\n" that is "row\n".
  static std::string ViewDump(const CCatalogDlg& dialog) {
    const std::string dump = dialog.Dump();
    return dump.substr(dump.find("--\n") + 3);
  }

  // Members are destroyed in reverse order, so the catalog goes before the prompts and the
  // directory it was loaded from.
  ScratchDir dir_;
  testkit::ScriptedPrompts prompts_;
  CCatalogInterface catalog_;
};

// One row for each combination of mode bits. The last row has no mode bit and still gets the
// category tree, so the dialog itself falls back to display mode, whereas Select with a mask of 0
// opens query mode.
TEST_F(CatalogDialogTest, ModesShowTheirControls) {
  const struct {
    std::int32_t mask;
    bool tree, buttons, filter, tree_view;
  } cases[] = {
      {CAT_DLG_DISPLAYMODE, true, false, false, false},
      {CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN, true, true, false, false},
      {CAT_DLG_QUERYMODE, false, true, true, false},
      {CAT_DLG_QUERYMODE | CAT_DLG_TREEVIEW, false, true, true, true},
      {CAT_DLG_ALLVERSIONS, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    auto dialog = Dialog(c.mask);
    // isVisible() is true only if the parents are visible too, so these checks depend on Dialog()
    // having shown the window.
    EXPECT_EQ(FindWidget<QTreeWidget>(dialog.get(), "categoryTree")->isVisible(), c.tree);
    EXPECT_EQ(FindWidget<QWidget>(dialog.get(), "splitterHandle")->isVisible(), c.tree);
    EXPECT_EQ(FindWidget<QPushButton>(dialog.get(), "selectButton")->isVisible(), c.buttons);
    EXPECT_EQ(FindWidget<QPushButton>(dialog.get(), "cancelButton")->isVisible(), c.buttons);
    // The filter is checked for being enabled, not visible, unlike the tree and the buttons.
    EXPECT_EQ(FindWidget<QLineEdit>(dialog.get(), "filterEdit")->isEnabled(), c.filter);
    EXPECT_EQ(FindWidget<QCheckBox>(dialog.get(), "allVersionsCheck")->isChecked(),
              (c.mask & CAT_DLG_ALLVERSIONS) != 0);
    // The tree view has groups ("/" lines in its dump); the list has none.
    EXPECT_EQ(dialog->modes().tree_view, c.tree_view);
    // The view fills the rectangle the layout gives it.
    const QRect view = dialog->view_window()->geometry();
    // The right edge of the Cancel button is the reference even in the modes that hide it, as a
    // hidden widget keeps its geometry. QRect::right() is the last pixel inside the rectangle,
    // hence the + 1 for the edge itself.
    EXPECT_EQ(view.right() + 1,
              FindWidget<QPushButton>(dialog.get(), "cancelButton")->geometry().right() + 1);
    EXPECT_GE(view.width(), CatalogDialogLayout::kMinPaneWidth);
  }
}

TEST_F(CatalogDialogTest, QueryModeListsTheQueryAndRefillsOnEveryFilterChange) {
  auto dialog = Dialog(CAT_DLG_QUERYMODE);
  // Default versions, in document order (folders by name), at once.
  EXPECT_EQ(ViewDump(*dialog), std::string(testing::kVx32Row) + testing::kVxcRow +
                                   testing::kDm411Row + testing::kDm6Row);

  auto* filter = FindWidget<QLineEdit>(dialog.get(), "filterEdit");
  const struct {
    const char* typed;
    std::string rows;
  } steps[] = {
      {"V", std::string(testing::kVx32Row) + testing::kVxcRow + testing::kDm411Row +
                testing::kDm6Row},  // "Servo" holds a "v"
      {"VX", std::string(testing::kVx32Row) + testing::kVxcRow},
      {"VX C", testing::kVxcRow},
      {"VX Cx", ""},
      {"",
       std::string(testing::kVx32Row) + testing::kVxcRow + testing::kDm411Row + testing::kDm6Row},
  };
  // setText() emits textChanged at once, and the rows are compared straight after it, so the
  // refill must happen within the signal and not be deferred to the event loop. The steps narrow
  // four rows to two, one and none, and the empty text brings all four back.
  for (const auto& step : steps) {
    filter->setText(step.typed);
    EXPECT_EQ(ViewDump(*dialog), step.rows) << step.typed;
  }

  auto* all = FindWidget<QCheckBox>(dialog.get(), "allVersionsCheck");
  // The filter is empty at this point, so the check box alone takes the list from four default
  // versions to all six.
  all->click();
  EXPECT_EQ(ViewDump(*dialog), std::string(testing::kVx30Row) + testing::kVx32Row +
                                   testing::kVxcRow + testing::kDm410Row + testing::kDm411Row +
                                   testing::kDm6Row);
  // Filter and check box work together: both versions of VX Inverter stay, while VX Compact and
  // the DM devices drop out.
  filter->setText("VX I");
  EXPECT_EQ(ViewDump(*dialog), std::string(testing::kVx30Row) + testing::kVx32Row);
  testkit::Screenshot(dialog.get(), "catalog_dialog_query");
}

TEST_F(CatalogDialogTest, DisplayModeListsTheChosenCategory) {
  auto dialog = Dialog(CAT_DLG_DISPLAYMODE);
  // The categories in document order; the last top-level one is expanded.
  EXPECT_EQ(dialog->Dump(), "Device catalog/\n  Drives/\n    Inverters/\n    Servo drives/\n--\n");
  auto* tree = FindWidget<QTreeWidget>(dialog.get(), "categoryTree");
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  // Every category has an icon: its own bitmap here.
  EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());

  // A category lists its own devices and not those of its sub-categories. "Drives" stays empty
  // although both categories below it hold devices.
  ChooseCategory(*dialog, "Drives");  // only sub-categories
  EXPECT_EQ(ViewDump(*dialog), "");
  ChooseCategory(*dialog, "Servo drives");
  EXPECT_EQ(ViewDump(*dialog), std::string(testing::kDm411Row) + testing::kDm6Row);
  // Toggling the box refills the view for the category already chosen, without choosing it again.
  // The box stays checked, which is why "Inverters" below lists version 3.0 as well.
  FindWidget<QCheckBox>(dialog.get(), "allVersionsCheck")->click();
  EXPECT_EQ(ViewDump(*dialog),
            std::string(testing::kDm410Row) + testing::kDm411Row + testing::kDm6Row);
  ChooseCategory(*dialog, "Inverters");
  EXPECT_EQ(ViewDump(*dialog),
            std::string(testing::kVx30Row) + testing::kVx32Row + testing::kVxcRow);
  dialog->resize(760, 420);
  testkit::Screenshot(dialog.get(), "catalog_dialog_display");

  // Without buttons a double click selects nothing.
  QModelIndex row = SelectRow(*dialog, "VX Compact");
  // The signal is emitted directly, so the test does not depend on where the row is drawn.
  emit ItemView(*dialog)->doubleClicked(row);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->selected_node());
}

// Runs each way of ending the dialog through the modal Select call. A choice must return the node
// of the right version; Cancel, Escape and the close box must return success with a null node,
// even when a row was selected.
TEST_F(CatalogDialogTest, SelectReturnsTheChosenVersion) {
  const struct {
    const char* label;
    std::int32_t mask;
    std::function<void(CCatalogDlg&)> act;
    const char* version;  // of the node Select returns; null: none
  } cases[] = {
      {"Select button", CAT_DLG_QUERYMODE,
       [](CCatalogDlg& d) {
         SelectRow(d, "DM6 Servo");
         FindWidget<QPushButton>(&d, "selectButton")->click();
       },
       "2.0"},
      {"double click with buttons", CAT_DLG_QUERYMODE | CAT_DLG_ALLVERSIONS,
       [](CCatalogDlg& d) {
         QModelIndex row = SelectRow(d, "VX Compact");
         emit ItemView(d)->doubleClicked(row);
       },
       "1.5"},
      {"display mode with the Select button", CAT_DLG_DISPLAYMODE | CAT_DLG_SELECTBTN,
       [](CCatalogDlg& d) {
         // In display mode the view is empty until a category is chosen, so this has to come
         // before SelectRow.
         ChooseCategory(d, "Inverters");
         SelectRow(d, "VX Inverter");
         FindWidget<QPushButton>(&d, "selectButton")->click();
       },
       "3.2"},
      {"the tree view", CAT_DLG_QUERYMODE | CAT_DLG_TREEVIEW,
       [](CCatalogDlg& d) {
         // Without the all-versions bit only the default version is listed, so this caption leads
         // to 1.1 and not 1.0.
         SelectRow(d, "DM4 Servo");
         FindWidget<QPushButton>(&d, "selectButton")->click();
       },
       "1.1"},
      {"Cancel", CAT_DLG_QUERYMODE,
       [](CCatalogDlg& d) {
         SelectRow(d, "DM6 Servo");
         FindWidget<QPushButton>(&d, "cancelButton")->click();
       },
       nullptr},
      {"Escape", CAT_DLG_QUERYMODE,
       [](CCatalogDlg& d) {
         SelectRow(d, "DM6 Servo");
         QTest::keyClick(&d, Qt::Key_Escape);
       },
       nullptr},
      {"close box", CAT_DLG_QUERYMODE, [](CCatalogDlg& d) { d.close(); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // SetBehaviour replaces the whole mask, so the bit set in SetUp has to be repeated here.
    catalog_.SetBehaviour(c.mask | CAT_NOWAITDLG);
    bool acted = false;
    // The hook must be in place before Select is called, because Select does not return until its
    // dialog is closed. The captures by reference stay valid for the same reason.
    testkit::OnNextModal([&](QWidget* shown) {
      auto* dialog = qobject_cast<CCatalogDlg*>(shown);
      ASSERT_NE(dialog, nullptr);
      acted = true;
      c.act(*dialog);
      // Nothing chosen leaves the dialog open; end it for the next case.
      if (dialog->isVisible()) dialog->reject();
    });
    SelectResult chosen = catalog_.Select("");
    // Catches a Select that returned without opening a dialog; otherwise the cancelling cases
    // would pass without testing anything.
    EXPECT_TRUE(acted);
    EXPECT_TRUE(chosen) << chosen.Message();
    const automation::Node& node = chosen.node;
    // A null version stands for a cancelled dialog.
    if (c.version) {
      ASSERT_TRUE(node);
      EXPECT_STREQ(node.get().node().name(), "deviceinfo");
      EXPECT_STREQ(node.get().node().attribute("version").value(), c.version);
    } else {
      EXPECT_FALSE(node);
    }
  }
  // A mask of 0 opens query mode.
  catalog_.SetBehaviour(0);
  testkit::OnNextModal([](QWidget* shown) {
    auto* dialog = qobject_cast<CCatalogDlg*>(shown);
    EXPECT_TRUE(dialog->modes().query_list);
    dialog->reject();
  });
  SelectResult cancelled = catalog_.Select("//deviceinfo");
  EXPECT_TRUE(cancelled) << cancelled.Message();
  EXPECT_FALSE(cancelled.node);
}

TEST_F(CatalogDialogTest, SelectWithoutASelectionStaysOpen) {
  auto dialog = Dialog(CAT_DLG_QUERYMODE);
  // The dialog was opened with show() and has no row selected. If the button accepted it anyway,
  // it would be hidden and the next check would fail.
  FindWidget<QPushButton>(dialog.get(), "selectButton")->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->selected_node());
}

// An unusable XPath must come back as a failed result with a null node, after exactly one program
// error box that carries the same message.
TEST_F(CatalogDialogTest, BadSelectXPathIsAProgramErrorNotACrash) {
  const struct {
    const char* xpath;
    const char* error;
  } cases[] = {
      {"//deviceinfo[", "invalid XPath '//deviceinfo[': "},
      {"count(//deviceinfo)", "XPath 'count(//deviceinfo)' does not select nodes"},
  };
  for (const auto& c : cases) {
    prompts_.ClearRecord();
    // The answer has to be queued before the call that raises the box. kNo declines "Exit program
    // ?", so the test process goes on.
    prompts_.AddAnswer(base::Answer::kNo);
    const SelectResult refused = catalog_.Select(c.xpath);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.node);
    const std::string error = refused.Message();
    // Only the start is compared, since the first message goes on after its colon with details
    // that are not pinned here.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    ASSERT_EQ(prompts_.questions().size(), 1u);
    const base::Message& box = prompts_.questions()[0];
    EXPECT_EQ(box.icon, base::MessageIcon::kError);
    // The line number is cut out of the box itself and put into the expected text, so edits to the
    // module do not break the test. "Line:\t" is 6 characters long: for "Line:\t120\t\t\n\nExit"
    // the cut starts 6 after "Line" and is 9 - 6 = 3 long, giving "120".
    EXPECT_EQ(box.text,
              "PROGRAM ERROR\n\nInfo:\t" + error +
                  "\t\t\nModule:\tcatalog_interface.cc\t\t\nLine:\t" +
                  box.text.substr(box.text.find("Line:\t") + 6,
                                  box.text.find("\t\t\n\nExit") - box.text.find("Line:\t") - 6) +
                  "\t\t\n\nExit program ?");
  }
  // By name: a null node, as for any failed query.
  prompts_.AddAnswer(base::Answer::kNo);
  // Called by name, the call itself succeeds and the failure shows only as an empty value.
  automation::CallResult by_name = catalog_.Call("Select", {"//["});
  ASSERT_TRUE(by_name) << by_name.description;
  EXPECT_TRUE(by_name.value.IsEmpty());
}

// Translation callback that writes the text in capitals to the caller's buffer. It returns false
// and leaves the buffer untouched if the result and its terminating zero do not fit: "&Select" has
// 7 characters and needs a size of at least 8.
extern "C" bool Upper(const char* text, char* buffer, std::int32_t size) {
  std::string upper(text);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, upper.c_str(), upper.size() + 1);
  return true;
}

TEST_F(CatalogDialogTest, CaptionsGoThroughTranslationExceptFilter) {
  // Installed before the dialog is built, so that its captions pass through the callback.
  CDeviceCatalogApp::Instance().SetTranslateFunction(&Upper);
  auto dialog = Dialog(CAT_DLG_QUERYMODE);
  EXPECT_EQ(dialog->windowTitle(), "DEVICE CATALOG");
  EXPECT_EQ(FindWidget<QPushButton>(dialog.get(), "selectButton")->text(), "&SELECT");
  EXPECT_EQ(FindWidget<QPushButton>(dialog.get(), "cancelButton")->text(), "&CANCEL");
  EXPECT_EQ(FindWidget<QCheckBox>(dialog.get(), "allVersionsCheck")->text(), "SHOW ALL VERSIONS");
  EXPECT_EQ(FindWidget<QLabel>(dialog.get(), "filterLabel")->text(), "Filter:");
}

TEST_F(CatalogDialogTest, SplitterStopsBeforeAPaneGetsNarrowerThan40Pixels) {
  auto dialog = Dialog(CAT_DLG_DISPLAYMODE);
  auto* handle = FindWidget<QWidget>(dialog.get(), "splitterHandle");
  auto* tree = FindWidget<QTreeWidget>(dialog.get(), "categoryTree");
  QWidget* view = dialog->view_window();
  // Drags the handle's middle to dialog x and releases it there.
  auto drag_to = [&](int x) {
    // The drag starts at the middle of the handle, so the x given to drag_to is where that middle
    // should end up.
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // Mouse events carry positions relative to their receiver, so dialog x is mapped into the
    // handle. A move during a drag has no button of its own, only the left one among those held
    // down.
    QMouseEvent move(QEvent::MouseMove, handle->mapFrom(dialog.get(), QPoint(x, 100)).toPointF(),
                     handle->mapToGlobal(QPoint(0, 0)).toPointF(), Qt::NoButton, Qt::LeftButton,
                     {});
    // sendEvent delivers at once and passes through event filters installed on the handle, so the
    // geometry can be read right after the drag.
    QApplication::sendEvent(handle, &move);
    // The middle is computed again here, after the move has been handled.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->rect().center());
  };
  // The handle takes 7 pixels around x: the tree ends at 300 - 3 = 297 and the view starts at 300
  // + 4 = 304.
  drag_to(300);
  EXPECT_EQ(tree->geometry().right() + 1, 297);
  EXPECT_EQ(view->geometry().left(), 304);
  const QRect before_tree = tree->geometry();
  const QRect before_view = view->geometry();
  // A drag past the limit is ignored as a whole: the panes keep their last geometry and are not
  // set to the minimum width.
  drag_to(tree->geometry().left() + 20);  // the tree would be 17 pixels wide
  EXPECT_EQ(tree->geometry(), before_tree);
  EXPECT_EQ(view->geometry(), before_view);
  // The same limit on the other side: the view would start 4 pixels right of the pointer and be
  // only 17 pixels wide.
  drag_to(view->geometry().right() - 20);  // the view would be too narrow
  EXPECT_EQ(tree->geometry(), before_tree);
  EXPECT_EQ(view->geometry(), before_view);
}

// The view members as a host calls them by name: window addresses cross as
// addresses, the view is created once, Refresh repeats the last fill.
TEST_F(CatalogDialogTest, ViewMembersByName) {
  using automation::Address;
  using automation::CallStatus;
  using automation::Variant;
  // Wraps a window pointer in the Address type, which the by-name calls tell apart from plain
  // integers.
  auto address = [](QWidget* w) { return Address{reinterpret_cast<std::uintptr_t>(w)}; };
  QWidget host;

  // Nothing to fill before the view exists.
  EXPECT_EQ(catalog_.Call("UpdateCatalogListCtrl", {"//deviceinfo"}).value, Variant(false));
  EXPECT_EQ(catalog_.Call("GetCatalogListCtrl", {Address{}}).value, Variant(Address{}));
  EXPECT_TRUE(catalog_.Call("GetCatalogListCtrl2", {0, Variant(), 7}).value.IsEmpty());
  // A window address must be an address and a control id a number.
  const struct {
    Variant parent, ctrl_id;
    const char* error;
  } refused[] = {
      {Variant(5), Variant(7), "'GetCatalogListCtrl2' argument 1: expected address, got int32"},
      {Variant("0x1234"), Variant(7),
       "'GetCatalogListCtrl2' argument 1: expected address, got string"},
      {Variant(address(&host)), Variant("7"),
       "'GetCatalogListCtrl2' argument 3: expected int32, got string"},
  };
  // Arguments are counted from 1 in the message, so the control id, the last of the three, is
  // argument 3.
  for (const auto& r : refused) {
    automation::CallResult result =
        catalog_.Call("GetCatalogListCtrl2", {r.parent, Variant(), r.ctrl_id});
    EXPECT_EQ(result.status, CallStatus::kTypeMismatch);
    EXPECT_EQ(result.description, r.error);
  }

  automation::CallResult window = catalog_.Call("GetCatalogListCtrl2", {address(&host), 0, 7});
  ASSERT_TRUE(window) << window.description;
  // The address comes back as an integer and is valid as a pointer only because caller and library
  // share one process.
  auto* view = reinterpret_cast<QWidget*>(window.value.Get<Address>()->value);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget(), &host);
  // The control id is kept on the widget as a dynamic property.
  EXPECT_EQ(view->property("controlId").toInt(), 7);
  // The same window again, also through the first form.
  EXPECT_EQ(catalog_.GetCatalogListCtrl(&host), view);

  const std::string defaults =
      std::string(testing::kVx32Row) + testing::kVxcRow + testing::kDm411Row + testing::kDm6Row;
  const std::string all = std::string(testing::kVx30Row) + testing::kVx32Row + testing::kVxcRow +
                          testing::kDm410Row + testing::kDm411Row + testing::kDm6Row;
  EXPECT_EQ(catalog_.Call("UpdateCatalogListCtrl", {"//deviceinfo"}).value, Variant(true));
  EXPECT_EQ(catalog_.DumpView(), defaults);
  // -1 means that no row is selected; a fill does not select one.
  EXPECT_EQ(catalog_.GetSelectedItemID(), -1);
  // A mask change shows with Refresh(false); Refresh(true) keeps the last.
  catalog_.SetBehaviour(CAT_DLG_ALLVERSIONS | CAT_NOWAITDLG);
  EXPECT_EQ(catalog_.Call("Refresh", {true}).value, Variant(true));
  EXPECT_EQ(catalog_.DumpView(), defaults);
  EXPECT_EQ(catalog_.Call("Refresh", {false}).value, Variant(true));
  EXPECT_EQ(catalog_.DumpView(), all);
  // An invalid XPath makes the update return false. The next call returns true and leaves the view
  // empty.
  EXPECT_EQ(catalog_.Call("UpdateCatalogListCtrl", {"//["}).value, Variant(false));
  EXPECT_EQ(catalog_.Call("UpdateCatalogListCtrl", {""}).value, Variant(true));
  EXPECT_EQ(catalog_.DumpView(), "");

  // The tree view bit on the list view that exists: a program error, and
  // the list stays.
  catalog_.SetBehaviour(CAT_DLG_TREEVIEW | CAT_NOWAITDLG);
  prompts_.AddAnswer(base::Answer::kNo);
  // The fill still succeeds and returns true despite the error box. SetBehaviour has also dropped
  // the all-versions bit, so the default versions are listed again.
  EXPECT_TRUE(catalog_.UpdateCatalogListCtrl("//deviceinfo"));
  // The record was not cleared in this test, so a count of one also shows that the invalid XPath
  // given to UpdateCatalogListCtrl above raised no box, unlike one given to Select.
  ASSERT_EQ(prompts_.questions().size(), 1u);
  EXPECT_NE(prompts_.questions()[0].text.find("the view is a list"), std::string::npos);
  EXPECT_EQ(catalog_.DumpView(), defaults);

  // A host that destroys its window gets a new one on the next request.
  delete view;
  // Deleting the child has already removed it from the first host, so that host does not delete it
  // again. The catalog must notice the deletion too and not hand out the old pointer.
  QWidget other_host;
  QWidget* again = catalog_.GetCatalogListCtrl(&other_host);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->parentWidget(), &other_host);
}

TEST_F(CatalogDialogTest, LoadShowsTheLoadingWindowUnlessTold) {
  // Captions are translated during a build: the callback sees what is on
  // the screen meanwhile.
  static bool loading_shown;
  // The lambda has to convert to a plain function pointer and so cannot capture anything; this is
  // why loading_shown is static.
  auto watch = [](const char* text, char*, std::int32_t) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // topLevelWidgets() includes hidden windows, so being in the list is not enough.
      if (qobject_cast<LoadingWindow*>(window) && window->isVisible()) loading_shown = true;
    }
    return false;
  };
  CDeviceCatalogApp::Instance().SetTranslateFunction(watch);
  // Both masks turn the cache off, since SetUp has already loaded this directory and the callback
  // can observe the screen only during a build.
  const struct {
    std::int32_t mask;
    bool shown;
  } cases[] = {{CAT_DISABLECACHE, true}, {CAT_DISABLECACHE | CAT_NOWAITDLG, false}};
  for (const auto& c : cases) {
    // The flag is static and would otherwise carry the first case's result into the second.
    loading_shown = false;
    CCatalogInterface catalog;
    catalog.SetBehaviour(c.mask);
    EXPECT_TRUE(catalog.Load(dir_.path().string()));
    EXPECT_EQ(loading_shown, c.shown) << c.mask;
    // Checked while the catalog is still alive: the window must be gone when Load returns, not
    // just hidden or left for the catalog's destructor.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      EXPECT_EQ(qobject_cast<LoadingWindow*>(window), nullptr) << "left over after the load";
    }
  }
  // Uses the indicator without a load, to have its window at hand for the screenshot.
  LoadingWindowIndicator indicator;
  indicator.Tick();
  testkit::Screenshot(indicator.window(), "catalog_loading");
}

}  // namespace
}  // namespace devicecatalog
