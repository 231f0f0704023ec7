/*
 * Drives the flat list through a real window in a host widget. A test parses a small catalog with
 * SelectNodes, hands the nodes to FillView and then checks the rows through the Qt model, through
 * DumpViewText or through the selection. The fixture builds a new view, window and set of services
 * for each test, so cached images and selections do not carry over. The version flag has to be set
 * between creating the window and filling, because creation turns it off and a fill picks its rows
 * by it. The last test does without the fixture, since it needs a view that has no window yet.
 */
#include "devicecatalog/ui/catalog_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QtTest/QTest>
#include <memory>

#include "devicecatalog/ui/view_dump.h"
#include "devicecatalog/ui/view_test_support.h"
#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

using testing::FakeViewServices;
using testing::HostWindow;
using testing::SelectNodes;

// One device in three versions (only the middle one the default) and a
// second device, as a build writes them.
constexpr const char* kCatalog = R"(<catalog><category id="1" name="All">
  <device name="servo" caption="Servo" id="3" defaultVersion="1.1">
    <deviceinfo caption="Servo" version="1.0" maxversion="1.9" deviceid="100" id="4" order="2">
      <description>Servo drive</description></deviceinfo>
    <deviceinfo caption="Servo" version="1.1" maxversion="1.9" deviceid="101" id="5"
                isDefaultVersion="1"><description>Servo drive</description></deviceinfo>
    <deviceinfo caption="Servo" version="1.2" deviceid="102" id="6"/>
  </device>
  <device name="inv" caption="Inverter" id="7" defaultVersion="2.0">
    <deviceinfo caption="Inverter" version="2.0" deviceid="" id="8" isDefaultVersion="1"/>
  </device></category></catalog>)";

class CatalogListTest : public ::testing::Test {
 protected:
  // Widgets can only be constructed once an application object exists, so this runs before the
  // first fixture and its HostWindow member.
  static void SetUpTestSuite() { testing::EnsureApplication(); }

  // The translations are in place before the view exists, so titles and descriptions can be looked
  // up from the start. If the window cannot be created, the fatal assertion ends the set-up and
  // the test body is not run.
  void SetUp() override {
    services_.translations = {{"Device name", "Gerät"}, {"Servo drive", "Servoantrieb"}};
    list_ = std::make_unique<CCatalogList>(services_);
    ASSERT_TRUE(list_->CreateView(host_.get(), 7));
    host_.Embed(list_->GetViewWindow());
  }

  // Valid only while the window exists, since the result is dereferenced unchecked. The cast
  // relies on the view's window being a QTreeView.
  QTreeView& Window() { return *static_cast<QTreeView*>(list_->ItemView()); }

  void Fill(const std::string& xml, bool allVersions, const char* xpath = "//deviceinfo",
            const std::string& filter = "") {
    // Set on every call, because a fill reads the flag and an earlier fill in the same test may
    // have left the other value.
    list_->m_bAllVersions = allVersions;
    // The node list is a temporary that ends with this statement. The rows stay readable
    // afterwards only because the model keeps its own share of the document.
    list_->FillView(SelectNodes(xml, xpath), filter);
  }

  // The order matters at teardown: members are destroyed from last to first, so the view goes
  // before the host window and before the services it holds by reference.
  FakeViewServices services_;
  HostWindow host_;
  std::unique_ptr<CCatalogList> list_;
};

