// Pictures of the views for docs/screenshots (saved only when
// DT_SCREENSHOT_DIR names a folder), and the services a view created by the
// automation object uses.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "devicecatalog/catalog_app.h"
#include "devicecatalog/ui/app_view_services.h"
#include "devicecatalog/ui/catalog_icons.h"
#include "devicecatalog/ui/catalog_list.h"
#include "devicecatalog/ui/catalog_tree.h"
#include "devicecatalog/ui/view_test_support.h"
#include "testing/modal_dialogs.h"
#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

using testing::FakeViewServices;
using testing::HostWindow;
using testing::SelectNodes;

// A small catalog whose devices use the module's device icon as their own.
std::string ExampleCatalog(const testkit::ScratchDir& dir) {
  // The icon file is written first because each row below names its path. Making a pixmap needs
  // the application object, so a caller must have run EnsureApplication before.
  const std::string icon = (dir / "drive.ico").string();
  EXPECT_TRUE(CatalogIcon(CatalogIconId::kDevice).pixmap(32).save(QString::fromStdString(icon), "ICO"));
  struct Row {
    const char* caption;
    const char* version;
    const char* max;
    const char* location;
    const char* description;
    const char* device_id;
  };
  // The backslash separates the levels of a location: "Drives\\Servo" reaches the XML as
  // Drives\Servo. The last row has an empty location, so the catalog also holds a device without a
  // group.
  const Row rows[] = {
      {"Servo S200", "2.1", "2.9", "Drives\\Servo", "Servo drive, 200 V, position and speed control", "4101"},
      {"Servo S400", "1.4", "1.9", "Drives\\Servo", "Servo drive, 400 V, position and speed control", "4102"},
      {"Inverter V10", "3.0", "3.5", "Drives\\Inverters", "Frequency inverter up to 11 kW", "5210"},
      {"Inverter V20", "3.2", "3.5", "Drives\\Inverters", "Frequency inverter up to 45 kW", "5220"},
      {"Motion controller MC1", "1.0", "1.0", "Controllers", "Eight-axis motion controller", "7001"},
      {"Fieldbus gateway", "0.9", "1.2", "", "Gateway between two fieldbuses", "9001"},
  };
  std::string xml = "<catalog>";
  for (const Row& row : rows) {
    // The texts are joined in without XML escaping, so no row may contain an ampersand, a
    // less-than sign or a double quote; the parse in SelectNodes would fail or read other values.
    xml += std::string("<deviceinfo caption=\"") + row.caption + "\" version=\"" + row.version +
           "\" maxversion=\"" + row.max + "\" deviceid=\"" + row.device_id + "\" location=\"" +
           row.location + "\" icon=\"" + icon + "\" isDefaultVersion=\"1\"><description>" +
           row.description + "</description></deviceinfo>";
  }
  return xml + "</catalog>";
}

TEST(ViewScreenshots, ListAndTreeWithSmallAndLargeIcons) {
  testing::EnsureApplication();
  testkit::ScratchDir dir;
  const std::string xml = ExampleCatalog(dir);
  FakeViewServices services;
  {
    // The list is declared after the host and so is destroyed before it, while the window it was
    // created in still exists. The tree below keeps the same order.
    HostWindow host(620, 220);
    CCatalogList list(services);
    ASSERT_TRUE(list.CreateView(host.get(), 0));
    list.FillView(SelectNodes(xml), "");
    host.Embed(list.GetViewWindow());
    // Makes the second row current, so that the picture shows a selection.
    list.ItemView()->setCurrentIndex(list.ItemView()->model()->index(1, 0));
    testkit::Screenshot(host.get(), "catalog_list");
  }
  for (bool small : {false, true}) {
    HostWindow host(680, 300);
    CCatalogTree tree(services, "");
    tree.SetLineStyles(true, true);
    ASSERT_TRUE(tree.CreateView(host.get(), 0));
    // Set before FillView, so the items are filled in with the icon size already chosen; each size
    // gets a new host and tree.
    tree.m_bSmallIcons = small;
    tree.FillView(SelectNodes(xml), "");
    host.Embed(tree.GetViewWindow());
    QTreeView& view = tree.Window()->Tree();
    view.expandAll();
    // The inner index is the second top-level item and the outer one its first child, so a device
    // inside a group is current rather than the group itself.
    view.setCurrentIndex(view.model()->index(0, 0, view.model()->index(1, 0)));
    EXPECT_EQ(view.iconSize().width(), small ? 16 : 24);
    testkit::Screenshot(host.get(), small ? "catalog_tree_small" : "catalog_tree");
  }
}

TEST(AppViewServices, FollowTheApplicationObject) {
  // The application object is shared by the whole process, so the setters here act on what other
  // tests see too. The checks are EXPECT, not ASSERT, so that a failure still reaches the
  // resetting calls at the end.
  CDeviceCatalogApp& app = CDeviceCatalogApp::Instance();
  app.SetPopupMenuName("Menu");
  app.SetCatalogRoot("/catalog");
  app.SetTransparentColor(kTransparentMagenta);
  AppViewServices services;
  EXPECT_EQ(services.PopupMenuName(), "Menu");
  EXPECT_EQ(services.CatalogRoot(), "/catalog");
  EXPECT_EQ(services.TransparentColor(), kTransparentMagenta);
  EXPECT_EQ(services.Translate("Version"), "Version");
  // A menu name alone is not enough: it was set above, yet without a host there is nobody to show
  // the menu.
  EXPECT_FALSE(HostPopupMenuWanted(services, true)) << "no host yet";
  app.SetPopupMenuName("");
  app.SetCatalogRoot("");
  app.SetTransparentColor(kTransparentGrey);
}

}  // namespace
}  // namespace devicecatalog
