// The builder end to end on small catalog directories: what the document
// holds, what the log says and how the cache behaves.

#include "devicecatalog/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/tools_root.h"
#include "devicecatalog/catalog_cache.h"
#include "devicecatalog/device.h"
#include "devicecatalog/recording_services.h"
#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace devicecatalog {
namespace {

using testing::RecordingServices;
using testkit::ReadFile;
using testkit::ScratchDir;

// `extra` is pasted into the start tag, so it must hold whole attributes such as icon="main.ico".
// Without `description` the file is still a usable category but makes the builder log a warning.
std::string CategoryFile(const std::string& name, const std::string& extra = "",
                         bool description = true) {
  return "<?xml version=\"1.0\"?>\n<devicecategory name=\"" + name + "\" " + extra + ">" +
         (description ? "<description>About " + name + "</description>" : "") +
         "</devicecategory>\n";
}

// A template as the converter writes it, with the _PREFIX_ directive.
std::string TemplateFile(const std::string& name, const std::string& version,
                         const std::string& extra = "",
                         const std::string& sections = "<deviceconfig/><networkconfig/>") {
  // The deviceid is written as _PREFIX_ and becomes readable only through preprocessing: for the
  // name "t" the DEFINE turns it into "t_id". `extra` lands after the deviceid attribute, and
  // `sections` becomes the siblings that follow deviceinfo.
  return "<?xml version='1.0' encoding='UTF-8'?>\n<!-- #DEFINE _PREFIX_ " + name +
         "_id -->\n<devicetemplate><deviceinfo name=\"" + name + "\" caption=\"" + name +
         " caption\" version=\"" + version + "\" deviceid=\"_PREFIX_\" " + extra +
         "><description>d</description></deviceinfo>" + sections + "</devicetemplate>\n";
}

// Gives each test an empty catalog folder, a recorder for the log and translations, and a catalog
// to build. Tests write files into dir_, call Build, then query the document through Values and
// Value or compare services_.log. A test that needs several separate folders makes its own
// ScratchDir and calls catalog_.Build directly.
class CatalogBuild : public ::testing::Test {
 protected:
  // An empty `root` stands for the scratch directory, so Build({}, CachePath()) builds the usual
  // folder with a cache. An empty `cache` is passed on as it is.
  bool Build(const std::string& root = {}, const std::string& cache = {}) {
    return catalog_.Build(root.empty() ? dir_.path().string() : root, cache);
  }
  std::string CachePath() const { return (dir_ / base::kCatalogCacheName).string(); }

  // Values of an attribute on every node the XPath selects, in document order.
  std::vector<std::string> Values(const std::string& xpath, const char* attribute) const {
    // A selected node without the attribute still adds an empty string, because pugixml returns ""
    // for a missing attribute. The list therefore keeps one entry per node, and a test that must
    // tell a missing attribute from an empty one has to ask in the XPath, as with
    // [@isDefaultVersion].
    std::vector<std::string> values;
    if (!catalog_.Document()) return values;
    for (const pugi::xpath_node& n : catalog_.Document()->select_nodes(xpath.c_str())) {
      values.push_back(n.node().attribute(attribute).value());
    }
    return values;
  }
  // Insists on exactly one match. With none or several it returns a text such as "<2 nodes>",
  // which makes the comparison fail and shows the count in the message.
  std::string Value(const std::string& xpath, const char* attribute) const {
    std::vector<std::string> values = Values(xpath, attribute);
    return values.size() == 1 ? values[0] : "<" + std::to_string(values.size()) + " nodes>";
  }

  // Members are destroyed in reverse order, so the catalog goes before the recorder and the folder
  // it worked with.
  ScratchDir dir_;
  RecordingServices services_;
  CCatalog catalog_;
};

using Strings = std::vector<std::string>;

// As text "1.10" would sort before "1.2"; as numbers it is {1, 10} and comes after {1, 9}. The
// same three versions are tried in three reading orders, so the result can't come from the order
// of the files.
TEST_F(CatalogBuild, VersionsAreOrderedNumericallyWithTheHighestAsDefault) {
  const Strings orders[] = {{"1.2", "1.10", "1.9"}, {"1.10", "1.9", "1.2"}, {"1.9", "1.2", "1.10"}};
  for (const Strings& order : orders) {
    // A folder of its own per order keeps the files of the previous round out of this one.
    ScratchDir dir;
    dir.Write("main.ztc", CategoryFile("Main"));
    for (size_t i = 0; i < order.size(); ++i) {
      // The files are named a.ztt, b.ztt and c.ztt, so their names follow the order under test.
      dir.Write(std::string(1, static_cast<char>('a' + i)) + ".ztt", TemplateFile("dev", order[i]));
    }
    ASSERT_TRUE(catalog_.Build(dir.path().string(), {}));
    EXPECT_EQ(Values("//device/deviceinfo", "version"), (Strings{"1.2", "1.9", "1.10"}));
    EXPECT_EQ(Value("//device", "defaultVersion"), "1.10");
    EXPECT_EQ(Values("//deviceinfo[@isDefaultVersion]", "version"), Strings{"1.10"});
    EXPECT_EQ(Value("//deviceinfo[@isDefaultVersion]", "isDefaultVersion"), "1");
  }
}

// "2.0" and "2.00" both parse to {2, 0, 0, 0}. The one read later goes in front, which leaves
// "2.0" last, and the last entry supplies the device's defaultVersion.
TEST_F(CatalogBuild, EqualNumericVersionsPutTheLaterReadFirst) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A"));
  dir_.Write("A/1.ztt", TemplateFile("dev", "2.0"));
  dir_.Write("A/2.ztt", TemplateFile("dev", "2.00"));
  dir_.Write("A/3.ztt", TemplateFile("dev", "1.0", "numericver=\"1.5\""));
  dir_.Write("B/b.ztc", CategoryFile("B"));
  dir_.Write("B/1.ztt", TemplateFile("same", "3.1"));
  dir_.Write("B/2.ztt", TemplateFile("same", "3.1"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//category[@name='A']//deviceinfo", "version"),
            (Strings{"1.0", "2.00", "2.0"}));
  EXPECT_EQ(Value("//category[@name='A']/device", "defaultVersion"), "2.0");
  // The mark follows the version's text, not its numeric value: "2.00" equals the default "2.0" as
  // a number but stays unmarked. In category B both templates say "3.1", so both carry the mark.
  EXPECT_EQ(Values("//category[@name='A']//deviceinfo[@isDefaultVersion]", "template"),
            Strings{"A/1.ztt"});
  EXPECT_EQ(Values("//category[@name='B']//deviceinfo[@isDefaultVersion]", "template"),
            (Strings{"B/2.ztt", "B/1.ztt"}));
}

// A template may bring isDefaultVersion and template attributes of its own, and neither may reach
// the document with the template's value. The path is overwritten by the real one, and the mark is
// decided by comparing versions.
TEST_F(CatalogBuild, TemplatesCannotMarkTheirOwnDefaultOrPath) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("old.ztt", TemplateFile("dev", "1.0", "isDefaultVersion=\"true\" template=\"x\""));
  dir_.Write("new.ztt", TemplateFile("dev", "2.0", "isDefaultVersion=\"0\""));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//deviceinfo", "template"), (Strings{"old.ztt", "new.ztt"}));
  EXPECT_EQ(Values("//deviceinfo", "isDefaultVersion"), (Strings{"", "1"}));
  // The empty string found for old.ztt above could also be an empty attribute. This query shows
  // that the attribute is gone, which matters to a reader that tests for its presence only.
  EXPECT_EQ(Values("//deviceinfo[@isDefaultVersion]", "version"), Strings{"2.0"});
}

