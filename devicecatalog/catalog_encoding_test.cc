// Templates and category files in the encodings Windows tools write, and
// file names that are no UTF-8: the catalog reads what the files mean and
// its document and cache stay well-formed UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tools_root.h"
#include "devicecatalog/catalog.h"
#include "devicecatalog/recording_services.h"
#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/well_formed.h"

namespace devicecatalog {
namespace {

using testkit::ScratchDir;

class CatalogEncoding : public ::testing::Test {
 protected:
  std::vector<std::string> Values(const char* xpath, const char* attribute) const {
    std::vector<std::string> values;
    for (const pugi::xpath_node& n : catalog_.Document()->select_nodes(xpath)) {
      values.push_back(n.node().attribute(attribute).value());
    }
    return values;
  }
  std::string CachePath() const { return (dir_ / base::kCatalogCacheName).string(); }

  ScratchDir dir_;
  testing::RecordingServices services_;
  CCatalog catalog_;
};

// One template in each encoding gives one catalog entry with the same texts;
// "Größe" is ISO-8859-1, "€" and "„" exist in windows-1252 only.
TEST_F(CatalogEncoding, EveryEncodingGivesTheSameEntry) {
  const std::string wide = "Größe € „";
  struct Case {
    const char* name;
    std::string bytes;
    std::string caption;
  } cases[] = {
      {"utf-8",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- #DEFINE _N_ Größe -->\n"
       "<devicetemplate><deviceinfo name=\"_N_\" caption=\"Größe € „\" version=\"1\"/>"
       "</devicetemplate>\n",
       wide},
      {"iso-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- #DEFINE _N_ Gr\xF6\xDF"
       "e -->\n"
       "<devicetemplate><deviceinfo name=\"_N_\" caption=\"Gr\xF6\xDF"
       "e\" version=\"2\"/>"
       "</devicetemplate>\n",
       "Größe"},
      {"windows-1252",
       "<?xml version='1.0' encoding='windows-1252'?>\n<!-- #DEFINE _N_ Gr\xF6\xDF"
       "e -->\n"
       "<devicetemplate><deviceinfo name=\"_N_\" caption=\"Gr\xF6\xDF"
       "e \x80 \x84\" "
       "version=\"3\"/></devicetemplate>\n",
       wide},
      {"utf-16",
       testkit::Utf16Bytes(
           u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<devicetemplate><deviceinfo "
           u"name=\"Größe\" caption=\"Größe € „\" version=\"4\"/></devicetemplate>\n"),
       wide},
  };
  dir_.Write("main.ztc",
             "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
             "<devicecategory name=\"Ma\xDF\" caption=\"\x80\"/>\n");
  for (const Case& c : cases) dir_.Write(std::string(c.name) + ".ztt", c.bytes);
  ASSERT_TRUE(catalog_.Build(dir_.path().string(), CachePath())) << services_.log;

  EXPECT_EQ(Values("//category", "name"), std::vector<std::string>{"Maß"});
  EXPECT_EQ(Values("//category", "caption"), std::vector<std::string>{"€"});
  EXPECT_EQ(Values("//device", "name"), std::vector<std::string>{"Größe"});
  std::vector<std::string> captions = Values("//deviceinfo", "caption");
  std::vector<std::string> versions = Values("//deviceinfo", "version");
  ASSERT_EQ(captions.size(), std::size(cases)) << services_.log;
  for (size_t i = 0; i < captions.size(); ++i) {
    const Case& c = cases[std::stoi(versions[i]) - 1];
    EXPECT_EQ(captions[i], c.caption) << c.name;
  }
  EXPECT_EQ(testkit::XmlProblems(CachePath()), "");
}

TEST_F(CatalogEncoding, UnknownEncodingFailsThatTemplateOnly) {
  dir_.Write("main.ztc", "<devicecategory name=\"Main\"/>\n");
  dir_.Write("good.ztt",
             "<devicetemplate><deviceinfo name=\"good\" version=\"1\"/></devicetemplate>");
  dir_.Write("ebcdic.ztt",
             "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>\n"
             "<devicetemplate><deviceinfo name=\"bad\" version=\"1\"/></devicetemplate>");
  ASSERT_TRUE(catalog_.Build(dir_.path().string(), CachePath()));
  EXPECT_EQ(Values("//device", "name"), std::vector<std::string>{"good"});
  EXPECT_NE(services_.log.find("ERR: failed to load " + dir_.path().string() + "/ebcdic.ztt"),
            std::string::npos)
      << services_.log;
}

// A template whose file name (or folder name) is no UTF-8, or holds a control
// character, is listed; its path is carried with U+FFFD in place of what XML
// cannot hold, and the cache stays well-formed.
TEST_F(CatalogEncoding, NamesThatAreNoUtf8KeepTheCacheWellFormed) {
  dir_.Write("main.ztc", "<devicecategory name=\"Main\"/>\n");
  dir_.Write("t\xFF.ztt",
             "<devicetemplate><deviceinfo name=\"a\" version=\"1\"/></devicetemplate>");
  dir_.Write("d\x01/b.ztt",
             "<devicetemplate><deviceinfo name=\"b\" version=\"1\"/></devicetemplate>");
  ASSERT_TRUE(catalog_.Build(dir_.path().string(), CachePath())) << services_.log;
  EXPECT_EQ(Values("//device", "name"), (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> paths = Values("//deviceinfo", "template");
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"d\uFFFD/b.ztt", "t\uFFFD.ztt"}));
  EXPECT_EQ(testkit::XmlProblems(CachePath()), "");
}

}  // namespace
}  // namespace devicecatalog
