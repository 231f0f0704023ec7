#include "devicecatalog/find_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

using testkit::ScratchDir;
using Strings = std::vector<std::string>;

TEST(FindFiles, ListsSortedMatchesWithTheGivenFlags) {
  ScratchDir dir;
  for (const char* file : {"b.ztt", "A.ZTT", "c.txt", ".hidden.ztt", "sub/x.ztt", "sub/deep/y.Ztt",
                           ".dot/z.ztt", "dir.ztt/w.ztt"}) {
    dir.Write(file, "");
  }
  struct Case {
    const char* pattern;
    unsigned flags;
    Strings relative;
  } cases[] = {
      {"*.ztt", 0, {"A.ZTT", "b.ztt"}},
      {"*.ztt", kFindHidden, {".hidden.ztt", "A.ZTT", "b.ztt"}},
      {"*.ztt", kFindDirectories, {"A.ZTT", "b.ztt", "dir.ztt"}},
      {"*.ztt", kFindRecursive, {"A.ZTT", "b.ztt", "dir.ztt/w.ztt", "sub/x.ztt", "sub/deep/y.Ztt"}},
      {"*.*", kFindOnlyDirectories, {"dir.ztt", "sub"}},
      {"*.*", kFindOnlyDirectories | kFindHidden, {".dot", "dir.ztt", "sub"}},
      {"?.txt", 0, {"c.txt"}},
  };
  for (const Case& c : cases) {
    Strings expected;
    for (const std::string& r : c.relative) expected.push_back(dir.path().string() + "/" + r);
    EXPECT_EQ(FindFiles(dir.path().string(), c.pattern, c.flags), expected)
        << c.pattern << " flags " << c.flags;
  }
  EXPECT_EQ(FindFiles((dir / "nope").string(), "*.*", kFindRecursive), Strings{});
  EXPECT_EQ(FindFiles(dir.path().string() + "/", "b.*", 0),
            Strings{dir.path().string() + "/b.ztt"});
}

TEST(MatchesPattern, WildcardsIgnoreLetterCase) {
  // "abcabd" needs the star to give up its first attempt at "ab" and match again further on.
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a.ztc", "*.ztc", true}, {"A.ZTC", "*.ztc", true},   {"a.ztc.bak", "*.ztc", false},
      {"noext", "*.*", true},   {"a.b.ztc", "*.ztc", true}, {"ztc", "*.ztc", false},
      {"ab", "a?", true},       {"a", "a?", false},         {"abcabd", "*abd", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  }
}

TEST(ResolveNameNoCase, FindsTheExistingSpelling) {
  ScratchDir dir;
  dir.Write("ztcatalog.xml", "");
  // Where the file system ignores letter case (Windows) the name asked for
  // already names the file.
  const bool case_blind = std::filesystem::exists(dir / "ZTCatalog.XML");
  EXPECT_EQ(ResolveNameNoCase((dir / "ZTCatalog.XML").string()),
            (dir / (case_blind ? "ZTCatalog.XML" : "ztcatalog.xml")).string());
  EXPECT_EQ(ResolveNameNoCase((dir / "other.xml").string()), (dir / "other.xml").string());
  dir.Write("ZTCatalog.XML", "");
  EXPECT_EQ(ResolveNameNoCase((dir / "ZTCatalog.XML").string()), (dir / "ZTCatalog.XML").string());
}

}  // namespace
}  // namespace devicecatalog