TEST(NumericVersion, TakesUpToFourLeadingIntegers) {
  struct Case {
    const char* text;
    std::array<std::int32_t, 4> parts;
  } cases[] = {
      {"1.10", {1, 10, 0, 0}},       {"1..2", {1, 2, 0, 0}}, {"a.5", {0, 5, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},   {"", {0, 0, 0, 0}},     {"7b.-3", {7, -3, 0, 0}},
      {"99999999999", {2147483647}}, {".4.", {4, 0, 0, 0}},
  };
  // An empty piece between dots is skipped, so "1..2" gives {1, 2}, while a piece without a number
  // counts as 0, so "a.5" gives {0, 5}. Text after the digits is ignored ("7b" is 7), a sign is
  // kept, a fifth number is dropped, and a number too large for 32 bits stops at 2147483647.
  for (const Case& c : cases) EXPECT_EQ(ParseNumericVersion(c.text), c.parts) << c.text;
}

// A version takes its id before the device made to hold it. The first template of a name therefore
// uses two ids and a further version of the same device one. A template that fails to load has
// already used its id, which isn't handed out again, hence the gap at 4.
TEST_F(CatalogBuild, IdsFollowCreationOrderAndFailedItemsLeaveGaps) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A"));                        // 1
  dir_.Write("A/1.ztt", TemplateFile("dev", "1.0"));               // version 2, device 3
  dir_.Write("A/2.ztt", "not xml");                                // 4, discarded
  dir_.Write("A/3.ztt", TemplateFile("dev", "2.0", "id=\"77\""));  // 5
  dir_.Write("A/4.ztt", TemplateFile("other", "1.0"));             // version 6, device 7
  ASSERT_TRUE(Build());
  EXPECT_EQ(Value("/catalog/category", "id"), "0");
  EXPECT_EQ(Value("//category[@name='A']", "id"), "1");
  EXPECT_EQ(Values("//device", "id"), (Strings{"3", "7"}));
  // The id="77" of 3.ztt is replaced by the counter's value 5.
  EXPECT_EQ(Values("//deviceinfo", "id"), (Strings{"2", "5", "6"}));
  // A second build numbers the same way.
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//deviceinfo", "id"), (Strings{"2", "5", "6"}));
}

// A folder without a category file adds no level: C hangs directly below A although B lies between
// them, and deep/w.ztt belongs to C. Templates are taken by categories that have no sub-category,
// so atroot, inA and inB don't appear.
TEST_F(CatalogBuild, DirectoriesWithoutCategoryFileAreTransparent) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("root.ztt", TemplateFile("atroot", "1"));
  dir_.Write("A/a.ztc", CategoryFile("A"));
  dir_.Write("A/x.ztt", TemplateFile("inA", "1"));
  dir_.Write("A/B/y.ztt", TemplateFile("inB", "1"));
  dir_.Write("A/B/C/c.ztc", CategoryFile("C"));
  dir_.Write("A/B/C/z.ztt", TemplateFile("z", "1"));
  dir_.Write("A/B/C/deep/w.ztt", TemplateFile("w", "1"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("/catalog/category/category", "name"), Strings{"A"});
  EXPECT_EQ(Values("//category[@name='A']/category", "name"), Strings{"C"});
  EXPECT_EQ(Values("//device", "name"), (Strings{"z", "w"}));
}

// With no category below it, the root itself collects the templates of the whole tree. The
// extension is matched without regard to case (u.ZTT), while names starting with a dot are passed
// over, whether folder or file.
TEST_F(CatalogBuild, RootWithoutSubCategoriesTakesEveryTemplateButHiddenOnes) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("r.ztt", TemplateFile("r", "1"));
  dir_.Write("s/t/u.ZTT", TemplateFile("u", "1"));
  dir_.Write(".hidden/h.ztt", TemplateFile("h", "1"));
  dir_.Write("s/.h.ztt", TemplateFile("h2", "1"));
  // A folder called x.ztc isn't a category file. It must neither create a category nor hide the
  // template inside it.
  dir_.Write("s/x.ztc/inside.ztt", TemplateFile("dirnamedztc", "1"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("/catalog/category/device", "name"), (Strings{"r", "u", "dirnamedztc"}));
}

