#include "par2zte/configuration_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pardb/par_database.h"
#include "testing/files.h"
#include "testing/par_files.h"
#include "testing/scripted_prompts.h"
#include "testing/system.h"
#include "testing/tools_root_fixture.h"

using pardb::ParDatabase;

namespace par2zte {
namespace {

using testkit::kThreeParameters;
using testkit::ReadFile;

// The attribute on recipes, the comment node and the childless recipe each have to reappear in the
// output, so this template checks that the recipes are copied as a whole and not just by name and
// value.
constexpr char kTemplateWithRecipes[] = R"(<?xml version="1.0"?>
<devicetemplate>
  <deviceinfo name="demo"/>
  <deviceconfig>
    <parameters><par ipa="1"/></parameters>
    <recipes kind="factory">
      <recipe name="Start"><value ipa="1">100</value><!-- kept --></recipe>
      <recipe name="Stop"/>
    </recipes>
  </deviceconfig>
</devicetemplate>
)";

// Holds what one conversion needs; a test sets output_ or scripts prompt_ before Run and reads
// out_ and the output file after it.
class WriteConfigurationTest : public testkit::ToolsRootTest {
 protected:
  void SetUp() override {
    // The base goes first, because root_ and Write come from it.
    ToolsRootTest::SetUp();
    template_ = Write("Catalog/Drives/demo.ztt", kTemplateWithRecipes);
    output_ = (root_ / "out" / "demo.orx").string();
    // A missing output folder is an error for the writer, not something it creates, so the folder
    // has to be there before Run.
    std::filesystem::create_directories(root_ / "out");
  }

  // With tools_root_set false the lookup sees an empty root while the files still lie under root_.
  // That separates a missing setting from missing files.
  int Run(const std::string& sections, const std::string& template_argument,
          bool tools_root_set = true) {
    ParDatabase db;
    testkit::LoadParFile(Write("drive.par", sections), &db);
    LookupContext context{tools_root_set ? root_.string() : "", out_, prompt_, "drive.par"};
    return WriteConfiguration(db, output_, template_argument, context);
  }

  std::string template_, output_;
  std::ostringstream out_;
  testkit::ScriptedPrompts prompt_;
};

TEST_F(WriteConfigurationTest, WritesTheDocumentInItsOrder) {
  const std::string options =
      "[OPT]\n"
      "other x \"\" \"\" \"\" \"\"\n"
      "commconf tcp:10.0.0.5 \"\" \"\" \"\" \"\"\n"
      "COMMCONF serial:COM2 \"\" \"\" \"\" \"\"\n";
  ASSERT_EQ(Run(std::string("[VER]\nA 1 2\n") + kThreeParameters + options, template_), 0)
      << out_.str();
  // The reference is written with the system's separator.
  EXPECT_EQ(ReadFile(output_), R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <template>)" + (std::filesystem::path("Drives") / "demo.ztt").string() +
                                   R"(</template>
  <variables>
    <parval ipa="1">1500</parval>
    <parval ipa="7">a &lt; b &amp; c</parval>
    <parval ipa="300">12.5</parval>
  </variables>
  <recipes kind="factory">
    <recipe name="Start">
      <value ipa="1">100</value>
      <!-- kept -->
    </recipe>
    <recipe name="Stop" />
  </recipes>
  <targets>
    <target connection="tcp:10.0.0.5" />
  </targets>
  <uservar />
</configuration>
)");
  EXPECT_EQ(out_.str(), "");
}

TEST_F(WriteConfigurationTest, TemplateWithoutRecipesAndFileWithoutParametersOrOptions) {
  const std::string bare = Write("Catalog/bare.ztt",
                                 "<devicetemplate><deviceconfig/>"
                                 "</devicetemplate>");
  ASSERT_EQ(Run("[VER]\nA 1 2\n", bare), 0) << out_.str();
  // Sections without content are still written, as empty elements. The template lies directly in
  // the catalog folder, so its reference is the bare file name.
  EXPECT_EQ(ReadFile(output_), R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <template>bare.ztt</template>
  <variables />
  <recipes />
  <targets />
  <uservar />
</configuration>
)");
}

// Without a tools root the catalog folder is "/Catalog/", which need not
// exist; a template given by path is still found and read.
TEST_F(WriteConfigurationTest, TemplatePathWorksWithoutToolsRoot) {
  ASSERT_EQ(Run("[VER]\nA 1 2\n", template_, false), 0) << out_.str();
  // A template on another drive than the catalog (Windows: "C:\\..." and
  // "\\Catalog") has no path relative to it and keeps its whole path, with
  // the system's separator.
  std::filesystem::path reference = std::filesystem::path(template_).lexically_relative("/Catalog");
  if (reference.empty()) reference = std::filesystem::path(template_).make_preferred();
  EXPECT_NE(ReadFile(output_).find("<template>" + reference.string() + "</template>"),
            std::string::npos)
      << ReadFile(output_);
  EXPECT_NE(ReadFile(output_).find("<recipes kind=\"factory\">"), std::string::npos);
}

