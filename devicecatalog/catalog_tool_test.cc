// The devicecatalog command line tool, run as a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "devicecatalog/catalog_fixture.h"
#include "testing/files.h"
#include "testing/programs.h"

namespace devicecatalog {
namespace {

namespace fs = std::filesystem;
using base::ProcessResult;
using testkit::ScratchDir;

// Puts the path of the tool under test in front of `args` as argv[0] and applies `env` to the
// child alone, so a test can point the tool at another root without changing its own process. The
// exit code, stdout and stderr come back separately, and the tests compare each of them.
ProcessResult Tool(const std::vector<std::string>& args, const base::EnvironmentChanges& env = {}) {
  std::vector<std::string> argv = {DEVICECATALOG_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  base::ProcessOptions options;
  options.environment = env;
  return testkit::RunProgram(argv, options);
}

constexpr const char* kStrace = "/usr/bin/strace";

// The stat calls (of every kind) `argv` makes, as strace counts them; -1
// when strace cannot be run.
long StatCalls(const ScratchDir& scratch, std::vector<std::string> argv) {
  // The counts go to a file because strace otherwise prints its table to stderr, among the
  // messages of the traced program.
  const std::string counts = (scratch / "strace.txt").string();
  // Which stat call a C library issues depends on its version and platform, so all the variants
  // are traced and summed. -f includes the threads and child processes of the tool.
  std::vector<std::string> traced = {
      kStrace, "-f", "-qq", "-c", "-o", counts, "-e", "trace=stat,lstat,fstat,newfstatat,statx"};
  traced.insert(traced.end(), argv.begin(), argv.end());
  // The leak checker cannot run under a tracer; the rest of the sanitizer can.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // The sanitizer lets a later option override an earlier one, so appending turns leak detection
  // off and keeps the caller's other settings. With the variable unset the value is
  // ":detect_leaks=0", where the leading colon is just a separator.
  base::ProcessOptions options;
  options.environment = {
      {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"}};
  base::ProcessResult run = testkit::RunProgram(traced, options);
  // strace exits with the status of the program it traced, so a failing tool ends here as well as
  // a failing strace.
  if (run.exit_code != 0) {
    ADD_FAILURE() << run.error << run.err;
    return -1;
  }
  // Looks for the summary row. "100.00 0.000123 2 45 3 total" splits into six fields and gives 45,
  // the calls column. The errors column is blank when no call failed; that leaves five fields, but
  // the calls still stand at index 3.
  for (const std::string& line : testkit::Lines(testkit::ReadFile(counts))) {
    std::istringstream row(line);
    std::vector<std::string> fields;
    for (std::string field; row >> field;) fields.push_back(field);
    if (fields.size() >= 5 && fields.back() == "total") return std::stol(fields[3]);
  }
  // No total row was found. No failure is recorded here, so the caller has to check for a negative
  // count.
  return -1;
}

// A reload checks that every file is still as the build read it: one stat
// per file, whatever else the program costs.
TEST(DevicecatalogTool, ReloadExaminesEachFileOnce) {
  if (!fs::exists(kStrace)) GTEST_SKIP() << "no strace (scripts/setup.sh installs it)";
  ScratchDir small, large, scratch;
  // Holds a reference to its folder, so the ScratchDir objects are declared first and outlive the
  // array.
  struct Catalog {
    const ScratchDir& dir;
    int templates;
    long stats = 0;
  } catalogs[] = {{small, 40}, {large, 440}};
  // Both catalogs have one category file and the same four Group folders. They differ only in the
  // number of templates, so the cost of starting the program and walking the folders cancels out
  // when the counts are subtracted.
  for (Catalog& c : catalogs) {
    c.dir.Write("catalog.ztc", testing::CategoryFile("All"));
    for (int i = 0; i < c.templates; ++i) {
      std::string name = "Drive" + std::to_string(i);
      c.dir.Write("Group" + std::to_string(i % 4) + "/" + name + ".ztt",
                  testing::TemplateFile(name, "1.0"));
    }
    // The first, untraced load builds the catalog and writes the cache that the traced load then
    // reads. The log check below proves that the second run was a reload; a rebuild would make the
    // count meaningless.
    ASSERT_EQ(Tool({"load", c.dir.path().string()}).exit_code, 0);
    c.stats = StatCalls(scratch, {DEVICECATALOG_TOOL, "load", c.dir.path().string()});
    ASSERT_GE(c.stats, 0);
    EXPECT_TRUE(testkit::ReadFile(c.dir / "ZTCatalog.LOG").find("reloaded from cache") !=
                std::string::npos);
  }
  const long more_files = catalogs[1].templates - catalogs[0].templates;
  // 440 - 40 templates make 400 more files, so up to 400 + 40 = 440 extra stat calls pass. A
  // second stat per file would add about 800 and fail.
  EXPECT_LE(catalogs[1].stats - catalogs[0].stats, more_files + more_files / 10)
      << catalogs[0].stats << " stat calls for " << catalogs[0].templates << " templates, "
      << catalogs[1].stats << " for " << catalogs[1].templates;
}

// The steps share one folder and depend on their order: the first load leaves the cache that the
// second one reports as reloaded.
TEST(DevicecatalogTool, LoadReportsBuiltReloadedAndFailed) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  const std::string log = "log: " + dir.path().string() + "/ZTCatalog.LOG\n";

  ProcessResult built = Tool({"load", dir.path().string()});
  EXPECT_EQ(built.exit_code, 0) << built.err;
  EXPECT_EQ(built.out, "catalog built: 2 categories, 2 devices, 3 versions\n" + log);
  EXPECT_EQ(built.err, "");

  ProcessResult reloaded = Tool({"load", dir.path().string()});
  EXPECT_EQ(reloaded.exit_code, 0);
  EXPECT_EQ(reloaded.out,
            "catalog reloaded from cache: 2 categories, 2 devices, 3 versions\n" + log);

  // $VADAVURADIZA/Catalog does not exist.
  ProcessResult missing = Tool({"load", "--no-cache"}, {{"VADAVURADIZA", dir.path().string()}});
  // The summary and the log line are printed even on failure. The log belongs inside the catalog
  // folder, so without that folder it cannot be created either.
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out,
            "catalog build failed: 0 categories, 0 devices, 0 versions\nlog: not written (" +
                dir.path().string() + "/Catalog/ZTCatalog.LOG cannot be created)\n");
  EXPECT_EQ(missing.err, "devicecatalog: catalog directory '" + dir.path().string() +
                             "/Catalog' does not exist\n");

  // A broken template is logged with its reason, which also reaches the
  // user; the rest of the catalog still loads, and the summary counts it.
  dir.Write("Drives/broken.ztt", "<devicetemplate><deviceinfo");
  // Named as the catalog joins its folders, with "/".
  const std::string broken = dir.path().string() + "/Drives/broken.ztt";
  // --no-cache makes the tool parse the templates despite the cache left by the earlier loads. One
  // bad template leaves the exit code at 0; only the summary and stderr show it.
  ProcessResult rebuilt = Tool({"load", "--no-cache", dir.path().string()});
  EXPECT_EQ(rebuilt.exit_code, 0);
  EXPECT_EQ(rebuilt.out,
            "catalog built: 2 categories, 2 devices, 3 versions; 1 file failed to load\n" + log);
  // Column 27 is where the text breaks off: "<devicetemplate>" has 16 characters and "<deviceinfo"
  // has 11.
  EXPECT_EQ(rebuilt.err, " ! ERR: failed to load " + broken + "\n ! ERR: " + broken +
                             ":1:27: in the expanded text: Error parsing start element tag\n");

  // Unlike the missing folder above, this one exists, so the log is written although the build
  // fails.
  ScratchDir empty;
  ProcessResult failed = Tool({"load", empty.path().string()});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.out, "catalog build failed: 0 categories, 0 devices, 0 versions\nlog: " +
                            empty.path().string() + "/ZTCatalog.LOG\n");
  EXPECT_EQ(failed.err, "ERR: No main category file found in " + empty.path().string() + "\n");
}

TEST(DevicecatalogTool, QueryWritesCopiesOfTheNodes) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  ProcessResult devices = Tool({"query", dir.path().string(), "//device/@name"});
  EXPECT_EQ(devices.exit_code, 0) << devices.err;
  // An attribute cannot stand alone in an XML document, so each match is wrapped in an element
  // that carries its name and value.
  EXPECT_EQ(devices.out,
            "<?xml version=\"1.0\"?>\n<nodes>\n"
            "  <attribute name=\"name\" value=\"Servo\" />\n"
            "  <attribute name=\"name\" value=\"Inverter\" />\n</nodes>\n");

