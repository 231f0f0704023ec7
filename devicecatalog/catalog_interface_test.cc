/*
 * Exercises the catalog object as a host would: small catalogs are written to scratch directories,
 * loaded, and judged by the load report, the log text, the files left on disk and the answers to
 * queries. A scripted host object supplies settings and translations and records what it was
 * asked. The application object is one per process, so tests that give it a host or a translate
 * callback take them away again; otherwise later tests would see them. The last tests reach the
 * same object by member name and through the library's factory.
 */
#include "devicecatalog/catalog_interface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "automation/dispatch_table.h"
#include "automation/object_factory.h"
#include "devicecatalog/catalog_fixture.h"
#include "devicecatalog/location.h"
#include "testing/files.h"
#include "testing/system.h"

namespace devicecatalog {
namespace {

namespace fs = std::filesystem;
using automation::CallStatus;
using automation::Variant;
using testkit::ScratchDir;

// A host object whose answers a test scripts: each member either returns a
// value or fails; every call is recorded.
class ScriptedHost : public automation::Dispatch {
 public:
  // A name without an entry fails in the same way as one set to nullopt.
  std::map<std::string, std::optional<Variant>> answers;  // nullopt: the call fails
  std::vector<std::string> calls;

  // Ids are positions in kMembers counted from 1, so "CatalogPath" is 2; Invoke takes the 1 off
  // again.
  automation::DispId GetIdOfName(std::string_view name) const override {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
      if (kMembers[i] == name) return static_cast<automation::DispId>(i + 1);
    }
    return automation::kUnknownDispId;
  }
  // The call kind is not looked at, so a property read and a method call are answered and recorded
  // alike. at() throws for an id outside the table.
  automation::CallResult Invoke(automation::DispId id, automation::CallKind kind,
                                std::span<const Variant> args) override {
    std::string name(kMembers.at(static_cast<std::size_t>(id - 1)));
    std::string call = name;
    for (const Variant& arg : args) {
      call += ' ';
      call += automation::Describe(arg);
    }
    // Recorded before the answer is looked up, so failing calls show too. A translation reads:
    // Translate string "Motor".
    calls.push_back(call);
    auto answer = answers.find(name);
    if (answer == answers.end() || !answer->second) {
      return automation::CallResult::Error(CallStatus::kFailed, name + " failed");
    }
    return automation::CallResult::Success(*answer->second);
  }

 private:
  static constexpr std::array<std::string_view, 3> kMembers{"ReadINIString", "CatalogPath",
                                                            "Translate"};
};

// One scripted host and what Init should make of it. An ini_answer of nullopt makes
// "ReadINIString" fail, which is not the same as an answer of the wrong type.
struct InitCase {
  const char* label;
  std::optional<Variant> ini_answer;
  bool give_catalog_path;  // else "CatalogPath" fails
  std::int32_t expected_result;
  std::int32_t expected_mask;
};

// Covers how Init reads the cache setting and the path. Every case starts from mask 0x400, so the
// mask afterwards tells whether the setting was taken: CAT_DISABLECACHE if it was, 0x400 if it was
// ignored.
TEST(CatalogInterfaceInit, ReadsCacheSettingAndCatalogPathFromHost) {
  const InitCase cases[] = {
      {"cache disabled by exactly 1", Variant("1"), true, 1, CAT_DISABLECACHE},
      {"1 with a blank does not disable", Variant("1 "), true, 1, 0x400},
      {"true does not disable", Variant("true"), true, 1, 0x400},
      {"a non-string answer is ignored", Variant(1), true, 1, 0x400},
      {"failing ReadINIString keeps the mask", std::nullopt, true, 1, 0x400},
      {"no CatalogPath", Variant("1"), false, 0, CAT_DISABLECACHE},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh directory for each case, since a cache file left by one would spoil the check for it
    // in the next.
    ScratchDir dir;
    testing::WriteSmallCatalog(dir);
    auto host = std::make_shared<ScriptedHost>();
    host->answers["ReadINIString"] = c.ini_answer;
    if (c.give_catalog_path) host->answers["CatalogPath"] = Variant(dir.path().string());
    CCatalogInterface catalog;
    catalog.SetBehaviour(0x400);
    EXPECT_EQ(catalog.Init(host), c.expected_result);
    EXPECT_EQ(catalog.GetBehaviour(), c.expected_mask);
    // The setting has to be the first question, because the answer to "CatalogPath" starts the
    // load that depends on it.
    EXPECT_EQ(host->calls.at(0),
              "ReadINIString string \"Debug\" string \"Disable catalog cache\" string \"0\"");
    // Without an answer for the path Init stops before Load, so no path is stored.
    EXPECT_EQ(catalog.GetCatalogPath(), c.give_catalog_path ? dir.path().string() : "");
    // A cache file needs both a load and a mask that allows it: the first case loads with the
    // cache off, the last one does not load, and neither leaves a file.
    EXPECT_EQ(fs::exists(dir / "ZTCatalog.XML"),
              c.give_catalog_path && c.expected_mask != CAT_DISABLECACHE);
    EXPECT_EQ(CDeviceCatalogApp::Instance().HostDispatch(), host);
  }
  // The application object would otherwise hold the last scripted host into the next test.
  CDeviceCatalogApp::Instance().SetHostDispatch(nullptr);
}

TEST(CatalogInterfaceInit, NullHostAndInitAfterLoad) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  CCatalogInterface catalog;
  EXPECT_EQ(catalog.Init(nullptr), 0);

