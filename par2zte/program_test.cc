// The built programs run as real child processes: par2zte on its own, and
// par2ztt starting par2zte after it has written a template.

#include <gtest/gtest.h>

#include "testing/files.h"
#include "testing/par_files.h"
#include "testing/programs.h"
#include "testing/tools_root_fixture.h"

namespace {

namespace fs = std::filesystem;
using base::EnvironmentChanges;
using testkit::ReadFile;

// No display and no terminal: like a script or CI job.
EnvironmentChanges Unattended(const fs::path& root) {
  // nullopt takes a variable away, so the display of a desktop on which the tests run doesn't
  // reach the child process.
  return {{"VADAVURADIZA", root.string()},
          {"QT_QPA_PLATFORM", std::nullopt},
          {"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt}};
}

// Standard output and error together, as a user would see them.
base::ProcessResult RunProgram(const std::vector<std::string>& argv,
                                  const EnvironmentChanges& env,
                                  std::chrono::seconds limit = std::chrono::seconds(60)) {
  base::ProcessOptions options;
  options.environment = env;
  options.output_mode = base::OutputMode::kMerged;
  // A program left waiting for an answer would otherwise hang the tests.
  options.time_limit = limit;
  return testkit::RunProgram(argv, options);
}

class ProgramTest : public testkit::ToolsRootTest {
 protected:
  void SetUp() override {
    ToolsRootTest::SetUp();
    // Messages show this VER record as version DM 4.12.
    par_ = Write("ParFiles/demo.par", std::string("[VER]\nDM 4 12\n") + testkit::kThreeParameters);
  }
  std::string par_;
};

TEST_F(ProgramTest, WithoutAnyoneToAskTheRunIsCancelledAndTheOutputKept) {
  // The old content shows whether a cancelled run touched the output file.
  const std::string output = Write("out/demo.orx", "previous");
  const char* kNoDisplay = "no display and standard input is no terminal";
  // The offscreen platform counts as no display even though its variable is set. The last case
  // expects the text about a display that can't be opened, which takes a par2zte built with
  // dialogs; without them DISPLAY plays no part in the choice.
  const struct {
    const char* name;
    const char* value;
    const char* why;  // the question was answered Cancel
  } surroundings[] = {
      {"", "", kNoDisplay},
      {"QT_QPA_PLATFORM", "offscreen", kNoDisplay},
      // A display that cannot be opened: Qt would abort; the program must not.
      {"DISPLAY", ":4711", "the display cannot be opened and standard input is no terminal"},
  };
  for (const auto& s : surroundings) {
    SCOPED_TRACE(s.name);
    EnvironmentChanges env = Unattended(root_);
    // The first case has an empty name and runs with the unattended surroundings unchanged.
    if (*s.name != '\0') env[s.name] = s.value;
    const auto run =
        RunProgram({PAR2ZTE_BINARY, "none.ztt", par_, output}, env, std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 3);
    // Searched for as one piece, so the order counts: the abort with its reason, then why the
    // question was answered Cancel, then the error. Text before and after it is left open.
    EXPECT_NE(run.out.find("PAR2ZTE - Conversion started\n\nConversion aborted.\n\npar2zte: " +
                           par_ + " (version DM 4.12): template none.ztt: no such file\n" +
                           "par2zte: the question whether to choose another template was "
                           "answered Cancel: " +
                           s.why + "\n\nconversion error.0\n\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFile(output), "previous");
  }
}

TEST_F(ProgramTest, WritesTheConfiguration) {
  Write("Catalog/Drives/demo.ztt", "<devicetemplate/>");
  // No output file is given, so demo.par loses its last four characters and gains .orx, which puts
  // demo.orx in the same folder.
  const auto run = RunProgram({PAR2ZTE_BINARY, (root_ / "Catalog/Drives/demo.ztt").string(), par_},
                              Unattended(root_));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(ReadFile(root_ / "ParFiles/demo.orx").find("<template>Drives/demo.ztt</template>"),
            std::string::npos);
}

// par2ztt with a zte folder runs the installed par2zte
// (<tools root>/ConversionTools/par2zte), which writes the configuration
// beside the template.
TEST_F(ProgramTest, Par2zttRunsPar2zteAfterWritingTheTemplate) {
  const std::string par2ztt = PAR2ZTT_BINARY;
  // A symbolic link can be made to a file that doesn't exist, so a missing program is caught here
  // rather than as a puzzling failure to start.
  ASSERT_TRUE(fs::exists(par2ztt)) << par2ztt;
  fs::create_directories(root_ / "ConversionTools");
  fs::create_symlink(par2ztt, root_ / "ConversionTools/par2ztt");
  fs::create_symlink(PAR2ZTE_BINARY, root_ / "ConversionTools/par2zte");
  const fs::path drives = root_ / "Catalog/Drives";
  fs::create_directories(drives);

  // The same folder is passed twice, for the template and for the configuration, so demo.ztt and
  // demo.orx end up side by side.
  const auto run = RunProgram({(root_ / "ConversionTools/par2ztt").string(), par_, drives.string(),
                               drives.string(), "/nodeletecache"},
                              Unattended(root_));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Executing par2zte to create " + (drives / "demo.orx").string()),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("par2zte - Conversion completed."), std::string::npos) << run.out;
  const std::string configuration = ReadFile(drives / "demo.orx");
  EXPECT_NE(configuration.find("<template>Drives/demo.ztt</template>"), std::string::npos)
      << configuration;
  // A parameter value in the result shows that more than the template reference was carried over.
  EXPECT_NE(configuration.find("<parval ipa=\"300\">12.5</parval>"), std::string::npos)
      << configuration;
}

}  // namespace
