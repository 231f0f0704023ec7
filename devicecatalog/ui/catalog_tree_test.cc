/*
 * Drives the tree view through real Qt widgets, with fake services in place of the module and
 * small catalogs built as XML strings. The fixture creates a view embedded in a host window before
 * each test; Fill then replaces its content, and the results are read back as a text dump, through
 * model indices or from icon pixels. CreateView leaves the view showing default versions, so the
 * test devices are marked as such. Tests that need icon files write them to a scratch directory
 * before filling.
 */
#include "devicecatalog/ui/catalog_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QtTest/QTest>
#include <memory>

#include "devicecatalog/location.h"
#include "devicecatalog/ui/catalog_icons.h"
#include "devicecatalog/ui/view_dump.h"
#include "devicecatalog/ui/view_test_support.h"
#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

using testing::FakeViewServices;
using testing::HostWindow;
using testing::SelectNodes;

// A deviceinfo element with the attributes the tree reads.
std::string Device(const std::string& caption, const std::string& location,
                   const std::string& extra = "", const std::string& children = "") {
  // `extra` lands inside the start tag and `children` between the tags. Nothing is escaped, so
  // arguments must already be valid in XML. The device id is derived from the caption: "A" gives
  // "A-id".
  return "<deviceinfo caption=\"" + caption + "\" version=\"1.0\" deviceid=\"" + caption +
         "-id\" isDefaultVersion=\"1\" location=\"" + location + "\" " + extra + ">" + children +
         "</deviceinfo>";
}

std::string Catalog(const std::string& devices) { return "<catalog>" + devices + "</catalog>"; }

QImage Picture(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
  // One fixed size and pixel format, so that comparing two pictures compares their pixels.
  return icon.pixmap(24, 24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Writes a 32 x 32 icon of one colour.
void WriteIcon(const std::filesystem::path& file, QColor colour) {
  std::filesystem::create_directories(file.parent_path());
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "ICO"));
}

// Members are destroyed in reverse order: the view goes first, deleting its window while the host
// window and the services it refers to still exist.
class CatalogTreeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }

  // Can be called again within a test to get a view with another common image path; the assignment
  // deletes the earlier view and its window.
  void Create(std::string common_image_path = "") {
    tree_ = std::make_unique<CCatalogTree>(services_, std::move(common_image_path));
    ASSERT_TRUE(tree_->CreateView(host_.get(), 3));
    host_.Embed(tree_->GetViewWindow());
  }
  void SetUp() override { Create(); }

  void Fill(const std::string& xml) { tree_->FillView(SelectNodes(xml), ""); }
  QTreeView& Tree() { return tree_->Window()->Tree(); }
  // Follows row numbers down from the root: {1, 0} is the first child of the second top-level row.
  // The index is in column 0, where the caption and icon are.
  QModelIndex At(std::initializer_list<int> rows) {
    QModelIndex index;
    for (int row : rows) index = Tree().model()->index(row, 0, index);
    return index;
  }

  FakeViewServices services_;
  HostWindow host_;
  std::unique_ptr<CCatalogTree> tree_;
};

TEST_F(CatalogTreeTest, ColumnsAndWindow) {
  const int widths[] = {265, 50, 0, 300, 0};
  QHeaderView& header = tree_->Window()->Header();
  ASSERT_EQ(header.count(), 5);
  for (int column = 0; column < 5; ++column) EXPECT_EQ(header.sectionSize(column), widths[column]);
  // 265 + 50 + 0 + 300 + 0; the two columns of width zero add nothing.
  EXPECT_EQ(tree_->Window()->TotalWidth(), 615);
  EXPECT_EQ(tree_->GetViewWindow()->property("controlId").toInt(), 3);
  EXPECT_EQ(Tree().iconSize(), QSize(24, 24));
}