  // Stores the path, which is how the later Init knows that a catalog is already there.
  catalog.Load(dir.path().string());
  auto host = std::make_shared<ScriptedHost>();
  host->answers["ReadINIString"] = Variant("1");
  // Init answers 1 although this host has no "CatalogPath" to give, since it returns before
  // asking.
  EXPECT_EQ(catalog.Init(host), 1);
  EXPECT_TRUE(host->calls.empty());  // settings are not read again
  EXPECT_EQ(catalog.GetBehaviour(), 0);
  EXPECT_EQ(CDeviceCatalogApp::Instance().HostDispatch(), host);
  CDeviceCatalogApp::Instance().SetHostDispatch(nullptr);
}

// Translate callbacks for the table below.
bool Upper(const char* text, char* buffer, std::int32_t size) {
  // snprintf cuts at the buffer size and terminates the text; the prefix shows in a result that it
  // came from here.
  std::snprintf(buffer, static_cast<std::size_t>(size), "CB:%s", text);
  return true;
}
// Writes to the buffer and still returns false, to show that the return value decides and the
// buffer is then ignored.
bool Decline(const char*, char* buffer, std::int32_t) {
  std::strcpy(buffer, "ignored");
  return false;
}
// Uses up the whole buffer without a closing zero, so the reader has to stop at the buffer's size
// by itself.
bool FillWithoutTerminator(const char*, char* buffer, std::int32_t size) {
  std::memset(buffer, 'x', static_cast<std::size_t>(size));
  return true;
}

// Checks who is asked and in which order. A callback that is set has the last word: when it
// declines, "Motor" stays as it is and the host is not asked, although it has an answer ready.
TEST(CatalogApp, TranslateAsksCallbackFirstThenHost) {
  struct Case {
    const char* label;
    TranslateFunction callback;
    std::optional<Variant> host_answer;
    bool with_host;
    std::string expected;
    // Tells a host that was passed over from one that was asked and gave nothing usable; the
    // resulting text is "Motor" in both cases.
    bool host_asked;
  } const cases[] = {
      {"callback wins", Upper, Variant("host"), true, "CB:Motor", false},
      {"declining callback keeps the text", Decline, Variant("host"), true, "Motor", false},
      {"host without callback", nullptr, Variant("Moteur"), true, "Moteur", true},
      {"failing host keeps the text", nullptr, std::nullopt, true, "Motor", true},
      {"non-string host answer keeps the text", nullptr, Variant(3), true, "Motor", true},
      {"neither", nullptr, std::nullopt, false, "Motor", false},
      {"unterminated buffer is cut at its end", FillWithoutTerminator, std::nullopt, false,
       std::string(kTranslateBufferSize, 'x'), false},
  };
  CDeviceCatalogApp& app = CDeviceCatalogApp::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Created even for the cases without a host, so the check that nobody asked it can run for all
    // of them.
    auto host = std::make_shared<ScriptedHost>();
    host->answers["Translate"] = c.host_answer;
    app.SetHostDispatch(c.with_host ? host : nullptr);
    CCatalogInterface catalog;
    // Set through the catalog object but read from the application object below, which is where it
    // is kept.
    catalog.SetTranslateFunction(c.callback);
    EXPECT_EQ(app.Translate("Motor"), c.expected);
    EXPECT_EQ(!host->calls.empty(), c.host_asked);
    if (c.host_asked) {
      EXPECT_EQ(host->calls[0], "Translate string \"Motor\"");
    }
  }
  app.SetHostDispatch(nullptr);
  app.SetTranslateFunction(nullptr);
}