// Each content makes bad.ztc unusable in another way: no name, an empty name, the wrong root
// element, an unclosed element, an empty file. The build still succeeds, with the reason and the
// file's path in the log.
TEST_F(CatalogBuild, UnusableCategoryFileDropsItsDirectoryFromTheTree) {
  struct Case {
    const char* content;
    const char* message;
  } cases[] = {
      {"<devicecategory caption=\"c\"/>", "\n ! ERR: category name undefined in "},
      {"<devicecategory name=\"\"/>", "\n ! ERR: category name undefined in "},
      {"<other name=\"x\"/>", "\n ! ERR: missing <devicecategory> tag in "},
      {"<devicecategory name=\"x\">", "\n ! ERR: failed to load "},
      {"", "\n ! ERR: failed to load "},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("main.ztc", CategoryFile("Main"));
    dir.Write("Bad/bad.ztc", c.content);
    // Named as the catalog joins its folders, with "/".
    const std::string bad = dir.path().string() + "/Bad/bad.ztc";
    // Sub has a valid category file but lies below the bad folder, so it is lost together with it.
    // Its template isn't lost: t is picked up by the root.
    dir.Write("Bad/Sub/s.ztc", CategoryFile("Sub"));
    dir.Write("Bad/Sub/t.ztt", TemplateFile("t", "1"));
    ASSERT_TRUE(catalog_.Build(dir.path().string(), {}));
    EXPECT_NE(services_.log.find(c.message + bad), std::string::npos) << services_.log;
    // The root is innermost now and reads the templates below the dropped folder.
    EXPECT_EQ(Values("/catalog/category/device", "name"), Strings{"t"}) << c.content;
    EXPECT_EQ(Values("//category", "name"), Strings{"Main"});
  }
}

// The three spellings name the same folder: plain, with a trailing separator, and by a detour
// through sub/.. . The template attribute must be the same for each, so it can't be made by
// cutting the given root string off the front without normalizing it.
TEST_F(CatalogBuild, TemplatePathsAreRelativeToTheRootWithOrWithoutTrailingSeparator) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("sub/dev.ztt", TemplateFile("dev", "1"));
  for (const std::string& root :
       {dir_.path().string(), dir_.path().string() + "/", dir_.path().string() + "/sub/.."}) {
    ASSERT_TRUE(Build(root));
    EXPECT_EQ(Value("//deviceinfo", "template"), "sub/dev.ztt") << root;
  }
}

// Three rules apply to image and icon. An empty value stays empty, a value with %CATALOG% has each
// occurrence replaced by the services' catalog root, and another value gets the folder of the file
// that names it in front.
TEST_F(CatalogBuild, ImageAndIconPathsAreCompleted) {
  services_.root = "Cat/Root";
  dir_.Write("main.ztc", CategoryFile("Main", "icon=\"main.ico\" image=\"\""));
  dir_.Write("Drives/Servo/s.ztc", CategoryFile("Servo", "image=\"servo.bmp\""));
  // The template lies one folder below its category's file, so its icon shows which folder is
  // used: a.ico is completed with Drives/Servo/Mixed, not with Drives/Servo.
  dir_.Write("Drives/Servo/Mixed/a.ztt",
             TemplateFile("a", "1", "image=\"%CATALOG%/img/a.bmp\" icon=\"a.ico\""));
  dir_.Write("Drives/Servo/b.ztt",
             TemplateFile("b", "1", "image=\"\" icon=\"x%CATALOG%y%CATALOG%\""));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Value("/catalog/category", "icon"), dir_ / "main.ico");
  EXPECT_EQ(Value("/catalog/category", "image"), "");
  EXPECT_EQ(Value("//category[@name='Servo']", "image"), dir_ / "Drives/Servo/servo.bmp");
  EXPECT_EQ(Value("//category[@name='Servo']", "icon"), "");
  EXPECT_EQ(Value("//deviceinfo[@name='a']", "image"), "Cat/Root/img/a.bmp");
  EXPECT_EQ(Value("//deviceinfo[@name='a']", "icon"), dir_ / "Drives/Servo/Mixed/a.ico");
  EXPECT_EQ(Value("//deviceinfo[@name='b']", "image"), "");
  // "x%CATALOG%y%CATALOG%" with the root "Cat/Root" becomes "xCat/RootyCat/Root". Both places are
  // replaced, even in the middle of the text, and no folder is put in front afterwards.
  EXPECT_EQ(Value("//deviceinfo[@name='b']", "icon"), "xCat/RootyCat/Root");
}

TEST_F(CatalogBuild, DeviceinfoIsCompletedWithIdAndSections) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  // The input holds what the section list has to cope with: a repeated element, a comment, an
  // unknown element and a second deviceinfo.
  dir_.Write("t.ztt", TemplateFile("t", "1", "id=\"x\"",
                                   "<deviceconfig/><!-- c --><custom/><deviceconfig/>"
                                   "<deviceinfo/><networkconfig/>"));
  ASSERT_TRUE(Build());
  pugi::xml_node info = catalog_.Document()->select_node("//deviceinfo").node();
  // The root category has id 0, so the first version gets 1, in place of the template's own "x".
  EXPECT_STREQ(info.attribute("id").value(), "1");
  EXPECT_STREQ(info.attribute("deviceid").value(), "t_id");  // preprocessed
  EXPECT_STREQ(info.first_child().name(), "description");
  pugi::xml_node sections = info.last_child();
  ASSERT_STREQ(sections.name(), "sections");
  Strings names;
  for (pugi::xml_attribute a : sections.attributes()) {
    names.push_back(std::string(a.name()) + "=" + a.value());
  }
  // Each element name beside deviceinfo is listed once, in order of first appearance. Comments and
  // the second deviceinfo leave no entry, and the unknown "custom" is kept.
  EXPECT_EQ(names, (Strings{"deviceconfig=1", "custom=1", "networkconfig=1"}));
  // Attribute order of the element as the host sees it.
  Strings order;
  for (pugi::xml_attribute a : info.attributes()) order.push_back(a.name());
  // The template's own attributes keep their places and the added ones follow. The existing id is
  // overwritten where it stands.
  EXPECT_EQ(order, (Strings{"name", "caption", "version", "deviceid", "id", "template",
                            "isDefaultVersion"}));
}

