// What the catalog dialog reads from a catalog document.
#include "devicecatalog/catalog_dialog_queries.h"

#include <gtest/gtest.h>

#include <memory>

namespace devicecatalog {
namespace {

// EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that returns a value;
// after a parse error the test is marked failed, but the caller still gets a document object to
// work with.
automation::DocumentPtr Parse(const char* text) {
  auto document = std::make_shared<pugi::xml_document>();
  EXPECT_TRUE(document->load_string(text));
  return document;
}

// Categories nested two deep, with devices between them, a category id that
// is no number and a category element inside a device, which is no category
// of the tree.
constexpr const char* kCatalog = R"(<catalog>
  <category id="1" caption="All" icon="/c/all.bmp">
    <category id="2" caption="Drives">
      <category id="3" caption="Servo" icon="/c/servo.ico">
        <device name="S" id="5">
          <deviceinfo id="4" caption="S 1.0"/>
          <deviceinfo id="6" caption="S 1.1" isDefaultVersion="1"/>
          <category id="99" caption="inside a device"/>
        </device>
      </category>
      <category id="x" caption="Odd id"/>
    </category>
    <category id="7" caption="Inverters">
      <device name="I" id="9"><deviceinfo id="8" caption="I 2.0"/></device>
    </category>
  </category>
</catalog>)";

// The last field is the index of the parent within the returned list, -1 at the top: "Servo" has
// parent 1, which is "Drives" at index 1. The id "x" reads as 0, and a category without an icon
// gives an empty string.
TEST(CatalogDialogQueriesTest, CategoryItemsInDocumentOrder) {
  automation::DocumentPtr document = Parse(kCatalog);
  const std::vector<CategoryItem> want = {
      {"All", "/c/all.bmp", 1, -1}, {"Drives", "", 2, 0},    {"Servo", "/c/servo.ico", 3, 1},
      {"Odd id", "", 0, 1},         {"Inverters", "", 7, 0},
  };
  EXPECT_EQ(CategoryItems(document->document_element()), want);
  // The temporary document lives until the end of the full expression, so its element stays valid
  // during the call.
  EXPECT_TRUE(CategoryItems(Parse("<catalog/>")->document_element()).empty());
}

TEST(CatalogDialogQueriesTest, CategoryItemsOfADeepDocument) {
  // Deeper than any stack would take by recursion.
  std::string text = "<catalog>";
  const int depth = 100000;
  // Category i is nested in category i - 1, so every level adds exactly one item to the list.
  for (int i = 0; i < depth; ++i) text += "<category id=\"" + std::to_string(i) + "\">";
  for (int i = 0; i < depth; ++i) text += "</category>";
  text += "</catalog>";
  automation::DocumentPtr document = Parse(text.c_str());
  std::vector<CategoryItem> items = CategoryItems(document->document_element());
  // This has to be fatal, since back() on an empty vector is undefined.
  ASSERT_EQ(items.size(), static_cast<std::size_t>(depth));
  // The innermost item has index 99999 and its parent index 99998, which is depth - 2.
  EXPECT_EQ(items.back().parent, depth - 2);
}

TEST(CatalogDialogQueriesTest, VersionsOfACategoryAndOneVersionById) {
  automation::DocumentPtr document = Parse(kCatalog);
  const struct {
    int category;
    std::vector<const char*> captions;
  } cases[] = {
      {3, {"S 1.0", "S 1.1"}},
      {7, {"I 2.0"}},
      {2, {}},  // only sub-categories
      {42, {}},
  };
  for (const auto& c : cases) {
    automation::NodeList nodes = CategoryVersions(document, c.category);
    // A category without versions, or one that does not exist, still gives a valid list with no
    // nodes; the null document further down gives an invalid one.
    ASSERT_TRUE(nodes) << c.category;
    // A fatal check, because the loop below indexes the captions by the node count.
    ASSERT_EQ(nodes.size(), c.captions.size()) << c.category;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_STREQ(nodes.Item(i).get().node().attribute("caption").value(), c.captions[i]);
    }
  }

  // Id 6 is the second deviceinfo of device "S", so the lookup goes by version id across the whole
  // tree.
  automation::Node version = VersionById(document, 6);
  ASSERT_TRUE(version);
  EXPECT_STREQ(version.get().node().attribute("caption").value(), "S 1.1");
  EXPECT_FALSE(VersionById(document, 5));  // a device's id, not a version's
  EXPECT_FALSE(VersionById(document, -1));
  EXPECT_FALSE(VersionById(nullptr, 6));
  EXPECT_FALSE(CategoryVersions(nullptr, 3));
}

}  // namespace
}  // namespace devicecatalog