// Translation happens while the catalog is built, so the captions stored in the document are the
// translated ones.
TEST(CatalogApp, CaptionsOfALoadGoThroughTranslation) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  CCatalogInterface catalog;
  catalog.SetTranslateFunction(Upper);
  catalog.SetBehaviour(CAT_DISABLECACHE);
  catalog.Load(dir.path().string());
  // Removed before the query: the prefix found below must therefore come from the load and not
  // from the reading.
  catalog.SetTranslateFunction(nullptr);
  automation::NodeList devices = catalog.Query("//device/@caption").nodes;
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_STREQ(devices.Item(0).get().attribute().value(), "CB:Servo drive");
}

// Follows one directory through a build, a reload, a rebuild after a change and a rebuild with the
// cache off.
TEST(CatalogInterface, LoadBuildsThenReloadsAndWritesLogAndCache) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  CCatalogInterface catalog;
  EXPECT_TRUE(catalog.Load(dir.path().string()));
  LoadReport first = catalog.LastLoad();
  EXPECT_EQ(first.outcome, LoadReport::Outcome::kBuilt);
  // The counts of the small catalog: "All" and "Drives", Servo and Inverter, and Servo 1.0 and 1.1
  // plus Inverter 2.0.
  EXPECT_EQ(first.categories, 2);
  EXPECT_EQ(first.devices, 2);
  EXPECT_EQ(first.versions, 3);
  EXPECT_EQ(first.log_path, dir.path().string() + "/ZTCatalog.LOG");
  EXPECT_TRUE(first.log_written);
  // rfind with position 0 looks at the start alone, so 0 means that the text begins with the
  // phrase.
  EXPECT_EQ(testkit::ReadFile(first.log_path).rfind("Catalog logfile created: ", 0), 0u);
  EXPECT_TRUE(fs::exists(dir / "ZTCatalog.XML"));
  EXPECT_EQ(CDeviceCatalogApp::Instance().CatalogRoot(), dir.path().string());

  CCatalogInterface again;
  // The trailing slash must neither double the separator in the log path nor keep the cache from
  // being recognised.
  again.Load(dir.path().string() + "/");
  EXPECT_EQ(again.LastLoad().outcome, LoadReport::Outcome::kReloaded);
  EXPECT_EQ(again.LastLoad().devices, 2);
  EXPECT_EQ(again.LastLoad().log_path, dir.path().string() + "/ZTCatalog.LOG");
  EXPECT_NE(testkit::ReadFile(first.log_path).find("\nCatalog reloaded from cache: "),
            std::string::npos);

  // A template added later makes the cache out of date.
  dir.Write("Drives/extra.ztt", testing::TemplateFile("Extra", "1"));
  // The same object loads again; the new file in Drives no longer fits the stored description, so
  // a third device appears and the log names the file that caused the rebuild.
  again.Load(dir.path().string());
  EXPECT_EQ(again.LastLoad().outcome, LoadReport::Outcome::kBuilt);
  EXPECT_EQ(again.LastLoad().devices, 3);
  EXPECT_NE(testkit::ReadFile(first.log_path)
                .find("\n> Cache out of date, building afresh: " + (dir / "Drives").string() +
                      "/extra.ztt is new"),
            std::string::npos)
      << testkit::ReadFile(first.log_path);

  // Without the cache every load rebuilds and no cache is written.
  ASSERT_TRUE(again.ResetCache(""));
  // The cache was deleted just before, so the missing file checked below shows that this load did
  // not write one.
  again.SetBehaviour(CAT_DISABLECACHE);
  again.Load(dir.path().string());
  EXPECT_EQ(again.LastLoad().outcome, LoadReport::Outcome::kBuilt);
  EXPECT_EQ(again.LastLoad().devices, 3);
  EXPECT_FALSE(fs::exists(dir / "ZTCatalog.XML"));
}