// In the dumps a level is indented by two spaces and a group ends with a slash. A device row lists
// caption, version, an empty column, description and device id, separated by tabs.
TEST_F(CatalogTreeTest, GroupsFromLocation) {
  struct Case {
    const char* label;
    std::string devices;
    const char* dump;
  };
  const Case cases[] = {
      {"nested and shared", Device("A", "Drives\\Servo") + Device("B", "Drives"),
       "Drives/\n  Servo/\n    A\t1.0\t\t\tA-id\n  B\t1.0\t\t\tB-id\n"},
      {"leading, doubled and trailing backslashes",
       Device("A", "\\Drives\\\\Servo\\") + Device("B", "Drives\\Servo"),
       "Drives/\n  Servo/\n    A\t1.0\t\t\tA-id\n    B\t1.0\t\t\tB-id\n"},
      {"names match with case", Device("A", "Drives") + Device("B", "drives"),
       "Drives/\n  A\t1.0\t\t\tA-id\ndrives/\n  B\t1.0\t\t\tB-id\n"},
      {"no location and only backslashes stay at the top",
       Device("B", "") + Device("A", std::string(5000, '\\')),
       "A\t1.0\t\t\tA-id\nB\t1.0\t\t\tB-id\n"},
      {"top level sorted without case, rows below in insertion order",
       Device("z", "b\\y") + Device("a", "b\\y") + Device("M", "") + Device("c", "A"),
       "A/\n  c\t1.0\t\t\tc-id\nb/\n  y/\n    z\t1.0\t\t\tz-id\n    a\t1.0\t\t\ta-id\n"
       "M\t1.0\t\t\tM-id\n"},
  };
  // The cases share one view, so each also checks that the rows of the case before are gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fill(Catalog(c.devices));
    EXPECT_EQ(DumpViewText(*tree_), c.dump);
  }
}

TEST_F(CatalogTreeTest, AbsurdLocationsDoNotBreakTheTree) {
  std::string long_name(100000, 'n');
  std::string deep;
  // The names repeat from g0 to g6, but each is looked up under its own parent, so equal names
  // further down become groups of their own.
  for (int i = 0; i < 3000; ++i) deep += "g" + std::to_string(i % 7) + "\\";
  Fill(Catalog(Device("A", long_name) + Device("B", deep) + Device("C", "x\\" + long_name)));
  std::string dump = DumpViewText(*tree_);
  EXPECT_NE(dump.find(long_name + "/\n  A\t"), std::string::npos);
  // The 3000 levels are cut at the deepest level a location may have.
  EXPECT_NE(dump.find(std::string(2 * kMaxLocationDepth, ' ') + "B\t"), std::string::npos);
  // Nothing is compared from here on: laying out and painting the expanded tree just has to
  // finish.
  Tree().expandAll();
  Tree().grab();
}

TEST_F(CatalogTreeTest, DeepLocationsAreCut) {
  constexpr int kMax = kMaxLocationDepth;
  auto levels = [](int count) {
    std::string location;
    for (int i = 0; i < count; ++i) location += "g\\";
    return location;
  };
  // One below the limit, exactly at it, one above and far above. The last two must give the same
  // tree as the limit itself.
  for (const int count : {kMax - 1, kMax, kMax + 1, 100000}) {
    SCOPED_TRACE(count);
    Fill(Catalog(Device("A", levels(count))));
    const int depth = std::min(count, kMax);
    std::string dump;
    // For a depth of 2 this gives "g/", then "g/" indented by two spaces, and the device below is
    // indented by four.
    for (int level = 0; level < depth; ++level) dump += std::string(2 * level, ' ') + "g/\n";
    dump += std::string(2 * depth, ' ') + "A\t1.0\t\t\tA-id\n";
    EXPECT_EQ(DumpViewText(*tree_), dump);
  }
}

TEST_F(CatalogTreeTest, StopsAtTheFirstNodeThatIsNotAnElement) {
  const std::string xml = Catalog(Device("B", "Drives", "", "<description>b</description>") +
                                  Device("A", "Drives", "", "<description>a</description>"));
  // In document order the nodes are device B, its text, device A and its text. The text after B
  // ends the walk, so A does not appear although it is a valid device.
  tree_->FillView(SelectNodes(xml, "//deviceinfo | //description/text()"), "");
  EXPECT_EQ(DumpViewText(*tree_), "Drives/\n  B\t1.0\t\tb\tB-id\n");
}