// Only the first title has an entry in the fake translations, so the other four are expected
// unchanged. The hidden device id column still counts as a section and reports width 0.
TEST_F(CatalogListTest, ColumnsTitlesWidthsAndTheWindow) {
  QHeaderView& header = *Window().header();
  const char* titles[] = {"Gerät", "Version", "Max version", "Description", "DeviceID"};
  const int widths[] = {155, 60, 70, 300, 0};
  ASSERT_EQ(header.count(), 5);
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(header.model()->headerData(column, Qt::Horizontal).toString(),
              QString::fromUtf8(titles[column]));
    EXPECT_EQ(header.sectionSize(column), widths[column]);
  }
  EXPECT_EQ(Window().iconSize(), QSize(24, 24));
  EXPECT_EQ(Window().selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(Window().selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(Window().property("controlId").toInt(), 7);
  EXPECT_EQ(Window().parentWidget(), host_.get());
  // Creating the window turns all versions off until a display mask says
  // otherwise; a second window is refused.
  EXPECT_FALSE(list_->m_bAllVersions);
  EXPECT_FALSE(list_->CreateView(host_.get(), 8));
}

// What decides is isDefaultVersion on the deviceinfo, not defaultVersion on the device around it:
// versions 1.0 and 1.2 lack the attribute and drop out of the first fill. The order="2" on version
// 1.0 does not move its row. An absent value still takes its column, so version 1.2 shows three
// tabs in a row before its id 102.
TEST_F(CatalogListTest, DefaultVersionsOrAllInDocumentOrder) {
  Fill(kCatalog, false);
  EXPECT_EQ(DumpViewText(*list_),
            "Servo\t1.1\t1.9\tServoantrieb\t101\n"
            "Inverter\t2.0\t\t\t\n");
  Fill(kCatalog, true);
  EXPECT_EQ(DumpViewText(*list_),
            "Servo\t1.0\t1.9\tServoantrieb\t100\n"
            "Servo\t1.1\t1.9\tServoantrieb\t101\n"
            "Servo\t1.2\t\t\t102\n"
            "Inverter\t2.0\t\t\t\n");
}

// The whole text is compared without trimming, so "true " with a trailing blank does not count. A
// missing attribute reads as empty text and hides the row just as "" does.
TEST_F(CatalogListTest, IsDefaultVersionSpellings) {
  struct Case {
    const char* attribute;
    bool shown;
  };
  const Case cases[] = {
      {R"(isDefaultVersion="TRUE")", true}, {R"(isDefaultVersion="Yes")", true},
      {R"(isDefaultVersion="1")", true},    {R"(isDefaultVersion="true ")", false},
      {R"(isDefaultVersion="0")", false},   {R"(isDefaultVersion="no")", false},
      {R"(isDefaultVersion="")", false},    {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    Fill(std::string("<catalog><deviceinfo caption=\"A\" ") + c.attribute + "/></catalog>", false);
    EXPECT_EQ(Window().model()->rowCount(), c.shown ? 1 : 0);
  }
}

// An empty or absent order stays -1, but "x" is not empty, goes through the number parser and
// gives 0. An id has no such special case: absent and "abc" both give 0. Too large a number stops
// at the 32-bit maximum, so 99999999999 becomes 2147483647.
TEST_F(CatalogListTest, ItemDataReadsIdAndOrderWithTheirDefaults) {
  struct Case {
    const char* attributes;
    std::int32_t id;
    std::int32_t order;
  };
  const Case cases[] = {
      {R"(id="12" order="3")", 12, 3},         {"", 0, -1},
      {R"(id="abc" order="")", 0, -1},         {R"(id="-4" order="x")", -4, 0},
      {R"(id="99999999999")", 2147483647, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Fill(std::string("<catalog><deviceinfo caption=\"A\" ") + c.attributes + "/></catalog>", true);
    // Under single selection, making an index current also selects its row, and the selected row
    // is what SelectedItemData and GetSelectedItemID answer for.
    Window().setCurrentIndex(Window().model()->index(0, 0));
    const ListItemData* data = list_->SelectedItemData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->caption, "A");
    EXPECT_EQ(data->id, c.id);
    EXPECT_EQ(data->order, c.order);
    EXPECT_EQ(list_->GetSelectedItemID(), c.id);
  }
  Window().clearSelection();
  // No selection has to differ from a device whose id is absent, which answers 0.
  EXPECT_EQ(list_->GetSelectedItemID(), -1);
}

// The query yields seven elements: one category, two devices and four deviceinfo. The other three
// are passed over without ending the walk, unlike nodes that are not elements.
TEST_F(CatalogListTest, OtherElementsInTheListAreSkipped) {
  Fill(kCatalog, true, "//device | //deviceinfo | //category");
  EXPECT_EQ(Window().model()->rowCount(), 4);
}

TEST_F(CatalogListTest, StopsAtTheFirstNodeThatIsNotAnElement) {
  // A union lists its nodes in document order: the first deviceinfo, then
  // its description's text (or its attribute), where the list ends.
  struct Case {
    const char* xpath;
    int rows;
  };
  // The first two cases differ only in the order of the union and must agree. In the third, the id
  // attribute follows its own element, so one row is in before the walk ends. The fourth selects
  // nothing but elements, so both rows appear. In the last, the servo description texts stand
  // before device 8 in the document, so the walk ends before any row.
  for (const Case c :
       {Case{"//deviceinfo | //description/text()", 1},
        Case{"//description/text() | //deviceinfo", 1}, Case{"//deviceinfo | //deviceinfo/@id", 1},
        Case{"//deviceinfo[@id = 6] | //deviceinfo[@id = 4]", 2},
        Case{"//deviceinfo[@id = 8] | //description/text()", 0}}) {
    SCOPED_TRACE(c.xpath);
    Fill(kCatalog, true, c.xpath);
    EXPECT_EQ(Window().model()->rowCount(), c.rows);
  }
}

// Tabs separate columns and newlines separate rows in the dump, so the same characters inside a
// value must be escaped or one row would read as two. Backslashes are doubled to keep an escape
// apart from literal text. Controls without a short form come out in hex, such as \x07 for
// character 7.
TEST_F(CatalogListTest, DumpKeepsOneRowALineWithControlCharactersEscaped) {
  Fill(
      "<catalog><deviceinfo caption='Two&#10;lines' version='1&#9;0' deviceid='a\\b'>"
      "<description>bell&#7;&#13;&#127;, GrÃ¼Ã"
      "e</description></deviceinfo>"
      "<deviceinfo caption='Next'/></catalog>",
      true);
  EXPECT_EQ(DumpViewText(*list_),
            "Two\\nlines\t1\\t0\t\tbell\\x07\\r\\x7F, GrÃ¼Ã"
            "e\ta\\\\b\n"
            "Next\t\t\t\t\n");
}

// The three servo versions contain "SERV" once case is ignored, and the inverter does not. A
// filter that matches nothing leaves an empty view, not the full list.
TEST_F(CatalogListTest, CaptionFilterIgnoresCase) {
  Fill(kCatalog, true, "//deviceinfo", "SERV");
  EXPECT_EQ(Window().model()->rowCount(), 3);
  Fill(kCatalog, true, "//deviceinfo", "nothing like it");
  EXPECT_EQ(Window().model()->rowCount(), 0);
}

TEST_F(CatalogListTest, RefillReplacesRowsAndReleasesTheOldDocument) {
  automation::NodeList first = SelectNodes(kCatalog);
  // A weak pointer watches the document without keeping it alive, so it shows exactly when the
  // last share is dropped.
  std::weak_ptr<pugi::xml_document> first_document = first.document();
  list_->m_bAllVersions = true;
  list_->FillView(first, "");
  // Drops the test's own share; from here on only the view can be holding the document.
  first = {};
  EXPECT_FALSE(first_document.expired()) << "the rows still point into it";
  Fill("<catalog><deviceinfo caption=\"Other\" id=\"1\"/></catalog>", true);
  EXPECT_TRUE(first_document.expired());
  EXPECT_EQ(DumpViewText(*list_), "Other\t\t\t\t\n");
  // Painting after the refill reads only the new rows (ASan watches).
  Window().grab();
  // An empty node list carries no rows, and filling with it must clear the old ones.
  list_->FillView({}, "");
  EXPECT_EQ(DumpViewText(*list_), "");
}

// Only default versions are filled, so row 0 is servo 1.1 with device id 101. The list lets a row
// without a device id be dragged, hence data for the inverter too. mimeData hands ownership to its
// caller, so the result goes into a unique_ptr.
TEST_F(CatalogListTest, DragCarriesDeviceIdAndCaptionAsPlainText) {
  Fill(kCatalog, false);
  const QAbstractItemModel& model = *Window().model();
  EXPECT_EQ(model.supportedDragActions(), Qt::CopyAction);
  EXPECT_TRUE(Window().dragEnabled());
  struct Case {
    int row;
    const char* text;
  };
  // The inverter has an empty device id: the separator still follows.
  const Case cases[] = {{0, "DRAGDROP:101|Servo"}, {1, "DRAGDROP:|Inverter"}};
  for (const Case& c : cases) {
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(c.row, 0)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{"text/plain"});
    EXPECT_EQ(data->text(), QString(c.text));
  }
}

TEST_F(CatalogListTest, RightClickCallsTheHostOnlyWhenAllowed) {
  Fill(kCatalog, true);
  // Taken once in viewport coordinates and used by all cases, which works because the rows are not
  // refilled in between. Row 1 is version 1.1 with id 5.
  const QRect second = Window().visualRect(Window().model()->index(1, 0));
  struct Case {
    const char* label;
    bool host;
    const char* menu;
    bool enabled;
    QPoint at;
    bool called;
  };
  const Case cases[] = {
      {"everything set", true, "CatalogMenu", true, second.center(), true},
      {"view obtained without popups", true, "CatalogMenu", false, second.center(), false},
      {"no menu name", true, "", true, second.center(), false},
      {"no host", false, "CatalogMenu", true, second.center(), false},
      {"below the rows", true, "CatalogMenu", true, QPoint(20, 280), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The selection and the recording host start afresh for each case; otherwise the row selected
    // by the first case would still answer in the later ones.
    Window().clearSelection();
    auto host = std::make_shared<testing::PopupHost>();
    services_.host = c.host ? host : nullptr;
    services_.menu = c.menu;
    list_->m_bPopupEnabled = c.enabled;
    QTest::mouseClick(Window().viewport(), Qt::RightButton, {}, c.at);
    if (c.called) {
      // The click is given in viewport coordinates while the host expects screen coordinates for
      // its menu.
      QPoint screen = Window().viewport()->mapToGlobal(c.at);
      ASSERT_EQ(host->popups.size(), 1u);
      EXPECT_EQ(host->popups[0],
                "CatalogMenu " + std::to_string(screen.x()) + " " + std::to_string(screen.y()));
      // The clicked row is selected by the time the host has been called, so a menu command acts
      // on the row under the pointer.
      EXPECT_EQ(list_->GetSelectedItemID(), 5);
    } else {
      EXPECT_TRUE(host->popups.empty());
      // A click that leads to no menu also leaves the selection alone, even when it lands on a
      // row.
      EXPECT_EQ(list_->GetSelectedItemID(), -1);
    }
  }
}

TEST_F(CatalogListTest, IconsLoadOncePerPathAndBadOnesGiveNoImage) {
  testkit::ScratchDir dir;
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((dir / "drive.ico").string()), "ICO"));
  // Already 24 x 24, the list's image size, so scaling does not blend neighbours and the pixel at
  // (5, 5) can be compared exactly.
  QImage bitmap(24, 24, QImage::Format_RGB32);
  bitmap.fill(QColor(0xC0, 0xC0, 0xC0));
  bitmap.setPixel(5, 5, qRgb(0, 0, 255));
  ASSERT_TRUE(bitmap.save(QString::fromStdString((dir / "drive.bmp").string()), "BMP"));
  dir.Write("fake.ico", "not an icon");
  const std::string folder = dir.path().string();
  const std::string xml =
      "<catalog>"
      "<deviceinfo caption='A' icon='" +
      folder +
      "/drive.ico'/>"
      "<deviceinfo caption='B' icon='" +
      folder +
      "/DRIVE.ico'/>"  // A's cache entry
      "<deviceinfo caption='C' icon='" +
      folder +
      "\\drive.ico'/>"  // Windows separator
      "<deviceinfo caption='D' icon='" +
      folder +
      "/drive.bmp'/>"
      "<deviceinfo caption='E' icon='" +
      folder +
      "/fake.ico'/>"
      "<deviceinfo caption='F' icon='" +
      folder +
      "/missing.ico'/>"
      "<deviceinfo caption='G' icon='" +
      folder +
      "/drive.png'/>"
      "<deviceinfo caption='H'/></catalog>";
  Fill(xml, true);
  const QAbstractItemModel& model = *Window().model();
  auto has_icon = [&](int row) {
    return !model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
  };
  for (int row : {0, 1, 2, 3}) EXPECT_TRUE(has_icon(row)) << row;
  // In turn: content that is no icon, a missing file, an extension that is not accepted, and no
  // icon attribute at all.
  for (int row : {4, 5, 6, 7}) EXPECT_FALSE(has_icon(row)) << row;
  // The cache is keyed by the text as written, without case (the catalog's
  // paths come from a case-insensitive file system): "B" reuses "A"'s image,
  // "C" names the same file another way and loads it again.
  EXPECT_EQ(list_->Images().Count(), 3);
  // The bitmap's grey is transparent, its blue pixel is not.
  QImage shown = model.index(3, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(24).toImage();
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(CatalogListTest, SpecialFilesAsIconsGiveNoImageWithoutWaiting) {
  // A pipe without a writer would block a reader for good; a folder is no
  // image either.
  testkit::ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.ico").c_str(), 0600), 0);
  // The name ends in ".ico", so the folder gets past the extension check and has to be turned down
  // when it is read.
  std::filesystem::create_directories(dir / "folder.ico");
  const std::string folder = dir.path().string();
  Fill("<catalog><deviceinfo caption='A' icon='" + folder +
           "/pipe.bmp'/>"
           "<deviceinfo caption='B' icon='" +
           folder +
           "/pipe.ico'/>"
           "<deviceinfo caption='C' icon='" +
           folder + "/folder.ico'/></catalog>",
       true);
  const QAbstractItemModel& model = *Window().model();
  ASSERT_EQ(model.rowCount(), 3);
  for (int row = 0; row < 3; ++row)
    EXPECT_TRUE(model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull()) << row;
  // Failed loads must not append an empty icon either, or the indexes would count images that do
  // not exist.
  EXPECT_EQ(list_->Images().Count(), 0);
}

TEST(CatalogListWindowless, ViewWithoutOrAfterItsWindowAnswersEmpty) {
  testing::EnsureApplication();
  FakeViewServices services;
  CCatalogList list(services);
  // Without a parent no window is made. The refusal leaves the view usable: the calls below answer
  // empty, and a later CreateView with a parent succeeds.
  EXPECT_FALSE(list.CreateView(nullptr, 0));
  list.FillView(SelectNodes(kCatalog), "");
  EXPECT_EQ(list.GetSelectedItemID(), -1);
  EXPECT_EQ(DumpViewText(list), "");
  {
    // The host destroys its window, and the view's with it.
    QWidget parent;
    ASSERT_TRUE(list.CreateView(&parent, 0));
    list.FillView(SelectNodes(kCatalog), "");
    EXPECT_NE(DumpViewText(list), "");
  }
  // The parent deleted the window as its child, and the view's QPointer turned null with it.
  // Filling and initialising must then still be harmless calls.
  EXPECT_EQ(list.GetViewWindow(), nullptr);
  list.FillView(SelectNodes(kCatalog), "");
  list.InitView(true);
  EXPECT_EQ(list.GetSelectedItemID(), -1);
  EXPECT_EQ(DumpViewText(list), "");
}

}  // namespace
}  // namespace devicecatalog