// The log, the cache and the fingerprint are the catalog's own files: a link
// planted in their place, symbolic or hard, is replaced, and the file it
// names stays as it was.
TEST(CatalogInterface, PlantedLinksAreReplacedNotWrittenThrough) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& victim, const fs::path& name);
  };
  std::vector<Case> cases = {
      {"hard link",
       [](const fs::path& victim, const fs::path& name) { fs::create_hard_link(victim, name); }},
  };
  // Creating symbolic links may not be permitted on a system, so this is tried in a directory of
  // its own before that case joins the list.
  const ScratchDir probe;
  const std::string no_links = testkit::SymlinksUnavailable(probe.path());
  if (no_links.empty()) {
    cases.push_back({"symbolic link", [](const fs::path& victim, const fs::path& name) {
                       fs::create_symlink(victim, name);
                     }});
  }
  for (const Case& c : cases) {
    ScratchDir dir, elsewhere;
    testing::WriteSmallCatalog(dir);
    // Each of the three files gets a victim of its own, so a failure shows which of them was
    // written through.
    for (const char* own : {"ZTCatalog.LOG", "ZTCatalog.XML", "ZTCatalog.fingerprint"}) {
      std::string victim = elsewhere.Write(std::string("victim-") + own, "precious");
      c.plant(victim, dir / own);
    }
    CCatalogInterface catalog;
    catalog.Load(dir.path().string());
    // The planted cache reads "precious", which is no catalog, so the load has to build.
    EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kBuilt) << c.what;
    EXPECT_TRUE(catalog.LastLoad().log_written) << c.what;
    for (const char* own : {"ZTCatalog.LOG", "ZTCatalog.XML", "ZTCatalog.fingerprint"}) {
      EXPECT_FALSE(fs::is_symlink(dir / own)) << c.what << ": " << own;
      EXPECT_TRUE(fs::is_regular_file(dir / own)) << c.what << ": " << own;
      // A count of 1 means that the name now belongs to a new file; writing into the old one would
      // have left the count at 2.
      EXPECT_EQ(fs::hard_link_count(dir / own), 1u) << c.what << ": " << own;
      EXPECT_EQ(testkit::ReadFile(elsewhere / (std::string("victim-") + own)), "precious")
          << c.what << ": " << own;
    }
    EXPECT_TRUE(testkit::ReadFile(dir / "ZTCatalog.LOG").starts_with("Catalog logfile created: "))
        << c.what;
  }
  // Skipping comes last so that the hard link case has run by then, while the report still shows
  // that the other one did not.
  if (!no_links.empty()) GTEST_SKIP() << "the symbolic link's case: " << no_links;
}