TEST_F(CatalogTreeTest, GroupCaptionsFromTheirEnglishTranslation) {
  services_.translations = {{"Servo", "Servo (translated)"}};
  const std::string groups =
      "<groups>"
      "<group name=\"Drives\"><transl LcId=\"1031\">Antriebe</transl>"
      "<transl LcId=\"1033\">Drives and motors</transl></group>"
      "<group name=\"a']|//x\"><transl LcId=\"1033\">Quoted</transl></group>"
      "</groups>";
  // The top level is ordered by the caption shown, not by the name: "a']|//x" comes last because
  // it reads "Quoted". "Drives2" shows that a name has to match in full, not just by its
  // beginning.
  Fill(Catalog(Device("A", "Drives\\Servo", "", groups) + Device("B", "a']|//x", "", groups) +
               Device("C", "Drives2", "", groups)));
  // A name with quotes and XPath syntax is matched as text; names without
  // an entry or without English text fall back to their translation.
  EXPECT_EQ(DumpViewText(*tree_),
            "Drives and motors/\n  Servo (translated)/\n    A\t1.0\t\t\tA-id\n"
            "Drives2/\n  C\t1.0\t\t\tC-id\n"
            "Quoted/\n  B\t1.0\t\t\tB-id\n");
}

// Each source of an icon has its own colour, so a pixel tells which one was used. Red is relative
// to the template, green absolute, blue and yellow come from the common path.
TEST_F(CatalogTreeTest, GroupAndDeviceIcons) {
  testkit::ScratchDir dir;
  const std::filesystem::path root = dir / "Catalog";
  WriteIcon(root / "sub" / "img" / "a.ico", Qt::red);
  WriteIcon(dir / "abs.ico", Qt::green);
  WriteIcon(dir / "common" / "Shared.ICO", Qt::blue);
  WriteIcon(dir / "common" / "Own.ICO", Qt::yellow);
  // The file exists but holds no image, so group "Fake" has to end at the module's icons just like
  // a group without a file.
  dir.Write("common/Fake.ICO", "no icon");
  services_.root = root.string();
  // The trailing backslash is needed because the view appends the group name directly to this
  // path.
  Create((dir / "common").string() + "\\");
  const std::string groups =
      "<groups><group name=\"Rel\" icon=\"img\\a.ico\"/>"
      "<group name=\"Abs\" icon=\"" +
      (dir / "abs.ico").string() +
      "\"/>"
      "<group name=\"Own\" icon=\"img\\missing.ico\"/></groups>";
  const std::string devices =
      Device("d1", "Rel", "template=\"sub\\d1.ztt\"", groups) +
      Device("d2", "Abs", "template=\"sub\\d2.ztt\"", groups) +
      Device("d3", "Own", "template=\"sub\\d3.ztt\"", groups) +
      Device("d4", "Shared", "template=\"sub\\d4.ztt\"") +
      Device("d5", "Fake",
             "template=\"sub\\d5.ztt\" icon=\"" + (root / "sub" / "img" / "a.ico").string() + "\"");
  Fill(Catalog(devices));
  auto colour_of = [](const QModelIndex& item) {
    // Pixel (12, 12) is the middle of the 24 x 24 picture, away from any scaled edge.
    return QColor(Picture(item.data(Qt::DecorationRole).value<QIcon>()).pixel(12, 12));
  };
  // Top level sorted: Abs, Fake, Own, Rel, Shared.
  EXPECT_EQ(colour_of(At({0})), QColor(Qt::green));
  EXPECT_EQ(colour_of(At({2})), QColor(Qt::yellow)) << "own icon missing: common path";
  EXPECT_EQ(colour_of(At({3})), QColor(Qt::red)) << "relative to the template's folder";
  EXPECT_EQ(colour_of(At({4})), QColor(Qt::blue));
  // No usable icon anywhere: the module's group icons, closed and open.
  QIcon fallback = At({1}).data(Qt::DecorationRole).value<QIcon>();
  EXPECT_EQ(Picture(fallback), Picture(CatalogIcon(CatalogIconId::kGroupClosed)));
  EXPECT_EQ(Picture(fallback, QIcon::Selected), Picture(CatalogIcon(CatalogIconId::kGroupOpen)));
  // Devices: their own icon, else the module's device icon.
  EXPECT_EQ(colour_of(At({1, 0})), QColor(Qt::red));
  // Row {0, 0} is d2, which has no icon attribute.
  EXPECT_EQ(Picture(At({0, 0}).data(Qt::DecorationRole).value<QIcon>()),
            Picture(CatalogIcon(CatalogIconId::kDevice)));
}