// Compares the whole log, so a changed word, order or line break in any of these messages fails
// here. A is added to Main before its templates are read. A template that can't be loaded gets its
// errors but no "Processing" line, while noinfo.ztt parses, gets the line, and fails afterwards.
TEST_F(CatalogBuild, LogTellsEveryStep) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A", "", false));
  dir_.Write("A/bad.ztt", "<devicetemplate>");
  dir_.Write("A/dev1.ztt", TemplateFile("dev1", "1"));
  dir_.Write("A/noinfo.ztt", "<devicetemplate><x/></devicetemplate>");
  ASSERT_TRUE(Build({}, CachePath()));
  const std::string& d = dir_.path().string();
  EXPECT_EQ(
      services_.log,
      "\nWARNING: can not reload catalog from cache: " + CachePath() + "\n" +
          "\n> Root catalog directory set to " + d + "\n> Processing " + d + "/main.ztc" +
          "\n> Processing " + d + "/A/a.ztc" + "\n ! Warn: missing category description tag in " +
          d + "/A/a.ztc" + "\n + Added \"A\" to category \"Main\"" + "\n ! ERR: failed to load " +
          d + "/A/bad.ztt" + "\n ! ERR: " + d +
          "/A/bad.ztt:1:16: in the expanded text: Start-end tags mismatch" + "\n> Processing " + d +
          "/A/dev1.ztt" + "\n + Added \"dev1\" to category \"A\"" + "\n> Processing " + d +
          "/A/noinfo.ztt" + "\n ! ERR: missing <deviceinfo> tag in " + d + "/A/noinfo.ztt");
  // The first build saved a cache, so the second one reads no catalog file aloud: its log is the
  // single reload line.
  services_.log.clear();
  ASSERT_TRUE(Build({}, CachePath()));
  EXPECT_EQ(services_.log, "\nCatalog reloaded from cache: " + CachePath() + "\n");
}

// The cases cover an empty file, a lone UTF-8 byte order mark, text without markup, mismatched
// tags, missing or wrong elements, and directives that fail or leave no element behind.
TEST_F(CatalogBuild, BrokenTemplatesAreSkippedAndTheRestIsBuilt) {
  const char* broken[] = {
      "",
      "\xEF\xBB\xBF",
      "not xml at all",
      "<devicetemplate><deviceinfo name=\"x\"></devicetemplate>",
      "<devicetemplate/>",
      "<other><deviceinfo name=\"x\"/></other>",
      "<!-- #INCLUDE self.ztt -->\n",
      "<!-- #INCLUDE missing.xml -->\n<devicetemplate/>\n",
      "<!-- #DEFINE A 1 -->\n",
      "<!-- #IFDEF X",
  };
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("good.ztt", TemplateFile("good", "1"));
  for (const char* content : broken) {
    // Each round overwrites the same file, so one broken template at a time sits beside good.ztt.
    // The name matters for one case: "#INCLUDE self.ztt" is then a file that includes itself and
    // must end in an error rather than in endless recursion.
    dir_.Write("self.ztt", content);
    ASSERT_TRUE(Build());
    EXPECT_EQ(Values("//device", "name"), Strings{"good"}) << content;
  }
  // A directory named like a template is not one.
  std::filesystem::remove(dir_ / "self.ztt");
  std::filesystem::create_directories(dir_ / "folder.ztt");
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//device", "name"), Strings{"good"});
}

// A folder without a main category file and a folder that doesn't exist fail alike. The document
// pointer is still set, so callers may use it without a null check, but it has no content. No
// cache is written, or the next load would bring back the failure.
TEST_F(CatalogBuild, NoMainCategoryFileFailsWithAnEmptyDocument) {
  for (const std::string& root : {dir_.path().string(), (dir_ / "does-not-exist").string()}) {
    services_.log.clear();
    EXPECT_FALSE(Build(root, root + "/" + base::kCatalogCacheName));
    EXPECT_EQ(services_.log, "\nWARNING: can not reload catalog from cache: " + root + "/" +
                                 base::kCatalogCacheName + "\n\n> Root catalog directory set to " +
                                 root + "\nERR: No main category file found in " + root);
    ASSERT_TRUE(catalog_.Document());
    EXPECT_FALSE(catalog_.Document()->first_child());
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Failed);
    EXPECT_FALSE(std::filesystem::exists(root + "/" + base::kCatalogCacheName));
  }
}

// Whether an element is written depends on its children in the built tree. Main alone has none,
// which leaves a bare catalog element. With A below it Main has a child and is written, but A is
// empty and left out, so Main appears without content.
TEST_F(CatalogBuild, CategoriesWithoutChildrenAreNotWritten) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  ASSERT_TRUE(Build());
  EXPECT_STREQ(catalog_.Document()->document_element().name(), "catalog");
  EXPECT_FALSE(catalog_.Document()->document_element().first_child());

  dir_.Write("A/a.ztc", CategoryFile("A"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//category", "name"), Strings{"Main"});
  EXPECT_FALSE(catalog_.Document()->select_node("//category").node().first_child());
}

// "Dev" and "dev" are two devices because the comparison respects case. The "Dev" in B is a third
// one and not a further version of A's, because names are matched within a category.
TEST_F(CatalogBuild, DevicesAreDistinctByExactNameWithinOneCategory) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A"));
  dir_.Write("A/1.ztt", TemplateFile("Dev", "1"));
  dir_.Write("A/2.ztt", TemplateFile("dev", "1"));
  dir_.Write("B/b.ztc", CategoryFile("B"));
  dir_.Write("B/1.ztt", TemplateFile("Dev", "2"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//device", "name"), (Strings{"Dev", "dev", "Dev"}));
  CatalogSummary summary = catalog_.Summary();
  EXPECT_EQ(summary.source, CatalogSummary::Source::Built);
  // Main counts as a category too: Main, A and B.
  EXPECT_EQ(summary.categories, 3);
  EXPECT_EQ(summary.devices, 3);
  EXPECT_EQ(summary.versions, 3);
}

// The recorder puts brackets around a text it translates, so the brackets show which values went
// through Translate. Main has no caption, so its name is translated instead.
TEST_F(CatalogBuild, CaptionsAndDescriptionsAreTranslated) {
  services_.translate = true;
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A", "caption=\"Alpha\""));
  dir_.Write("A/t.ztt", TemplateFile("t", "1"));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Value("/catalog/category", "caption"), "[Main]");
  EXPECT_EQ(Value("//category[@name='A']", "caption"), "[Alpha]");
  EXPECT_EQ(Value("//device", "caption"), "[t caption]");
  // The clone keeps the template's own text; the host translates what it shows.
  EXPECT_EQ(Value("//deviceinfo", "caption"), "t caption");
}

