#include "par2ztt/follow_up_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "testing/files.h"
#include "testing/scratch_dir.h"

namespace par2ztt {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::ScratchDir;

TEST(RunEdsSteps, VersionNameWithTheFieldSeparatorDoesNotReachZtNet) {
  struct Case {
    std::string version_name;
    std::string zt_net_args;  // empty: not started
    std::string tail;
  };
  const Case cases[] = {
      {"DM4", "/importeds:{eds}|{ztt}|DM4\n", "\nExecuting ZT_Net to import EDS file ...\n"},
      {"Rel|/x", "",
       "\nExecuting ZT_Net to import EDS file ...\n"
       "par2ztt: ZT_Net not started: \"Rel|/x\" contains \"|\"\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string root = dir.path().string();
    dir.WriteStandIn("Catalog/make-eds", 0, "printf eds > \"$2\"");
    const std::string zt_net = dir.WriteStandIn("ZT_Net/ZT_Net", 0);
    const FollowUpInput input{root,       root + "/Catalog/", root + "/a.par", "a",
                              root + "/", root + "/a.ztt",    c.version_name};
    std::ostringstream out;
    RunEdsSteps(input, "make-eds", out);
    const std::string eds = root + "/a.eds";
    EXPECT_EQ(out.str(), "\nCreating EDS file " + eds + "\n" + c.tail);
    if (c.zt_net_args.empty()) {
      // No .args file means that ZT_Net was never started, which the printed message alone would
      // not prove.
      EXPECT_FALSE(fs::exists(zt_net + ".args"));
    } else {
      EXPECT_EQ(ReadFile(zt_net + ".args"), "/importeds:" + eds + "|" + root + "/a.ztt|DM4\n");
    }
  }
}

TEST(RunConfigurationStep, MissingPar2zteIsReportedOnItsOwnLine) {
  ScratchDir dir;
  const std::string root = dir.path().string();
  const FollowUpInput input{root, root + "/Catalog/", "/p/a.par", "a", "/o/", "/o/a.ztt", "A"};
  std::ostringstream out;
  // Nothing was placed under ConversionTools in this fresh folder, so the start fails. The other
  // paths need not exist, as they are only passed on.
  RunConfigurationStep(input, "/z/", out);
  EXPECT_EQ(out.str(), "\nExecuting par2zte to create /z/a.orx\npar2ztt: " + root +
                           "/ConversionTools/par2zte: cannot start: No such file or directory\n");
}

}  // namespace
}  // namespace par2ztt