TEST(CatalogInterface, BehaviourPutSwitchesTheCacheBothWays) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  CCatalogInterface catalog;
  // The first load writes the cache; its content and time are the reference for every step below.
  catalog.Load(dir.path().string());
  const std::string cache = testkit::ReadFile(dir / "ZTCatalog.XML");
  const auto written = fs::last_write_time(dir / "ZTCatalog.XML");

  // One object, masks written through the property in turn: a set cache bit
  // ignores the cache and leaves it alone; clearing it again reloads.
  const struct {
    // The expected outcome depends on the cache bit alone: CAT_NOWAITDLG reloads by itself and
    // builds together with CAT_DISABLECACHE.
    std::int32_t mask;
    LoadReport::Outcome outcome;
  } steps[] = {
      {CAT_DISABLECACHE, LoadReport::Outcome::kBuilt},
      {CAT_NOWAITDLG, LoadReport::Outcome::kReloaded},
      {CAT_DISABLECACHE | CAT_NOWAITDLG, LoadReport::Outcome::kBuilt},
      {0, LoadReport::Outcome::kReloaded},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.mask);
    ASSERT_TRUE(catalog.Put("Behaviour", step.mask));
    catalog.Load(dir.path().string());
    EXPECT_EQ(catalog.LastLoad().outcome, step.outcome);
    EXPECT_EQ(catalog.LastLoad().devices, 2);
    EXPECT_EQ(testkit::ReadFile(dir / "ZTCatalog.XML"), cache);
    // Comparing the time as well catches a cache rewritten with the same content, which the check
    // before it would miss.
    EXPECT_EQ(fs::last_write_time(dir / "ZTCatalog.XML"), written);
  }
}

// Load answers true for all of these directories; what happened has to be read from the report and
// the log.
TEST(CatalogInterface, LoadOfBadDirectoriesNeverFailsTowardsTheCaller) {
  ScratchDir dir;
  CCatalogInterface catalog;
  // No main category file.
  EXPECT_TRUE(catalog.Load(dir.path().string()));
  EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kFailed);
  EXPECT_NE(testkit::ReadFile(dir / "ZTCatalog.LOG").find("\nERR: No main category file found in "),
            std::string::npos);
  // After the failed load a query gives no nodes.
  EXPECT_FALSE(catalog.Query("//deviceinfo").nodes);

  // A directory that does not exist: no log, no crash.
  EXPECT_TRUE(catalog.Load((dir / "missing").string()));
  EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kFailed);
  EXPECT_FALSE(catalog.LastLoad().log_written);

  // A directory that cannot be written still loads; only log and cache are lost.
  ScratchDir readOnly;
  testing::WriteSmallCatalog(readOnly);
  // Takes away the owner's right to write, so that neither the log nor the cache can be created.
  fs::permissions(readOnly.path().string(), fs::perms::owner_write, fs::perm_options::remove);
  // Root may write anyway, and on Windows a folder's read-only attribute
  // keeps no one from making files in it.
  const bool writable = std::ofstream(readOnly / "probe").is_open();
  fs::remove(readOnly / "probe");
  // Where the probe file could be made, the permission has no effect here and the case would prove
  // nothing, so it is left out.
  if (!writable) {
    catalog.Load(readOnly.path().string());
    EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kBuilt);
    EXPECT_FALSE(catalog.LastLoad().log_written);
    // All three versions are there, since the catalog is read into memory and needs no file of its
    // own.
    EXPECT_EQ(catalog.Query("//deviceinfo").nodes.size(), 3u);
  }
}

// Three contents do not parse as a document and the last parses but has the wrong document
// element. All four must lead to a warning in the log, a full build and a new cache.
TEST(CatalogInterface, ACacheThatDoesNotLoadIsRebuiltAndReplaced) {
  const std::pair<const char*, const char*> caches[] = {
      {"truncated", "<?xml version='1.0'?><catalog><category id=\"0\" name=\"All"},
      {"not XML", "ZTCatalog"},
      {"empty", ""},
      {"another document element", "<devicetemplate/>"},
  };
  for (const auto& [label, content] : caches) {
    SCOPED_TRACE(label);
    ScratchDir dir;
    testing::WriteSmallCatalog(dir);
    dir.Write("ZTCatalog.XML", content);
    CCatalogInterface catalog;
    catalog.Load(dir.path().string());
    EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kBuilt);
    EXPECT_EQ(catalog.LastLoad().versions, 3);
    EXPECT_NE(testkit::ReadFile(dir / "ZTCatalog.LOG")
                  .find("\nWARNING: can not reload catalog from cache: " + dir.path().string() +
                        "/ZTCatalog.XML\n"),
              std::string::npos);
    // A second object reloads, which proves that the broken file was replaced by one that works.
    CCatalogInterface reloaded;
    reloaded.Load(dir.path().string());
    EXPECT_EQ(reloaded.LastLoad().outcome, LoadReport::Outcome::kReloaded);
  }
}