  // With a single argument, query takes it as the XPath and finds the catalog through the
  // environment variable.
  ProcessResult versions = Tool({"query", "//deviceinfo[@isDefaultVersion='1']"},
                                {{"VADAVURADIZA", dir.path().string()}});
  EXPECT_EQ(versions.exit_code, 1);  // no Catalog folder below that root
  // A folder cannot be moved into itself, so the catalog is first moved aside, the root is created
  // again, and the catalog then goes back in as its Catalog subfolder.
  fs::rename(dir.path().string(), dir.path().string() + "_x");
  fs::create_directories(dir.path().string());
  fs::rename(dir.path().string() + "_x", dir / "Catalog");
  versions = Tool({"query", "--no-cache", "//deviceinfo[@isDefaultVersion='1']/@version"},
                  {{"VADAVURADIZA", dir.path().string()}});
  EXPECT_EQ(versions.exit_code, 0) << versions.err;
  // Looks for each default version by itself, so this check does not fix their order.
  EXPECT_NE(versions.out.find("value=\"2.0\""), std::string::npos) << versions.out;
  EXPECT_NE(versions.out.find("value=\"1.1\""), std::string::npos) << versions.out;

  // A malformed XPath exits with 2, like the usage errors, whereas a missing catalog exits with 1.
  // Only the start of the message is compared, since the parser's own explanation follows it.
  ProcessResult invalid = Tool({"query", dir.path().string() + "/Catalog", "//device["});
  EXPECT_EQ(invalid.exit_code, 2);
  EXPECT_EQ(invalid.out, "");
  EXPECT_EQ(invalid.err.rfind("devicecatalog: invalid XPath '//device[': ", 0), 0u) << invalid.err;
}

// Indentation would grow with the square of the depth: a deep document is
// printed as it is, on one line.
TEST(DevicecatalogTool, QueryPrintsDeepNodesWithoutIndentation) {
  ScratchDir dir;
  dir.Write("catalog.ztc",
            "<devicecategory name=\"All\"><description>d</description></devicecategory>");
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<x>";
  deep += "deep";
  for (int i = 0; i < 40; ++i) deep += "</x>";
  dir.Write("t.ztt", "<devicetemplate><deviceinfo name=\"t\" version=\"1\">" + deep +
                         "</deviceinfo></devicetemplate>");
  // The path selects only the outermost x, because the other 39 have an x as their parent. The
  // result is therefore one nested node and not forty overlapping copies.
  ProcessResult result = Tool({"query", "--no-cache", dir.path().string(), "//deviceinfo/x"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "<?xml version=\"1.0\"?><nodes>" + deep + "</nodes>\n");
}

// The templates still load, but the cache asked for was not written: the
// tool says why and exits 1, so a script does not take the load as complete.
TEST(DevicecatalogTool, LoadFailsWhenTheCacheCannotBeWritten) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  // A folder in the place of the cache file makes the write fail even for root, whom file
  // permissions would not stop.
  fs::create_directories(dir / "ZTCatalog.XML");
  ProcessResult result = Tool({"load", dir.path().string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out.rfind("catalog built: 2 categories, 2 devices, 3 versions\n", 0), 0u)
      << result.out;
  EXPECT_NE(result.err.find(" ! SYSTEM ERR: cache not saved: " + dir.path().string() +
                            "/ZTCatalog.XML: is a folder"),
            std::string::npos)
      << result.err;
}

TEST(DevicecatalogTool, ResetCacheAndUsage) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  ASSERT_EQ(Tool({"load", dir.path().string()}).exit_code, 0);
  ProcessResult deleted = Tool({"reset-cache", dir.path().string()});
  EXPECT_EQ(deleted.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "ZTCatalog.XML"));
  // The first reset removed the cache that load had written, so the second has nothing to delete
  // and reports that as a failure.
  ProcessResult none = Tool({"reset-cache", dir.path().string()});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.err, "devicecatalog: no cache file in '" + dir.path().string() + "'\n");

  const std::string kMore = " (see devicecatalog --help)\n";
  // A non-empty err_start is compared with the whole of stderr. Where it is empty, only the exit
  // code is checked and the wording stays open.
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  } const usage[] = {
      {{}, "devicecatalog: A subcommand is required" + kMore},
      {{"--bogus"}, "devicecatalog: unknown option --bogus" + kMore},
      {{"load", "--bogus"},
       "devicecatalog: The following argument was not expected: --bogus" + kMore},
      {{"frobnicate"}, ""},
      {{"query"}, ""},
      {{"load"},
       "devicecatalog: no catalog directory: give DIR, or the tools root is not known: set the "
       "environment variable VADAVURADIZA to the folder the tools are installed in (the one "
       "holding Catalog/)\n"},
      {{"preprocess", "-D", "=1", "x.ztt"}, "devicecatalog: -D needs NAME=VALUE, got '=1'\n"},
  };
  for (const Case& c : usage) {
    // Overrides any value the developer's environment holds; otherwise "load" without a folder
    // could find a real catalog instead of ending in the usage error.
    ProcessResult result = Tool(c.args, {{"VADAVURADIZA", ""}});
    EXPECT_EQ(result.exit_code, 2) << ::testing::PrintToString(c.args);
    if (!c.err_start.empty()) {
      EXPECT_EQ(result.err, c.err_start);
    }
  }
}