TEST_F(WriteConfigurationTest, ValueTextsOfALatinFileBecomeUtf8) {
  // The single byte B0 is the degree sign and becomes the two bytes C2 B0. The literal is split
  // before "C" because a hex escape would otherwise take that letter as another digit.
  ASSERT_EQ(Run("[VER]\nA 1 2\n[PAR]\n1 0 T 1 \"25 \xB0"
                "C\" 2 1 0 \"\" \"\"\n",
                template_),
            0);
  EXPECT_NE(ReadFile(output_).find("<parval ipa=\"1\">25 \xC2\xB0"
                                   "C</parval>"),
            std::string::npos);
}

// A run that fails after the writability check must leave the user's
// previous configuration exactly as it was, and create none where there was
// none.
TEST_F(WriteConfigurationTest, FailedRunKeepsTheExistingOutput) {
  const std::string not_xml = Write("Catalog/broken.ztt", "this is no XML");
  const std::string broken = (root_ / "Catalog" / "broken.ztt").string();
  const struct {
    const char* name;
    std::string argument;
    std::optional<base::Answer> answer;
    std::string said;
  } cases[] = {
      {"cancelled", "none.ztt", base::Answer::kCancel,
       "Conversion aborted.\n\npar2zte: drive.par (version A 1.2): template none.ztt: no such "
       "file\n\n"},
      // Declining leaves no template: said as such, not as the catalog
      // folder being "a directory".
      {"declined", "none.ztt", base::Answer::kNo,
       "Warning: Ztt file selection aborted.\n\n\nERROR: Can not load ZTT file " +
           (root_ / "Catalog" / "").string() + "\n\npar2zte: no template was chosen\n\n"},
      {"template not XML", not_xml, std::nullopt,
       "\nERROR: Can not load ZTT file " + broken + "\n\npar2zte: " + broken +
           ":1:15: No document element found\n\n"},
  };
  const std::string previous = "<configuration>previous, hand-edited</configuration>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool existed : {true, false}) {
      std::filesystem::remove(output_);
      if (existed) Write("out/demo.orx", previous);
      out_.str("");
      prompt_ = testkit::ScriptedPrompts();
      if (c.answer) prompt_.AddAnswer(*c.answer);
      EXPECT_EQ(Run(std::string("[VER]\nA 1 2\n") + kThreeParameters, c.argument), -2);
      EXPECT_EQ(out_.str(), c.said);
      if (existed) {
        EXPECT_EQ(ReadFile(output_), previous);
      } else {
        EXPECT_FALSE(std::filesystem::exists(output_));
      }
    }
  }
  // No temporary file is left behind in the output folder either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "out"), {}), 0);
}

TEST_F(WriteConfigurationTest, UnwritableOutputStopsBeforeTheLookup) {
  Write("out/file", "");
  std::filesystem::create_directories(root_ / "out/folder.orx");
  const std::string missing = (root_ / "missing").string();
  const std::string file = (root_ / "out" / "file").string();
  const std::string folder = (root_ / "out" / "folder.orx").string();
  const struct {
    std::string output;
    std::string reason;
  } cases[] = {
      {missing + "/demo.orx", missing + "/demo.orx: folder " + missing + " does not exist"},
      {file + "/demo.orx", file + "/demo.orx: " + file + " is not a folder"},
      {folder, folder + ": is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    output_ = c.output;
    out_.str("");
    EXPECT_EQ(Run("[VER]\nA 1 2\n", "none.ztt"), -2);
    EXPECT_EQ(out_.str(), "\nError: Output file not writable.\n\npar2zte: " + c.reason + "\n\n");
  }
  EXPECT_TRUE(prompt_.asked().empty());
}

TEST_F(WriteConfigurationTest, ReadOnlyOutputIsRefusedAndKept) {
  if (testkit::RunsPrivileged()) GTEST_SKIP() << "root may write any file";
  Write("out/demo.orx", "old");
  std::filesystem::permissions(output_, std::filesystem::perms::owner_read);
  EXPECT_EQ(Run("[VER]\nA 1 2\n", template_), -2);
  EXPECT_EQ(out_.str().rfind("\nError: Output file not writable.\n\n", 0), 0u) << out_.str();
  EXPECT_EQ(ReadFile(output_), "old");
}

}  // namespace
}  // namespace par2zte