TEST(CatalogInterface, LoadWithEmptyPathUsesTheCurrentDirectory) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  // The current directory belongs to the whole process, so it is put back at the end; this also
  // leaves the scratch directory before it is removed, which some systems refuse for a directory
  // in use.
  fs::path previous = fs::current_path();
  fs::current_path(dir.path().string());
  CCatalogInterface catalog;
  EXPECT_TRUE(catalog.Load(""));
  EXPECT_EQ(catalog.LastLoad().outcome, LoadReport::Outcome::kBuilt);
  // Relative names on purpose: the files must lie in the current directory itself.
  EXPECT_TRUE(fs::exists("ZTCatalog.LOG"));
  EXPECT_TRUE(fs::exists("ZTCatalog.XML"));
  // An empty path for ResetCache means the current directory too.
  EXPECT_TRUE(catalog.ResetCache(""));
  EXPECT_FALSE(fs::exists("ZTCatalog.XML"));
  fs::current_path(previous);
}

// Names that differ in letter case all count as the cache, while a longer name such as the backup
// must survive. Where the file system ignores case, the two names are one file and the checks
// still hold.
TEST(CatalogInterface, ResetCacheDeletesEveryLetterCaseOfTheCacheName) {
  ScratchDir dir;
  CCatalogInterface catalog;
  // With nothing to delete the result is a failure that names the directory.
  EXPECT_EQ(catalog.ResetCache(dir.path().string()).Message(),
            "no cache file in '" + dir.path().string() + "'");
  dir.Write("ZTCatalog.xml", "<catalog/>");
  dir.Write("ZTCATALOG.XML", "<catalog/>");
  dir.Write("ZTCatalog.XML.bak", "keep");
  EXPECT_TRUE(catalog.ResetCache(dir.path().string()));
  EXPECT_FALSE(fs::exists(dir / "ZTCatalog.xml"));
  EXPECT_FALSE(fs::exists(dir / "ZTCATALOG.XML"));
  EXPECT_TRUE(fs::exists(dir / "ZTCatalog.XML.bak"));
  // A directory that does not exist is reported as a failure too and throws nothing.
  EXPECT_FALSE(catalog.ResetCache((dir / "missing").string()));
}