TEST(DevicecatalogTool, HelpNamesTheProgramNotItsBuildPath) {
  // The first element spells out its type because the compiler deduces the list's element type
  // from it; the nested braces after it have no type of their own.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"load", "--help"}}) {
    ProcessResult help = Tool(args);
    EXPECT_EQ(help.exit_code, 0);
    // Tool starts the program by its build path, so a usage line derived from argv[0] would not
    // match this text.
    EXPECT_NE(help.out.find("Usage: devicecatalog "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
  }
}

TEST(DevicecatalogTool, PreprocessExpandsOrSaysWhereItFailed) {
  ScratchDir dir;
  dir.Write("part.inc", "<part/>\n");
  dir.Write("t.ztt",
            "<!-- #IFDEF WITH_PART -->\n<!-- #INCLUDE part.inc -->\n<!-- #ENDIF -->\n"
            "<x v=\"VALUE\"/>\n");
  // Without WITH_PART the whole conditional block disappears, directive lines included, and the
  // undefined VALUE stays as plain text.
  ProcessResult plain = Tool({"preprocess", (dir / "t.ztt").string()});
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out, "<x v=\"VALUE\"/>\n");

  // -D accepts a bare name, which is enough for #IFDEF, as well as NAME=VALUE, whose value is
  // substituted even inside a quoted attribute.
  ProcessResult defined =
      Tool({"preprocess", "-D", "WITH_PART", "-D", "VALUE=42", (dir / "t.ztt").string()});
  EXPECT_EQ(defined.exit_code, 0) << defined.err;
  EXPECT_EQ(defined.out, "<part/>\n<x v=\"42\"/>\n");

  // WITH_PART has to be defined again here: the plain run skips the include and would not notice
  // that the file is gone.
  fs::remove(dir / "part.inc");
  ProcessResult failed = Tool({"preprocess", "-D", "WITH_PART", (dir / "t.ztt").string()});
  EXPECT_EQ(failed.exit_code, 1);
  // Nothing reaches stdout when the expansion fails, so a caller that redirects it does not get
  // half a document.
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err.rfind("devicecatalog: ", 0), 0u);
  // The position is that of the #INCLUDE directive, on the second line of t.ztt, and the message
  // also names the file it could not include.
  EXPECT_NE(failed.err.find("t.ztt:2"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("part.inc"), std::string::npos) << failed.err;
}

}  // namespace
}  // namespace devicecatalog
