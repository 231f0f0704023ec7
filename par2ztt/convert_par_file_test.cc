#include "par2ztt/convert_par_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>

#include "devicecatalog/preprocessor.h"
#include "outside/text_db.h"
#include "par2ztt/arguments.h"
#include "testing/files.h"
#include "testing/run_in_child.h"
#include "testing/scratch_dir.h"
#include "testing/well_formed.h"

namespace par2ztt {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::ScratchDir;

// The VER line gives the name DEMO and the version 4.12, which the configuration's "demo" entry
// and the auxiliary file DEMO_4.12.xml have to match.
constexpr const char* kPar = "[VER]\nDEMO 4 12\n[PAR]\n1 0 Speed 2 0 2 1 0 rpm Speed\n";

// A tools root with a catalog, a conversion configuration and stand-ins for
// the programs par2ztt starts; each stand-in records its arguments.
class ConvertParFileTest : public ::testing::Test {
 protected:
  ConvertParFileTest()
      : root(dir.path().string() + "/tools"),
        catalog(root + "/Catalog/"),
        par(dir.Write("in/drive.par", kPar)),
        config(dir.Write("tools/Catalog/convert.xml", R"(<root>
  <drives>
    <drive deviceName="demo" deviceVer="4.12">
      <auxdir>AuxFiles</auxdir><outputdir>Drives\Servo</outputdir><createEDS>Tools/make-eds</createEDS>
    </drive>
  </drives>
  <defauxdir>AuxFiles</defauxdir><defoutputdir>Drives</defoutputdir>
</root>)")) {
    // The configured output folder has to exist beforehand: a conversion does not create it but
    // ends with "output not saved".
    fs::create_directories(catalog + "Drives/Servo");
    fs::create_directories(dir.path() / "out");
    dir.Write("tools/Catalog/ZTCatalog.XML", "<catalog/>");
    dir.Write("tools/Catalog/AuxFiles/DEMO_4.12.xml",
              "<devicetemplate><networkconfig protocol=\"tcp\"/></devicetemplate>");
    eds_tool = dir.WriteStandIn("tools/Catalog/Tools/make-eds", 0, "printf eds > \"$2\"");
    zt_net = dir.WriteStandIn("tools/ZT_Net/ZT_Net", 0);
    par2zte = dir.WriteStandIn("tools/ConversionTools/par2zte", 0);
  }

  // Uses a new stream for each call, so output holds the latest run alone and a test can call Run
  // in a loop.
  int Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    const int exit_code = ConvertParFile(args, root, out);
    output = out.str();
    return exit_code;
  }

  // Contains the banner, so it fits only runs that got past loading and post-load processing;
  // earlier failures are compared with Banner() directly.
  static std::string Started() { return Banner() + "\n\npar2ztt - Conversion started\n"; }
  static std::string Saved(const std::string& folder, const std::string& file) {
    return "Output dir is " + folder + "\nZTT saved as  " + file + "\n";
  }
  static constexpr const char* kCompleted = "\npar2ztt - Conversion completed.\n\n";

  bool CacheExists() const { return fs::exists(catalog + "ZTCatalog.XML"); }
  // The argument must begin with "/", since it is appended to the scratch folder's path as plain
  // text.
  std::string Out(const std::string& relative) const { return dir.path().string() + relative; }

  // Members are initialised in the order of their declaration: root is built from dir, catalog
  // from root, and par and config are written into dir. Declaring dir after any of them would use
  // it before it is constructed.
  ScratchDir dir;
  std::string root, catalog, par, config;
  std::string eds_tool, zt_net, par2zte;
  std::string output;
};