// Two kinds of loop: "up" leads to the catalog root, "again" to the folder that contains it.
// Followed blindly either would never end, and t.ztt would be listed over and over.
TEST_F(CatalogBuild, SymbolicLinkLoopsAreNotFollowedForever) {
  if (const std::string why = testkit::SymlinksUnavailable(dir_.path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/t.ztt", TemplateFile("t", "1"));
  std::filesystem::create_directory_symlink(dir_.path().string(), dir_ / "A/up");
  std::filesystem::create_directory_symlink(dir_ / "A", dir_ / "A/again");
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//device", "name"), Strings{"t"});
}

// Folder links make the tree a graph: every real folder is scanned once, and
// none outside the catalog folder, whatever the links look like.
TEST_F(CatalogBuild, EqualVersionsListTheLastReadFirst) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  for (const char* file : {"a.ztt", "b.ztt", "c.ztt"}) dir_.Write(file, TemplateFile("dev", "2.0"));
  dir_.Write("d.ztt", TemplateFile("dev", "1.0"));
  ASSERT_TRUE(Build());
  // Each newcomer goes in front of the versions equal to it: a, then b a, then c b a. The lower
  // 1.0 is read last but still sorts to the very front.
  EXPECT_EQ(Values("//device/deviceinfo", "template"),
            (Strings{"d.ztt", "c.ztt", "b.ztt", "a.ztt"}));
  EXPECT_EQ(Value("//device", "defaultVersion"), "2.0");
}

TEST_F(CatalogBuild, FolderLinksReachEachRealFolderOnceAndStayInside) {
  if (const std::string why = testkit::SymlinksUnavailable(dir_.path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchDir outside;
  outside.Write("o/outside.ztt", TemplateFile("outside", "1"));
  outside.Write("o/x.ztc", CategoryFile("X"));
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("A/a.ztc", CategoryFile("A"));
  dir_.Write("A/t.ztt", TemplateFile("t", "1"));
  dir_.Write("B/b.ztc", CategoryFile("B"));
  dir_.Write("B/u.ztt", TemplateFile("u", "1"));
  // A chain of folders that each link twice to the next: 2^24 paths.
  std::string link = (dir_ / "B/chain").string();
  std::filesystem::create_directories(link);
  // Each round links the current folder twice to the next one, from chain to c1 and on to c24. The
  // c folders also lie directly in B, so each can be reached without a link as well. A scan that
  // doesn't remember the folders it has seen would not finish in reasonable time.
  for (int level = 0; level < 24; ++level) {
    std::string next = (dir_ / ("B/c" + std::to_string(level + 1))).string();
    std::filesystem::create_directories(next);
    std::filesystem::create_directory_symlink(next, link + "/one");
    std::filesystem::create_directory_symlink(next, link + "/two");
    link = next;
  }
  dir_.Write("B/c24/deep.ztt", TemplateFile("deep", "1"));
  // Three links to turn away: one to a folder that A has scanned already, one to a folder outside
  // the catalog, and one to the root of the file system, which contains the catalog itself.
  std::filesystem::create_directory_symlink(dir_ / "A", dir_ / "B/toA");
  std::filesystem::create_directory_symlink(outside.path() / "o", dir_ / "B/out");
  std::filesystem::create_directory_symlink("/", dir_ / "B/root");

  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//category[@name='A']//deviceinfo", "name"), Strings{"t"});
  // The templates of B, each once: "t" is A's (reached again through toA).
  EXPECT_EQ(Values("//category[@name='B']//deviceinfo", "name"), (Strings{"u", "deep"}));
  // The outside folder has a category file of its own. It must not be found either, so the limit
  // holds for categories as well as for templates.
  EXPECT_EQ(Values("//category[@name='X']", "name"), Strings{});
  EXPECT_NE(services_.log.find(" ! Warn: " + (dir_ / "B/out").string() +
                               " leads outside the catalog folder: not followed"),
            std::string::npos)
      << services_.log;
  EXPECT_NE(services_.log.find(" ! Warn: " + (dir_ / "B/root").string() +
                               " leads outside the catalog folder: not followed"),
            std::string::npos);
  EXPECT_NE(services_.log.find(" ! Warn: " + (dir_ / "B/toA").string() +
                               " leads to a folder scanned already: not followed"),
            std::string::npos);
}

// The template scan follows the links the category scan follows and no
// other: a link to an ancestor would list the templates of later categories
// a second time under this one, and take them from their own.
TEST_F(CatalogBuild, TemplateScanTurnsAwayTheLinksTheCategoryScanTurnedAway) {
  if (const std::string why = testkit::SymlinksUnavailable(dir_.path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("Drives/Inverters/inverters.ztc", CategoryFile("Inverters"));
  dir_.Write("Drives/Inverters/inverter.ztt", TemplateFile("inverter", "1"));
  dir_.Write("Drives/Servo/servo.ztc", CategoryFile("Servo"));
  dir_.Write("Drives/Servo/servo_a.ztt", TemplateFile("servo_a", "1"));
  dir_.Write("Drives/Servo/servo_b.ztt", TemplateFile("servo_b", "1"));
  // A relative link is resolved from the folder that holds it, so "../.." in Drives/Inverters is
  // the catalog root. Through it Inverters, which is scanned before Servo, could reach servo_a and
  // servo_b first.
  std::filesystem::create_directory_symlink("../..", dir_ / "Drives/Inverters/loop");
  ASSERT_TRUE(Build());
  EXPECT_EQ(Values("//category[@name='Inverters']//deviceinfo", "name"), Strings{"inverter"});
  EXPECT_EQ(Values("//category[@name='Servo']//deviceinfo", "name"),
            (Strings{"servo_a", "servo_b"}));
  const std::string warning = " ! Warn: " + (dir_ / "Drives/Inverters/loop").string() +
                              " leads to a folder scanned already: not followed";
  EXPECT_NE(services_.log.find(warning), std::string::npos) << services_.log;
  // The first and the last match are at the same position, so the warning occurs once although
  // both scans come across the link.
  EXPECT_EQ(services_.log.find(warning), services_.log.rfind(warning)) << "logged once";
}

// A named pipe or a device where the catalog expects a file is refused
// before it is opened for reading: a pipe without a writer would hold the
// load up for good, a device could be read without end.
TEST_F(CatalogBuild, OnlyPlainFilesAreRead) {
  if (const std::string why = testkit::FifoUnavailable(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    std::string special;  // the path made a named pipe
    std::string template_text;
  } cases[] = {
      {"template", "Servo/pipe.ztt", TemplateFile("t", "1")},
      {"category file", "Servo/servo.ztc", TemplateFile("t", "1")},
      {"include", "Servo/pipe.xml",
       "<?xml version='1.0'?>\n<devicetemplate><deviceinfo name=\"t\" version=\"1\"/>\n"
       "<!-- #INCLUDE pipe.xml -->\n</devicetemplate>\n"},
  };
  for (const Case& c : cases) {
    // Starting from an empty folder removes the previous case's pipe, which would otherwise
    // produce the expected message by itself.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    dir_.Write("main.ztc", CategoryFile("Main"));
    dir_.Write("Servo/t.ztt", c.template_text);
    ASSERT_EQ(testkit::MakeFifo(dir_ / c.special), "") << c.what;
    services_.log.clear();
    ASSERT_TRUE(Build()) << c.what;
    EXPECT_NE(services_.log.find("not a regular file"), std::string::npos)
        << c.what << ": " << services_.log;
  }
}

// A build puts a new document in place instead of refilling the old one. Whoever still holds the
// shared pointer can go on using nodes taken from the old document, and it is freed when the last
// holder lets go.
TEST_F(CatalogBuild, OldDocumentStaysAliveForItsHolders) {
  dir_.Write("main.ztc", CategoryFile("Main"));
  dir_.Write("t.ztt", TemplateFile("t", "1"));
  ASSERT_TRUE(Build());
  std::shared_ptr<pugi::xml_document> old = catalog_.Document();
  ASSERT_TRUE(Build());
  EXPECT_NE(old, catalog_.Document());
  EXPECT_STREQ(old->select_node("//deviceinfo").node().attribute("name").value(), "t");
}

// A category holds either devices or categories, and its first child settles which. A refused
// element leaves the count unchanged, and an index past the end gives null.
TEST(Category, RefusesChildrenOfAnotherKind) {
  RecordingServices services;
  CCategory category;
  category.m_strName = "Cat";
  auto version = std::make_unique<CDeviceVersion>("/x/v.ztt");
  // The name is set before the version moves into the device, because the pointer is empty
  // afterwards. The log shows that the device goes by its version's name.
  version->m_strName = "v";
  EXPECT_TRUE(category.AddElement(std::make_unique<CDevice>(std::move(version))));
  EXPECT_FALSE(category.AddElement(std::make_unique<CCategory>()));
  EXPECT_EQ(category.GetCount(), 1);
  EXPECT_EQ(category.GetElementAt(1), nullptr);
  EXPECT_EQ(services.log,
            "\n + Added \"v\" to category \"Cat\"\n ! ERR: non homogeneus element type in "
            "category \"Cat\"");
}

// Starts each test with a main category and one template, "a", which is enough for a build that
// can be cached. Tests that need a tools root around the catalog build in a ScratchDir of their
// own and leave these files unused.
class CatalogCache : public CatalogBuild {
 protected:
  void SetUp() override {
    dir_.Write("main.ztc", CategoryFile("Main"));
    dir_.Write("a.ztt", TemplateFile("a", "1"));
  }
};

TEST_F(CatalogCache, ReloadGivesTheSameDocumentUntilTheFilesChange) {
  ASSERT_TRUE(Build({}, CachePath()));
  std::string saved = ReadFile(CachePath());
  EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog><category"))
      << saved;
  ASSERT_TRUE(Build({}, CachePath()));
  EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Cache);
  std::ostringstream reloaded;
  // The saved text begins with an XML declaration, and the reloaded document must reproduce it
  // from its own nodes. The flag keeps pugixml from adding a declaration of its own, and the raw
  // format adds no white space, so the two texts can be compared byte for byte.
  catalog_.Document()->save(reloaded, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(reloaded.str(), saved);

  dir_.Write("b.ztt", TemplateFile("b", "1"));
  // Switching the cache off stops reading as well as writing: the new template b shows up, and the
  // file on disk keeps its old content.
  catalog_.m_bUseCache = false;
  ASSERT_TRUE(Build({}, CachePath()));
  EXPECT_EQ(Values("//device", "name"), (Strings{"a", "b"}));
  EXPECT_EQ(ReadFile(CachePath()), saved) << "a disabled cache is not written";
}

// Templates copied in, changed or deleted behind the catalog's back: the
// fingerprint beside the cache notices, and the log says why it rebuilt.
TEST_F(CatalogCache, FilesChangedSinceTheBuildRebuildTheCache) {
  ScratchDir tools;
  std::string catalog = (tools / "Catalog").string();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string reason;  // the end of the log line
    Strings devices;     // after the rebuild
  } cases[] = {
      {"new template",
       [&] { tools.Write("Catalog/sub/c.ztt", TemplateFile("c", "1")); },
       catalog + "/sub is new",
       {"a", "b", "c"}},
      {"changed template",
       [&] { tools.Write("Catalog/b.ztt", TemplateFile("bee", "1")); },
       catalog + "/b.ztt changed",
       {"a", "bee"}},
      {"deleted template",
       [&] { std::filesystem::remove(catalog + "/b.ztt"); },
       catalog + "/b.ztt is gone",
       {"a"}},
      {"changed include outside the catalog folder",
       [&] { tools.Write("common.xml", "<c2/>\n"); },
       (tools / "common.xml").string() + " changed",
       {"a", "b"}},
      {"include that appeared",
       [&] { tools.Write("Catalog/optional.xml", "<o/>\n"); },
       catalog + "/optional.xml is new",
       {"a", "b"}},
      {"no fingerprint",
       [&] { std::filesystem::remove(catalog + "/ZTCatalog.fingerprint"); },
       "no fingerprint of the files it was built from",
       {"a", "b"}},
  };
  const testkit::ScopedEnv tools_root("VADAVURADIZA", tools.path().string());
  for (const Case& c : cases) {
    // Each case starts from the same files. common.xml lies outside the catalog folder, so it
    // isn't removed here and is written again with its first content, which one of the cases
    // changes.
    std::filesystem::remove_all(catalog);
    tools.Write("common.xml", "<c/>\n");
    tools.Write("Catalog/main.ztc", CategoryFile("Main"));
    tools.Write("Catalog/a.ztt", TemplateFile("a", "1"));
    // b.ztt ties two further files to the cache: an include above the catalog folder and an
    // optional one that doesn't exist yet. The absence has to be remembered too, otherwise the
    // later appearance of optional.xml would go unnoticed.
    tools.Write("Catalog/b.ztt",
                "<?xml version='1.0'?>\n<devicetemplate><deviceinfo name=\"b\" version=\"1\"/>\n"
                "<!-- #INCLUDE ..\\common.xml -->\n<!-- #INCLUDE_IFEXIST optional.xml -->\n"
                "</devicetemplate>\n");
    std::string cache = catalog + "/ZTCatalog.XML";
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    // The second build must come from the cache. Without this check a cache that is never used
    // would pass the rest of the test, because the catalog would be built afresh each time anyway.
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Cache) << c.what;
    c.change();
    services_.log.clear();
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Built) << c.what;
    EXPECT_NE(services_.log.find("\n> Cache out of date, building afresh: " + c.reason),
              std::string::npos)
        << c.what << ": " << services_.log;
    EXPECT_EQ(Values("//device", "name"), c.devices) << c.what;
    // The rebuild has to store a cache that matches the changed files, so the next build reloads
    // again instead of rebuilding for ever.
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Cache) << c.what;
  }
}

// Whatever happened to the files since the cache was saved, a reload shows
// what a build would show now.
TEST(CatalogCacheReuse, ReloadShowsWhatABuildWouldShow) {
  namespace fs = std::filesystem;
  // The catalogs below are local to each case, while this recorder gathers the log of all of them
  // for the failure message.
  RecordingServices services;
  struct Case {
    const char* what;
    // Changes the tools root `tools` (whose catalog has a cache) and returns
    // the tools root to load next.
    std::function<fs::path(const fs::path& tools, const fs::path& elsewhere)> change;
    Strings devices;
    // Marks a case that can't run without symbolic links, so that the others still run where links
    // are unavailable.
    bool makes_a_link = false;
  } cases[] = {
      {"a copy of the tools root, one template deleted in the copy",
       [](const fs::path& tools, const fs::path& elsewhere) {
         fs::path copy = elsewhere / "copy";
         // As "cp -a" does: the files keep their dates.
         fs::copy(tools, copy, fs::copy_options::recursive);
         // The copy is complete before the dates are set, because creating an entry would give its
         // folder a new date again. The copied cache and its companion files then look exactly as
         // old as the originals.
         for (const auto& entry : fs::recursive_directory_iterator(tools)) {
           // libstdc++ on Windows sets no folder's date (it opens no folder
           // for that); the files keep theirs there too.
           std::error_code error;
           fs::last_write_time(copy / entry.path().lexically_relative(tools),
                               entry.last_write_time(), error);
           if (error && !entry.is_directory()) ADD_FAILURE() << entry.path() << ": " << error;
         }
         // This happens after the dates are restored, so the deletion shows in the date of the
         // folder that held the file. The copied cache still lists legacy_drive, which a reload
         // must not show.
         fs::remove(copy / "Catalog/Drives/Inverters/legacy_drive_203.ztt");
         return copy;
       },
       {"inverter", "servo_a", "servo_b"}},
      {"a folder swapped for a link that leads outside",
       [](const fs::path& tools, const fs::path& elsewhere) {
         // The same files can still be read through the link under the same paths, but they now
         // lie outside the catalog folder. A build wouldn't follow the link, so a reload may not
         // show servo_a and servo_b either.
         fs::rename(tools / "Catalog/Drives/Servo", elsewhere / "Servo");
         fs::create_directory_symlink(elsewhere / "Servo", tools / "Catalog/Drives/Servo");
         return tools;
       },
       {"inverter", "legacy_drive"},
       true},
  };
  std::string no_links;
  for (const Case& c : cases) {
    ScratchDir tools, elsewhere;
    // The reason is kept in no_links beyond the loop, so the skip is reported at the end, after
    // the remaining cases have been checked.
    if (c.makes_a_link && !(no_links = testkit::SymlinksUnavailable(tools.path())).empty()) {
      continue;
    }
    tools.Write("Catalog/main.ztc", CategoryFile("Main"));
    tools.Write("Catalog/Drives/Inverters/inverters.ztc", CategoryFile("Inverters"));
    tools.Write("Catalog/Drives/Inverters/inverter.ztt", TemplateFile("inverter", "1"));
    tools.Write("Catalog/Drives/Inverters/legacy_drive_203.ztt",
                TemplateFile("legacy_drive", "2.03"));
    tools.Write("Catalog/Drives/Servo/servo.ztc", CategoryFile("Servo"));
    tools.Write("Catalog/Drives/Servo/servo_a.ztt", TemplateFile("servo_a", "1"));
    tools.Write("Catalog/Drives/Servo/servo_b.ztt", TemplateFile("servo_b", "1"));
    CCatalog original;
    ASSERT_TRUE(
        original.Build((tools / "Catalog").string(), (tools / "Catalog/ZTCatalog.XML").string()))
        << c.what;

    fs::path loaded = c.change(tools.path(), elsewhere.path());
    // A second catalog object shares no memory with the first, so what it shows comes from the
    // files alone.
    CCatalog reloaded;
    ASSERT_TRUE(
        reloaded.Build((loaded / "Catalog").string(), (loaded / "Catalog/ZTCatalog.XML").string()))
        << c.what;
    EXPECT_EQ(reloaded.Summary().source, CatalogSummary::Source::Built) << c.what;
    Strings names;
    for (const pugi::xpath_node& n : reloaded.Document()->select_nodes("//deviceinfo")) {
      names.push_back(n.node().attribute("name").value());
    }
    // The expected names are listed alphabetically, so the comparison doesn't depend on the order
    // of categories.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.devices) << c.what << "\n" << services.log;
  }
  if (!no_links.empty()) GTEST_SKIP() << "the symbolic link's case: " << no_links;
}

// A file stored anew while a build reads the catalog (a template by a
// converter that renames its new file into place or by an editor that
// rewrites it, an include of the tools root): the build's cache must not
// outlive the change.
TEST_F(CatalogCache, FileChangedDuringTheBuildLeavesNoCacheBehind) {
  namespace fs = std::filesystem;
  ScratchDir tools;
  const std::string catalog = (tools / "Catalog").string();
  const std::string a = catalog + "/a.ztt";
  // Each version includes common.xml from the tools root, which makes that file part of what the
  // build read. The third case changes it without touching the template.
  auto template_a = [](const std::string& version) {
    return "<?xml version='1.0'?>\n<devicetemplate><deviceinfo name=\"a\" version=\"" + version +
           "\"/>\n<!-- #INCLUDE ..\\common.xml -->\n</devicetemplate>\n";
  };
  struct Case {
    const char* what;
    std::string file;  // below the tools root
    std::string newer;
    bool by_rename;
  } cases[] = {
      {"template stored through a rename", "Catalog/a.ztt", template_a("2.0"), true},
      {"template rewritten in place", "Catalog/a.ztt", template_a("2.0"), false},
      {"include outside the catalog folder rewritten", "common.xml", "<common2/>\n", false},
  };
  const testkit::ScopedEnv tools_root("VADAVURADIZA", tools.path().string());
  for (const Case& c : cases) {
    fs::remove_all(catalog);
    tools.Write("common.xml", "<common/>\n");
    tools.Write("Catalog/main.ztc", CategoryFile("Main"));
    tools.Write("Catalog/a.ztt", template_a("1"));
    bool changed = false;
    // Runs inside the build, at the log line for a.ztt. That line appears only for a template that
    // could be loaded, so the build goes on with the old content while the disk already has the
    // new one. `changed` limits the change to one time.
    services_.on_write = [&](std::string_view text) {
      if (changed || text != "\n> Processing " + a) return;
      changed = true;
      if (c.by_rename) {
        // The new file is written beside the old one under a hidden name and then renamed over it,
        // so a.ztt is replaced by another file instead of being rewritten.
        tools.Write("Catalog/.a.ztt.new", c.newer);
        fs::rename(catalog + "/.a.ztt.new", a);
      } else {
        tools.Write(c.file, c.newer);
      }
    };
    services_.log.clear();
    const std::string cache = catalog + "/ZTCatalog.XML";
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    // The callback refers to locals of this round and must not run in the builds that follow.
    services_.on_write = nullptr;
    // Had the hook not fired, nothing would have changed during the build and the checks below
    // would say nothing about the case.
    ASSERT_TRUE(changed) << c.what << ": " << services_.log;
    EXPECT_NE(
        services_.log.find(
            "\n ! SYSTEM ERR: cache not saved: the files changed while the catalog was built (" +
            (tools / c.file).string() + " changed)"),
        std::string::npos)
        << c.what << ": " << services_.log;
    // With no cache left behind, this build reads the changed files and saves a cache. The one
    // after it can reload, since nothing changes any more.
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Built) << c.what;
    ASSERT_TRUE(catalog_.Build(catalog, cache)) << c.what;
    EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Cache) << c.what;
  }
}

