/*
 * Table-driven checks of how the command line is split into parameter file, destination, zte
 * folder and cache switch, and of how the extension test and the base name are taken from a
 * parameter file's path. ParseArguments reports refusal through its return value and fills a
 * struct passed by pointer, so every row of the table starts from a fresh ConversionArguments.
 */
#include "par2ztt/arguments.h"

#include <gtest/gtest.h>

namespace par2ztt {
namespace {

TEST(ParseArguments, FewerThanTwoArgumentsAreRefused) {
  ConversionArguments args;
  EXPECT_FALSE(ParseArguments({}, &args));
  EXPECT_FALSE(ParseArguments({"a.par"}, &args));
}

TEST(ParseArguments, ZteFolderAndCacheSwitch) {
  struct Case {
    std::vector<std::string> args;
    std::string zte_folder;
    bool delete_cache;
  };
  const Case cases[] = {
      {{"a.par", "out"}, "", true},
      {{"a.par", "out", "/nodeletecache"}, "", false},
      {{"a.par", "out", "/NODELETECACHE"}, "", false},
      {{"a.par", "out", "/tmp/zte"}, "/tmp/zte/", true},
      // The separator is appended even when one is there already.
      {{"a.par", "out", "/tmp/zte/"}, "/tmp/zte//", true},
      {{"a.par", "out", "/tmp/zte", "/NoDeleteCache"}, "/tmp/zte/", false},
      {{"a.par", "out", "/tmp/zte", "other"}, "/tmp/zte/", true},
      // A fourth argument is only looked at after a zte folder.
      {{"a.par", "out", "/nodeletecache", "/tmp/zte"}, "", false},
  };
  for (const Case& c : cases) {
    ConversionArguments args;
    ASSERT_TRUE(ParseArguments(c.args, &args));
    EXPECT_EQ(args.par_file, "a.par");
    EXPECT_EQ(args.destination, "out");
    EXPECT_EQ(args.zte_folder, c.zte_folder) << c.args.size();
    // The last argument is streamed because the argument count alone does not tell rows of equal
    // length apart.
    EXPECT_EQ(args.delete_cache, c.delete_cache) << c.args.back();
  }
}

// The two functions judge the extension differently: "x.PAR" fails HasParExtension, yet
// ParBaseName still gives "x". For "dir/a.par.par" the folder and both extensions go, which leaves
// "a".
TEST(ParFileName, ExtensionIsCaseSensitiveAndBaseNameDropsEveryOccurrence) {
  struct Case {
    std::string file;
    bool is_par;
    std::string base_name;
  };
  const Case cases[] = {
      {"x.par", true, "x"},
      {"x.PAR", false, "x"},
      {"dir/a.par.par", true, "a"},
      {"/abs/My Drive.par", true, "My Drive"},
      {"noext", false, "noext"},
      // A command-line path is native: on POSIX a backslash is no separator.
      {"my\\drive.par", true, "my\\drive"},
      {"/abs/a.b\\c.par", true, "a.b\\c"},
      {"dir\\x.par.par", true, "dir\\x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasParExtension(c.file), c.is_par) << c.file;
    EXPECT_EQ(ParBaseName(c.file), c.base_name) << c.file;
  }
}

}  // namespace
}  // namespace par2ztt