TEST_F(CatalogTreeTest, SmallIconsRebuildTheImagesAtTheNextFill) {
  testkit::ScratchDir dir;
  WriteIcon(dir / "d.ico", Qt::red);
  const std::string xml =
      Catalog(Device("A", "G", "icon=\"" + (dir / "d.ico").string() + "\"") + Device("B", "G"));
  Fill(xml);
  EXPECT_EQ(tree_->Images().Size(), 24);
  // Setting the flag changes nothing by itself; the next fill sees that it differs from the size
  // in use and rebuilds the list.
  tree_->m_bSmallIcons = true;
  Fill(xml);
  EXPECT_EQ(tree_->Images().Size(), 16);
  EXPECT_EQ(Tree().iconSize(), QSize(16, 16));
  // Three module icons and the device's own, loaded again at 16 pixels.
  EXPECT_EQ(tree_->Images().Count(), 4);
  // Indices 0 to 2 are the module's icons, so the icon of device A is at 3. Device B uses the
  // device icon and adds no entry.
  EXPECT_EQ(tree_->Images().Icon(3).availableSizes().value(0), QSize(16, 16));
}

TEST_F(CatalogTreeTest, SelectedItemIdAndDrag) {
  // The second device has an id but no device id: it could be selected, yet must not be draggable.
  Fill(Catalog(Device("A", "G", "id=\"42\"") +
               "<deviceinfo caption=\"NoId\" isDefaultVersion=\"1\" location=\"G\" id=\"43\"/>"));
  EXPECT_EQ(tree_->GetSelectedItemID(), -1);
  Tree().setCurrentIndex(At({0}));
  EXPECT_EQ(tree_->GetSelectedItemID(), -1) << "a group";
  Tree().setCurrentIndex(At({0, 0}));
  EXPECT_EQ(tree_->GetSelectedItemID(), 42);

  const QAbstractItemModel& model = *Tree().model();
  std::unique_ptr<QMimeData> data(model.mimeData({At({0, 0})}));
  ASSERT_NE(data, nullptr);
  // The device id comes first, then the caption, separated by a bar.
  EXPECT_EQ(data->text(), "DRAGDROP:A-id|A");
  // Groups and devices without a device id cannot be dragged.
  EXPECT_EQ(model.mimeData({At({0})}), nullptr);
  EXPECT_EQ(model.mimeData({At({0, 1})}), nullptr);
}

TEST_F(CatalogTreeTest, RightClickSelectsAndCallsTheHost) {
  // Without a location both devices are top-level rows, visible without expanding anything, so
  // visualRect gives a real position to click.
  Fill(Catalog(Device("A", "") + Device("B", "")));
  auto host = std::make_shared<testing::PopupHost>();
  services_.host = host;
  services_.menu = "TreeMenu";
  QPoint at = Tree().visualRect(At({1})).center();
  QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, at);
  EXPECT_TRUE(host->popups.empty()) << "popups not enabled";
  // The flag is read at each click, so the existing window needs no rebuild.
  tree_->m_bPopupEnabled = true;
  QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, at);
  QPoint screen = Tree().viewport()->mapToGlobal(at);
  ASSERT_EQ(host->popups.size(), 1u);
  EXPECT_EQ(host->popups[0],
            "TreeMenu " + std::to_string(screen.x()) + " " + std::to_string(screen.y()));
  // The right click has also made the clicked row, B, the current one.
  EXPECT_EQ(Tree().currentIndex().row(), 1);
}

TEST_F(CatalogTreeTest, LineStylesAndDarkTheme) {
  tree_->SetLineStyles(true, true);
  EXPECT_TRUE(tree_->Window()->HasLines());
  EXPECT_TRUE(Tree().rootIsDecorated());
  tree_->SetLineStyles(false, false);
  EXPECT_FALSE(Tree().rootIsDecorated());

  tree_->m_bDarkTheme = true;
  EXPECT_NE(Tree().palette().color(QPalette::Base), QColor(45, 45, 48))
      << "read only when a window is created";
  CCatalogTree dark(services_, "");
  dark.m_bDarkTheme = true;
  // Set before there is a window; the last check shows that CreateView applies the stored styles.
  dark.SetLineStyles(false, true);
  // Declared after `dark`, so it is destroyed first and takes the view's window with it. The
  // view's destructor then finds a null pointer, as when a host closes its window early.
  QWidget parent;
  ASSERT_TRUE(dark.CreateView(&parent, 0));
  EXPECT_EQ(dark.Window()->Tree().palette().color(QPalette::Base), QColor(45, 45, 48));
  EXPECT_EQ(dark.Window()->Tree().palette().color(QPalette::Text), QColor(255, 255, 255));
  EXPECT_TRUE(dark.Window()->Tree().rootIsDecorated());
}

}  // namespace
}  // namespace devicecatalog