TEST(CatalogInterface, ALocationDeeperThanTheTreeShowsIsWarnedInTheLog) {
  // Empty names are no level: a leading and doubled separators do not count.
  auto location = [](int levels) {
    // For two levels this gives \g\\g\\, which has five separators but just two names.
    std::string text = "\\";
    for (int i = 0; i < levels; ++i) text += "g\\\\";
    return text;
  };
  const struct {
    int levels;
    // The limit itself passes without a warning and one level more brings it; 100000 shows that a
    // far deeper location is handled in the same way.
    bool warned;
  } cases[] = {{kMaxLocationDepth, false}, {kMaxLocationDepth + 1, true}, {100000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    ScratchDir dir;
    dir.Write("catalog.ztc", testing::CategoryFile("All"));
    dir.Write("deep.ztt",
              "<devicetemplate><deviceinfo name=\"Deep\" caption=\"Deep\" "
              "version=\"1.0\" location=\"" +
                  location(c.levels) + "\"/></devicetemplate>\n");
    CCatalogInterface catalog;
    // Each run is a plain build, with no cache read or written.
    catalog.SetBehaviour(CAT_DISABLECACHE);
    catalog.Load(dir.path().string());
    EXPECT_EQ(catalog.LastLoad().versions, 1);  // the version stays in the catalog
    const std::string log = testkit::ReadFile(dir / "ZTCatalog.LOG");
    const std::string warning = "\n ! Warn: location of " + dir.path().string() + "/deep.ztt" +
                                " has more than 64 levels; the levels below are left out\n";
    EXPECT_EQ(log.find(warning) != std::string::npos, c.warned) << log;
    // The + 1 steps over the line break that starts the expected text. The first warning in the
    // log must be this one, and at the limit there must be none at all.
    EXPECT_EQ(log.find(" ! Warn:"), c.warned ? log.find(warning) + 1 : std::string::npos) << log;
  }
}

TEST(CatalogInterface, QueryAnswersNullForBadXPathAndNodesOutliveTheCatalog) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  // Declared outside the block so that the list outlives the catalog object it came from.
  automation::NodeList kept;
  {
    CCatalogInterface catalog;
    // Asked before any load, so there is no document yet; the answer is a text and no crash.
    QueryResult unloaded = catalog.Query("//deviceinfo");
    EXPECT_FALSE(unloaded);
    EXPECT_FALSE(unloaded.nodes);
    EXPECT_EQ(unloaded.Message(), "no catalog loaded");
    catalog.Load(dir.path().string());
    const QueryResult unclosed = catalog.Query("//deviceinfo[");
    EXPECT_FALSE(unclosed.nodes);
    // Just the start is compared, because the rest of the message is pugixml's own wording.
    EXPECT_EQ(unclosed.Message().rfind("invalid XPath '//deviceinfo[': ", 0), 0u)
        << unclosed.Message();
    const QueryResult count = catalog.Query("count(//device)");
    EXPECT_FALSE(count.nodes);
    EXPECT_EQ(count.Message(), "XPath 'count(//device)' does not select nodes");
    EXPECT_EQ(catalog.Query("category").nodes.size(), 1u);  // relative to <catalog>
    // These nodes belong to the first document. The next load replaces it and the end of the block
    // destroys the catalog, yet both versions must still be readable below.
    kept = catalog.Query("//device[@name='Servo']/deviceinfo").nodes;
    catalog.Load(dir.path().string());  // replaces the document
  }
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_STREQ(kept.Item(1).get().node().attribute("version").value(), "1.1");
  // Of Servo 1.0 and 1.1 the second is marked as the default version.
  EXPECT_STREQ(kept.Item(1).get().node().attribute("isDefaultVersion").value(), "1");
}

TEST(CatalogInterface, SetCommonImgPathEndsInASeparator) {
  // The separator added is the system's.
  const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
  // The empty path stays empty, "/img" gains a separator, and paths ending in either kind are kept
  // as given, on every system.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"/img", "/img" + separator}, {"/img/", "/img/"}, {"C:\\img\\", "C:\\img\\"}};
  for (const auto& [given, stored] : cases) {
    CCatalogInterface catalog;
    catalog.SetCommonImgPath(given);
    EXPECT_EQ(catalog.CommonImgPath(), stored) << given;
  }
}