TEST_F(ConvertParFileTest, CommandLineErrors) {
  // The extension check is case-sensitive, so this file is refused although its content is valid.
  dir.Write("in/upper.PAR", kPar);
  dir.Write("in/broken.par", "[VER]\nDEMO 4\n[NOPE]\n");
  // Text where the first bytes are checked, past the size bound in all (sparse).
  const std::uintmax_t huge = outside::kMaxTextDbFileBytes + 1;
  // Growing the file by resizing adds zero bytes without writing them out. The result is one byte
  // over the bound: 268435456 + 1 = 268435457.
  fs::resize_file(dir.Write("in/huge.par", kPar + std::string(8192, '\n')), huge);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output;
  };
  // The three load failures share "Open error 1" and exit code 2; the message line after it tells
  // them apart.
  const Case cases[] = {
      {{}, 1, "Not enough parameters.\n\n" + std::string(kUsageLine) + "\n\n"},
      {{par}, 1, "Not enough parameters.\n\n" + std::string(kUsageLine) + "\n\n"},
      {{Out("/in/upper.PAR"), Out("/out")}, 1, "Argument 1 must be a par file\n\n"},
      {{Out("/in/missing.par"), Out("/out")},
       2,
       "Open error 1\n\npar2ztt: " + Out("/in/missing.par") +
           ": cannot open: No such file or directory\n"},
      {{Out("/in/broken.par"), Out("/out")},
       2,
       "Open error 1\n\npar2ztt: " + Out("/in/broken.par") + ":2: VER: 2 fields, at least 3\n"},
      {{Out("/in/huge.par"), Out("/out")},
       2,
       "Open error 1\n\npar2ztt: " + Out("/in/huge.par") + ": too large: " + std::to_string(huge) +
           " bytes, at most 268435456\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.exit_code);
    EXPECT_EQ(output, Banner() + "\n" + c.output);
  }
  EXPECT_TRUE(CacheExists());
}