TEST_F(CatalogCache, UnusableCacheIsRebuiltAndReplaced) {
  // An empty file, a document cut off in the middle, plain text, and well-formed XML with the
  // wrong root element. The last one shows that parsing alone isn't enough for a cache to be
  // accepted.
  const char* bad[] = {"", "<catalog><category", "garbage", "<other/>"};
  for (const char* content : bad) {
    dir_.Write(base::kCatalogCacheName, content);
    services_.log.clear();
    ASSERT_TRUE(Build({}, CachePath()));
    EXPECT_TRUE(services_.log.starts_with("\nWARNING: can not reload catalog from cache: "))
        << content;
    EXPECT_EQ(Values("//device", "name"), Strings{"a"});
    pugi::xml_document again;
    // The rebuild has replaced the bad file with one that loads, so the next start doesn't have to
    // rebuild.
    EXPECT_TRUE(LoadCache(CachePath(), again).ok) << content;
  }
}

TEST_F(CatalogCache, NameIsMatchedWithoutRegardToCase) {
  ASSERT_TRUE(Build({}, CachePath()));
  // After the rename the cache exists under a lower-case name, and the build still asks for it
  // under the usual one.
  std::filesystem::rename(CachePath(), dir_ / "ztcatalog.xml");
  // Where the file system ignores letter case (Windows) both names are the file.
  const bool case_blind = std::filesystem::exists(CachePath());
  ASSERT_TRUE(Build({}, CachePath()));
  EXPECT_EQ(catalog_.Summary().source, CatalogSummary::Source::Cache);
  catalog_.m_bUseCache = false;
  ASSERT_TRUE(catalog_.Build(dir_.path().string(), {}));
  pugi::xml_document document;
  // An empty document saves as an empty file, which makes it easy to see where the text went: into
  // the existing lower-case file, without a second file under the requested name.
  ASSERT_TRUE(SaveCache(document, CachePath()).ok);
  if (!case_blind) {
    EXPECT_FALSE(std::filesystem::exists(CachePath())) << "the existing file is replaced";
  }
  EXPECT_EQ(ReadFile(dir_ / "ztcatalog.xml"), "");
}