// Goes through the members by name, as a host without the C++ interface does. The ids are compared
// with fixed numbers, so renumbering the table fails here.
TEST(CatalogInterfaceDispatch, MembersAnswerByNameWithTheirDispids) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  CCatalogInterface catalog;
  const std::pair<const char*, automation::DispId> ids[] = {{"Query", 1},
                                                            {"Select", 2},
                                                            {"Load", 3},
                                                            {"SetBehaviour", 4},
                                                            {"Init", 5},
                                                            {"GetCatalogPath", 7},
                                                            {"GetCatalogListCtrl", 8},
                                                            {"Terminate", 9},
                                                            {"UpdateCatalogListCtrl", 10},
                                                            {"ResetCache", 11},
                                                            {"SetTranslateFunction", 12},
                                                            {"SetPopupMenuName", 13},
                                                            {"GetSelectedItemID", 14},
                                                            {"GetCatalogListCtrl2", 15},
                                                            {"SetCommonImgPath", 16},
                                                            {"Behaviour", 17},
                                                            {"SetDarkTheme", 18},
                                                            {"Refresh", 19}};
  for (const auto& [name, id] : ids) EXPECT_EQ(catalog.GetIdOfName(name), id) << name;
  // No member has id 6, so the call must answer that the id is unknown and not reach a neighbour.
  EXPECT_EQ(catalog.Invoke(6, automation::CallKind::kMethod, {}).status, CallStatus::kUnknownId);

  EXPECT_EQ(catalog.Call("Load", {dir.path().string()}).value, Variant(true));
  EXPECT_EQ(catalog.Call("GetCatalogPath").value, Variant(dir.path().string()));
  // Written in lower case to show that letter case does not matter in a member's name.
  automation::CallResult nodes = catalog.Call("query", {"//deviceinfo"});
  ASSERT_TRUE(nodes);
  EXPECT_EQ(nodes.value.Get<automation::NodeList>()->size(), 3u);
  // By name a bad expression is no failed call but an empty value, because QueryByName passes on
  // just the nodes.
  EXPECT_TRUE(catalog.Call("Query", {"//["}).value.IsEmpty());
  // The mask comes back exactly as it was put, whatever its bits.
  ASSERT_TRUE(catalog.Put("Behaviour", 0x18));
  EXPECT_EQ(catalog.Get("Behaviour").value, Variant(0x18));
  // No view has been created, hence 0.
  EXPECT_EQ(catalog.Call("GetSelectedItemID").value, Variant(0));
  EXPECT_TRUE(catalog.Call("SetPopupMenuName", {"Catalog"}));
  EXPECT_EQ(CDeviceCatalogApp::Instance().PopupMenuName(), "Catalog");
  EXPECT_TRUE(catalog.Call("SetDarkTheme", {true}));
  EXPECT_TRUE(catalog.DarkTheme());
  EXPECT_TRUE(catalog.Call("Terminate"));

  automation::CallResult select = catalog.Call("Select", {"//deviceinfo"});
  // Not available is a status of its own, which lets a host tell a build without windows from a
  // selection that failed.
  EXPECT_EQ(select.status, CallStatus::kNotAvailable);
  EXPECT_EQ(select.description,
            "'Select' is not available: the catalog dialog is not part of this build");
  // A number is not turned into a string, and the message counts arguments from 1.
  EXPECT_EQ(catalog.Call("Load", {5}).description, "'Load' argument 1: expected string, got int32");

  // The translate callback crosses as an address; 0 removes it.
  auto address = automation::Address{reinterpret_cast<std::uintptr_t>(&Upper)};
  ASSERT_TRUE(catalog.Call("SetTranslateFunction", {address}));
  EXPECT_EQ(CDeviceCatalogApp::Instance().GetTranslateFunction(), &Upper);
  // A plain 0 is accepted as an address as well and becomes a null pointer.
  ASSERT_TRUE(catalog.Call("SetTranslateFunction", {0}));
  EXPECT_EQ(CDeviceCatalogApp::Instance().GetTranslateFunction(), nullptr);
}

// Creates the object from the built library by its ProgID and uses it both ways: the load goes
// through the typed interface, the query by name, and the nodes found prove that both reach the
// same object.
TEST(DeviceCatalogLibrary, CreatesTheObjectThroughTheFactory) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  const automation::CreatedObject created =
      automation::CreateObject(DEVICECATALOG_LIBRARY, "ORNDeviceCatalog5.CatalogInterface");
  ASSERT_TRUE(created) << created.Message();
  const automation::DispatchPtr& object = created.object;
  // The cast gives a second owner of the object, not a copy.
  auto typed = std::dynamic_pointer_cast<ICatalogInterface>(object);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->Load(dir.path().string()));
  EXPECT_EQ(typed->LastLoad().versions, 3);
  automation::CallResult nodes = object->Call("Query", {"//device"});
  ASSERT_TRUE(nodes);
  EXPECT_EQ(nodes.value.Get<automation::NodeList>()->size(), 2u);

  // A ProgID the library does not offer gives no object, and the message names both the library
  // and the id.
  const automation::CreatedObject other =
      automation::CreateObject(DEVICECATALOG_LIBRARY, "NodeAddr.NodeAddrIntf.1");
  EXPECT_FALSE(other);
  EXPECT_EQ(other.Message(), std::string(DEVICECATALOG_LIBRARY) +
                                 ": no class with ProgID 'NodeAddr.NodeAddrIntf.1'");
}

}  // namespace
}  // namespace devicecatalog