TEST_F(ConvertParFileTest, HelpPrintsTheUsageAndSucceeds) {
  // The last command line would be a complete conversion, so it shows that help wins over the
  // other arguments and that no template is stored.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {par, Out("/out"), "--help"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_TRUE(output.starts_with(Banner() + "\n" + kUsageLine + "\n\n")) << output;
    EXPECT_NE(output.find("VADAVURADIZA names the tools root"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(Out("/out/drive.ztt")));
  EXPECT_TRUE(CacheExists());
}

// Without a tools root the catalog folder is "/Catalog/" as ever, but a run
// that uses it says so, instead of quietly looking at the top of the disk.
TEST_F(ConvertParFileTest, UnsetToolsRootIsNamedWhenTheRunNeedsIt) {
  const std::string unset =
      "par2ztt: the tools root is not known: set the environment variable VADAVURADIZA to the "
      "folder the tools are installed in (the one holding Catalog/); the catalog folder is "
      "taken as /Catalog/\n";
  struct Case {
    std::vector<std::string> args;
    std::string after_start;  // before "Output dir is"
    std::string after_saved;
  };
  // Storing into a folder needs nothing from the tools root, so the first case prints no warning.
  // The cache switch is given in both cases because deleting the cache would use the catalog
  // folder. A par2zte that cannot be started leaves the exit code at 0, as the template is already
  // stored.
  const Case cases[] = {
      {{par, Out("/out"), "/nodeletecache"}, "", ""},
      {{par, Out("/out"), Out("/zte"), "/nodeletecache"},
       unset,
       "\nExecuting par2zte to create " + Out("/zte/drive.orx") +
           "\npar2ztt: /ConversionTools/par2zte: cannot start: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    // Called directly because Run would pass the fixture's tools root instead of an empty one.
    EXPECT_EQ(ConvertParFile(c.args, "", out), 0);
    EXPECT_EQ(out.str(), Started() + c.after_start + Saved(Out("/out/"), Out("/out/drive.ztt")) +
                             c.after_saved + kCompleted);
  }
}

// Tests run as root, who may delete anything; an unprivileged child plays
// the user whose catalog folder is read-only. The template is written, the
// cache stays, and the user learns which file stayed and why.
TEST_F(ConvertParFileTest, CacheThatCannotBeDeletedIsReported) {
  // The child needs write access here to store the template. The catalog folder is left as it is,
  // and deleting a file requires write permission on the folder that holds it.
  fs::permissions(dir.path() / "out", fs::perms::all);
  // What Run stores in output stays in the child process, so the exit code and the text come back
  // joined in the returned string.
  const std::string said = testkit::RunInChild({.unprivileged = true}, [&] {
    return std::to_string(Run({par, Out("/out")})) + "\n" + output;
  });
  EXPECT_EQ(said, "0\n" + Started() + Saved(Out("/out/"), Out("/out/drive.ztt")) +
                      "par2ztt: catalog cache not deleted: " + catalog +
                      "ZTCatalog.XML: Permission denied\n" + kCompleted);
  EXPECT_TRUE(CacheExists());
}

TEST_F(ConvertParFileTest, FolderDestinationStoresAndDeletesTheCache) {
  EXPECT_EQ(Run({par, Out("/out")}), 0);
  EXPECT_EQ(output, Started() + Saved(Out("/out/"), Out("/out/drive.ztt")) + kCompleted);
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(Out("/out/drive.ztt").c_str()));
  // Built from the parameter file's base name "drive" and the version "4.12", whose dot becomes
  // "p".
  EXPECT_STREQ(doc.document_element().child("deviceinfo").attribute("deviceid").value(),
               "CustomApp_drive_4p12");
  EXPECT_FALSE(CacheExists());
  // The EDS tool comes from a configuration and par2zte needs a zte folder argument; this command
  // line has neither.
  EXPECT_FALSE(fs::exists(eds_tool + ".args"));
  EXPECT_FALSE(fs::exists(par2zte + ".args"));
}

TEST_F(ConvertParFileTest, TemplateFileDestinationAndCacheSwitch) {
  // Both the extension and the switch are recognised in upper case, while the file keeps the name
  // exactly as it was typed.
  EXPECT_EQ(Run({par, Out("/out/dev.ZTT"), "/NODELETECACHE"}), 0);
  EXPECT_EQ(output, Started() + Saved(Out("/out/"), Out("/out/dev.ZTT")) + kCompleted);
  EXPECT_TRUE(fs::exists(Out("/out/dev.ZTT")));
  EXPECT_TRUE(CacheExists());
}

TEST_F(ConvertParFileTest, ZteFolderRunsPar2zteWithTheStoredTemplate) {
  EXPECT_EQ(Run({par, Out("/out"), Out("/zte"), "/nodeletecache"}), 0);
  EXPECT_EQ(output, Started() + Saved(Out("/out/"), Out("/out/drive.ztt")) +
                        "\nExecuting par2zte to create " + Out("/zte/drive.orx") + "\n" +
                        kCompleted);
  // The order is part of the contract with par2zte: stored template, parameter file, then the file
  // to create, recorded one to a line.
  EXPECT_EQ(ReadFile(par2zte + ".args"),
            Out("/out/drive.ztt") + "\n" + par + "\n" + Out("/zte/drive.orx") + "\n");
  EXPECT_TRUE(CacheExists());
}

// A parameter file whose name is no UTF-8 and holds a control character:
// the template is stored under that name, and what the name puts into it
// (caption, description) is carried with U+FFFD, so the template stays
// well-formed and loads in the catalog.
TEST_F(ConvertParFileTest, ParameterFileNameThatIsNoUtf8KeepsTheTemplateWellFormed) {
  // Each hexadecimal escape ends where it should because "v" and "." are not hexadecimal digits; a
  // following letter from a to f would be swallowed into it.
  const std::string odd_par = dir.Write("in/dr\x01ve\xFF.par", kPar);
  EXPECT_EQ(Run({odd_par, Out("/out")}), 0) << output;
  const std::string ztt = Out("/out/dr\x01ve\xFF.ztt");
  // Byte 0x01 is valid UTF-8 but not allowed in XML 1.0, and 0xFF never occurs in UTF-8, so each
  // is replaced for a different reason.
  EXPECT_EQ(testkit::XmlProblems(ztt), "");
  pugi::xml_document document;
  ASSERT_TRUE(devicecatalog::LoadPreprocessed(ztt, document).ok);
  EXPECT_STREQ(document.document_element().child("deviceinfo").attribute("caption").value(),
               "dr\uFFFDve\uFFFD");
}

// Command-line paths are native: on POSIX a backslash belongs to the name, so
// the template is named after the whole name and par2zte gets paths that exist.
TEST_F(ConvertParFileTest, BackslashInACommandLinePathIsPartOfTheName) {
  const std::string odd_par = dir.Write("in/my\\drive.par", kPar);
  // This makes one folder beside "out", not a folder inside it.
  fs::create_directories(dir.path() / "out\\sub");
  struct Case {
    std::vector<std::string> args;
    std::string folder, template_file, orx;
  };
  // The backslash moves through the parameter file, the output folder, the template file and the
  // zte folder. The last case also shows that the .orx file is named after the parameter file,
  // "drive", even when the template has another name.
  const Case cases[] = {
      {{odd_par, Out("/out"), Out("/zte")},
       Out("/out/"),
       Out("/out/my\\drive.ztt"),
       Out("/zte/my\\drive.orx")},
      {{odd_par, Out("/out\\sub"), Out("/zte")},
       Out("/out\\sub/"),
       Out("/out\\sub/my\\drive.ztt"),
       Out("/zte/my\\drive.orx")},
      {{par, Out("/out/a\\b.ztt"), Out("/zte\\x")},
       Out("/out/"),
       Out("/out/a\\b.ztt"),
       Out("/zte\\x/drive.orx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // A record left by the previous case would otherwise pass for this one's.
    fs::remove(par2zte + ".args");
    EXPECT_EQ(Run(c.args), 0);
    EXPECT_EQ(output, Started() + Saved(c.folder, c.template_file) +
                          "\nExecuting par2zte to create " + c.orx + "\n" + kCompleted);
    EXPECT_TRUE(fs::is_regular_file(c.template_file));
    EXPECT_EQ(ReadFile(par2zte + ".args"),
              c.template_file + "\n" + c.args[0] + "\n" + c.orx + "\n");
  }
}

TEST_F(ConvertParFileTest, ConfigurationPlacesMergesAndRunsTheFollowUpTools) {
  EXPECT_EQ(Run({par, config, Out("/zte")}), 0);
  const std::string folder = catalog + "Drives/Servo/";
  const std::string ztt = folder + "drive.ztt";
  const std::string eds = folder + "drive.eds";
  // The order of the lines is the order of the steps: the template is saved before the EDS tool
  // runs, ZT_Net imports the EDS file into it, and par2zte comes last.
  EXPECT_EQ(output, Started() + "Using XML config file " + config + "\n" + Saved(folder, ztt) +
                        "\nCreating EDS file " + eds + "\n" +
                        "\nExecuting ZT_Net to import EDS file ...\n" +
                        "\nExecuting par2zte to create " + Out("/zte/drive.orx") + "\n" +
                        kCompleted);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(ztt.c_str()));
  // The protocol attribute is written only in DEMO_4.12.xml, so finding it here proves that the
  // auxiliary file was merged.
  EXPECT_STREQ(doc.document_element().child("networkconfig").attribute("protocol").value(), "tcp");
  EXPECT_EQ(ReadFile(eds_tool + ".args"), par + "\n" + eds + "\n");
  // The three fields travel in a single argument, joined by "|". The name is the parameter file's
  // DEMO, not the "demo" spelled in the configuration.
  EXPECT_EQ(ReadFile(zt_net + ".args"), "/importeds:" + eds + "|" + ztt + "|DEMO\n");
  EXPECT_EQ(ReadFile(par2zte + ".args"), ztt + "\n" + par + "\n" + Out("/zte/drive.orx") + "\n");
  EXPECT_FALSE(CacheExists());
}

TEST_F(ConvertParFileTest, NetworkToolOnlyAfterASuccessfulEdsTool) {
  struct Case {
    int exit_code;
    std::string extra;
    bool zt_net_runs;
  };
  const Case cases[] = {
      {0, "printf eds > \"$2\"", true},
      {1, "printf eds > \"$2\"", false},
      {0, "", false},                                 // returned 0 but left no EDS file
      {0, "printf eds > \"$2\"; kill -9 $$", false},  // ended by a signal
  };
  for (const Case& c : cases) {
    fs::remove(zt_net + ".args");
    // Without this, the case whose tool writes nothing would find the EDS file of an earlier case
    // and ZT_Net would start.
    fs::remove(catalog + "Drives/Servo/drive.eds");
    dir.WriteStandIn("tools/Catalog/Tools/make-eds", c.exit_code, c.extra);
    // The exit code is 0 in every case, since a failing follow-up tool does not undo a stored
    // template.
    EXPECT_EQ(Run({par, config}), 0);
    EXPECT_EQ(fs::exists(zt_net + ".args"), c.zt_net_runs) << c.exit_code << " " << c.extra;
  }
}

TEST_F(ConvertParFileTest, AuxiliaryFileNamesAndMissingAuxiliaryFile) {
  // Replaces the fixture's configuration at the same path. With no drive entries the defaults
  // apply, so the template goes to Drives and no EDS tool runs.
  dir.Write("tools/Catalog/convert.xml",
            "<root><defauxdir>AuxFiles</defauxdir><defoutputdir>Drives</defoutputdir></root>");
  const std::string aux = catalog + "AuxFiles/";
  const std::string not_found = "\nAuxiliar file not found.\npar2ztt: " + aux;
  const std::string no_file = ": cannot open: No such file or directory\n";
  struct Case {
    std::string file, content;
    std::string message;  // empty: merged
  };
  // The name with the version is tried first and the plain name second. A file that exists but
  // cannot be parsed counts as a failed try too, and both reasons are printed. "this is not XML"
  // has 15 characters, so position 1:16 is just past its end.
  const Case cases[] = {
      {"DEMO_4.12.xml", "<devicetemplate><networkconfig a=\"1\"/></devicetemplate>", ""},
      {"DEMO.xml", "<devicetemplate><networkconfig a=\"1\"/></devicetemplate>", ""},
      {"DEMO_4.12.xml", "this is not XML",
       not_found + "DEMO_4.12.xml:1:16: No document element found\npar2ztt: " + aux + "DEMO.xml" +
           no_file},
      {"other.xml", "<devicetemplate><networkconfig a=\"1\"/></devicetemplate>",
       not_found + "DEMO_4.12.xml" + no_file + "par2ztt: " + aux + "DEMO.xml" + no_file},
  };
  for (const Case& c : cases) {
    // Empties the folder so that each case offers exactly one candidate.
    fs::remove_all(aux);
    dir.Write("tools/Catalog/AuxFiles/" + c.file, c.content);
    EXPECT_EQ(Run({par, config}), 0);
    EXPECT_EQ(output, Started() + "Using XML config file " + config + "\n" + c.message +
                          Saved(catalog + "Drives/", catalog + "Drives/drive.ztt") + kCompleted)
        << c.file;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((catalog + "Drives/drive.ztt").c_str()));
    // The double negation turns pugixml's attribute handle into a bool. The attribute must be
    // present exactly when no message was expected.
    EXPECT_EQ(!!doc.document_element().child("networkconfig").attribute("a"), c.message.empty());
  }
}

// However deep the menu tree, the leading comments stand on lines of their
// own (the catalog reads them as directives only there) and the template
// loads in the catalog.
TEST_F(ConvertParFileTest, DeepMenuTreeStillGivesALoadableTemplate) {
  for (const int menus : {10, 253, 254, 300}) {
    SCOPED_TRACE(menus);
    std::string par = "[VER]\nA 1 0\n[MENU]\n0 Root 0 0\n";
    // Each menu names the one before it as its parent, giving a single chain. With 10 menus the
    // ids run from 0 for Root to 9, and the parameter line carries 9, the deepest one.
    for (int id = 1; id < menus; ++id) {
      par += std::to_string(id) + " M" + std::to_string(id) + " 1 " + std::to_string(id - 1) + "\n";
    }
    par += "[PAR]\n1 " + std::to_string(menus - 1) + " Speed 2 0 2 1 0 rpm Speed\n";
    const std::string deep = dir.Write("in/deep.par", par);
    ASSERT_EQ(Run({deep, Out("/out")}), 0) << output;
    const std::string ztt = ReadFile(Out("/out/deep.ztt"));
    EXPECT_TRUE(
        ztt.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!-- #DEFINE _PREFIX_ CustomApp_deep_1p0 -->\n"
                        "<devicetemplate>\n"))
        << ztt.substr(0, 200);
    pugi::xml_document doc;
    const devicecatalog::LoadResult loaded =
        devicecatalog::LoadPreprocessed(Out("/out/deep.ztt"), doc);
    ASSERT_TRUE(loaded) << loaded.Message();
    int depth = 0;
    // Descends one "menu" child at a time until there is none. As ids were given from the top
    // down, each must equal its depth, and the final count must equal the number of menus.
    for (pugi::xml_node menu = doc.document_element().child("deviceconfig").child("menus");
         (menu = menu.child("menu")); ++depth) {
      ASSERT_EQ(menu.attribute("id").as_int(), depth);
    }
    EXPECT_EQ(depth, menus);
  }
}