// A cache that can't be saved costs time at the next load but must not cost the catalog. Build
// returns true, the devices are there, and the same reason appears in the summary and in the log.
TEST_F(CatalogCache, CacheThatCannotBeWrittenStillBuilds) {
  std::filesystem::create_directories(dir_ / "folder.xml");
  const std::string missing = (dir_ / "missing/ZTCatalog.XML").string();
  const std::string folder = (dir_ / "folder.xml").string();
  struct Case {
    std::string cache;
    std::string reason;  // how the summary and the log say why
  } cases[] = {
      {missing, missing + ": folder " + (dir_ / "missing").string() + " does not exist"},
      {folder, folder + ": is a folder"},
  };
  for (const Case& c : cases) {
    services_.log.clear();
    EXPECT_TRUE(Build({}, c.cache)) << c.cache;
    EXPECT_EQ(Values("//device", "name"), Strings{"a"});
    EXPECT_EQ(catalog_.Summary().cache_error, c.reason);
    EXPECT_NE(services_.log.find("\n ! SYSTEM ERR: cache not saved: " + c.reason),
              std::string::npos)
        << services_.log;
  }
  // The folder that has the cache's name must still be there and not have been replaced by a file.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.xml"));
  std::filesystem::permissions(dir_.path().string(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // Root may write anywhere, and on Windows a folder's read-only attribute
  // keeps no one from making files in it.
  const bool writable = std::ofstream(dir_ / "probe").is_open();
  std::filesystem::remove(dir_ / "probe");
  if (writable) return;
  EXPECT_TRUE(Build({}, CachePath()));
  EXPECT_EQ(Values("//device", "name"), Strings{"a"});
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

}  // namespace
}  // namespace devicecatalog