TEST_F(ConvertParFileTest, FailuresStoreNothingAndKeepTheCache) {
  // An earlier template under the name a folder destination would use; it has to survive every
  // failure below.
  const std::string old = dir.Write("out/drive.ztt", "previous");
  const std::string bad_config = dir.Write("bad.xml", "<root>\n<drives>\n");
  const std::string wrong_root = dir.Write("wrong.xml", "<config/>");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string tail;
  };
  // The first case prints WriteTemplate's result -2 but exits with 3. Only a configuration that
  // cannot be loaded makes the program itself return -2.
  const Case cases[] = {
      {{par, Out("/out/cfg.txt"), Out("/zte")},
       3,
       "\nInvalid destination specified\npar2ztt: destination '" + Out("/out/cfg.txt") +
           "' does not exist and does not end in .ztt or .xml\nconversion error.-2\n\n"},
      {{par, bad_config, Out("/zte")},
       -2,
       "Using XML config file " + bad_config +
           "\nFatal Error: can not load XML config file !\npar2ztt: " + bad_config +
           ":2:9: Start-end tags mismatch\n"},
      {{par, wrong_root},
       -2,
       "Using XML config file " + wrong_root +
           "\nFatal Error: can not load XML config file !\npar2ztt: " + wrong_root +
           ": document element is <config>, expected <root>\n"},
      {{par, Out("/in/missing/dev.ztt"), Out("/zte")},
       3,
       "Output dir is " + Out("/in/missing/") + "\npar2ztt: " + Out("/in/missing/dev.ztt") +
           ": folder " + Out("/in/missing") + " does not exist\noutput not saved.\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.exit_code);
    EXPECT_EQ(output, Started() + c.tail);
    EXPECT_TRUE(CacheExists());
    EXPECT_FALSE(fs::exists(par2zte + ".args"));
    EXPECT_FALSE(fs::exists(eds_tool + ".args"));
  }
  EXPECT_EQ(ReadFile(old), "previous");
  // The old template is the single entry, so no failed run left a partial or temporary file next
  // to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), fs::directory_iterator()), 1);
}

TEST_F(ConvertParFileTest, VanishedOrBlockedOutputFolderIsNotSaved) {
  // The configured output folder is gone.
  fs::remove_all(catalog + "Drives");
  // The folder is not created again on the user's behalf, and since nothing was stored, the EDS
  // tool is not started and the cache stays.
  EXPECT_EQ(Run({par, config}), 3);
  EXPECT_NE(output.find("Servo does not exist\noutput not saved.\n\n"), std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(eds_tool + ".args"));
  EXPECT_TRUE(CacheExists());

  // The template's name is taken by a folder: nothing is replaced and no
  // temporary file is left behind.
  fs::create_directories(dir.path() / "out" / "drive.ztt" / "keep");
  // The entry "keep" would be lost if the folder were replaced, so it serves as the witness.
  EXPECT_EQ(Run({par, Out("/out")}), 3);
  EXPECT_NE(output.find("output not saved.\n\n"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "drive.ztt" / "keep"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace par2ztt
