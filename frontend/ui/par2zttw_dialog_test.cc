// The par2zttW dialog on Qt's offscreen platform, driven as a user would:
// controls found by object name, file dialogs and messages answered by a
// script, and the converter played by a small shell script in a scratch
// tools root that prints in pieces and waits where the test says.
#include "frontend/ui/par2zttw_dialog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "frontend/settings_file.h"
#include "testing/files.h"
#include "testing/find_widget.h"
#include "testing/modal_dialogs.h"
#include "testing/programs.h"
#include "testing/qt_application.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_prompts.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) { return testkit::ReadFile(file); }

std::vector<std::string> Lines(const fs::path& file) {
  return testkit::Lines(testkit::ReadFile(file));
}

// Runs the event loop until `done` holds or `seconds` pass.
bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before each wait, so one that already holds returns at once. qWait
  // keeps handling events; a plain sleep would hold back the QProcess signals that most conditions
  // here depend on.
  while (!done()) {
    if (timer.elapsed() > seconds * 1000) return false;
    QTest::qWait(10);
  }
  return true;
}

// Whether process `pid` has ended (gone, or a zombie nobody reaped yet).
bool ProcessEnded(pid_t pid) {
  // Signal 0 delivers nothing and only probes for the process. A zombie still answers the probe,
  // which is why its state is read from /proc next.
  if (::kill(pid, 0) != 0) return true;
  const std::string stat = Contents("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the program name in parentheses, and that name may itself hold spaces
  // or parentheses, so the last ')' counts. In "42 (sleep) Z 1" it is at index 9 and the state at
  // 11. Text without a ')' counts as not ended, and callers ask again through WaitFor.
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

pid_t PidIn(const fs::path& file) {
  // The script writes this file while the test runs, so it may not be there yet.
  WaitFor([&] { return !Contents(file).empty(); });
  // The leading "0" keeps stol from throwing on an empty text: that gives 0, while "0123\n" gives
  // 123, read as decimal up to the line break.
  return static_cast<pid_t>(std::stol("0" + Contents(file)));
}

// Gives each test a scratch folder with a tools root, a place for a scripted converter and a
// settings path, so that nothing of the user's is read or written. The usual order is
// WriteConverter, Open, Fill, then Convert; prompts_ takes the place of real file dialogs and
// message boxes.
class Par2zttWDialogTest : public ::testing::Test {
 protected:
  // Widgets can only be made once a QApplication exists, so it is set up before the first test.
  static void SetUpTestSuite() { testkit::EnsureQtApplication("par2zttW"); }

  void SetUp() override {
    dir_ = scratch_.path();
    // The space in the name makes each run also a check that paths with spaces survive.
    tools_root_ = dir_ / "tools root";
    program_folder_ = tools_root_ / "ConversionTools";
    fs::create_directories(program_folder_);
    // Only the path is set; the "config" folder is not created, so saving the settings has to cope
    // with its absence.
    settings_file_ = dir_ / "config" / kSettingsFileName;
  }

  // The dialog goes first: its destructor ends a converter that still runs, which may be using the
  // scratch folder, and it holds a pointer to prompts_.
  void TearDown() override { dialog_.reset(); }

  // The stand-in converter: records its arguments, working folder and the
  // settings file as it found them, counts its starts, then runs `body`.
  // $d is the scratch folder; `gate` waits until the test creates $d/go.
  void WriteConverter(const std::string& body) {
    const fs::path script = program_folder_ / "par2ztt";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before anyone runs it. "$@" in quotes keeps an argument with spaces on one line. `args`,
    // `pwd` and `settings` are overwritten by each run, while `starts` is appended to and so has
    // one line per run.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "d='" << dir_.string() << "'\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args\"\n"
                          << "pwd > \"$d/pwd\"\n"
                          << "cat '" << settings_file_.string() << "' > \"$d/settings\"\n"
                          << "echo start >> \"$d/starts\"\n"
                          << "gate() { while [ ! -e \"$d/go\" ]; do sleep 0.02; done; }\n"
                          << body << "\n";
    // A file made by ofstream is not executable, and QProcess could not start it.
    fs::permissions(script, fs::perms::owner_all);
  }

  void Open(std::string tools_root) {
    // A second Open replaces the dialog; the old one is destroyed only after the new one is built.
    // Both use the same prompts_, whose record therefore carries over until ClearRecord.
    dialog_ = std::make_unique<Par2zttWDialog>(
        DialogSetup{program_folder_, std::move(tools_root), settings_file_}, &prompts_);
    dialog_->show();
  }
  void Open() { Open(tools_root_.string()); }

  template <typename T>
  T* Find(const char* name) {
    // Looked up at each call, not kept, because Open may have put another dialog in place.
    return testkit::FindWidget<T>(dialog_.get(), name);
  }

  void Fill(const std::string& par, const std::string& config, bool generate,
            const std::string& folder) {
    Find<QLineEdit>("parametersFileEdit")->setText(QString::fromStdString(par));
    Find<QLineEdit>("configurationFileEdit")->setText(QString::fromStdString(config));
    // A change of the box runs ShowFields through its toggled signal. The folder can be set after
    // it even when the box is off, since a disabled line edit still takes setText.
    Find<QCheckBox>("generateCheck")->setChecked(generate);
    Find<QLineEdit>("destinationEdit")->setText(QString::fromStdString(folder));
  }

  std::string Output() { return Find<QPlainTextEdit>("outputBox")->toPlainText().toStdString(); }

  // Clicks Convert and waits for the closing line.
  void ConvertAndWait() {
    bool finished = false;
    // Connected before the click, so an early end is not missed, and disconnected afterwards
    // because the lambda refers to a local variable. A converter that fails to start does not emit
    // this signal; tests of that case wait for running() to turn false instead.
    auto connection = QObject::connect(dialog_.get(), &Par2zttWDialog::conversionFinished,
                                       [&] { finished = true; });
    QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return finished; })) << Output();
    QObject::disconnect(connection);
  }

  // Which of the dialog's controls are enabled, by object name.
  std::string Enabled() {
    std::string names;
    for (const char* name :
         {"parametersFileLabel", "parametersFileEdit", "parametersFileBrowse",
          "configurationFileLabel", "configurationFileEdit", "configurationFileBrowse",
          "generateCheck", "destinationLabel", "destinationEdit", "destinationBrowse",
          "convertButton", "exitButton"}) {
      // Names are joined by single spaces in the order of the list above, so the constants below
      // have to keep that same order to compare equal.
      if (Find<QWidget>(name)->isEnabled()) names += std::string(names.empty() ? "" : " ") + name;
    }
    return names;
  }

  static constexpr const char* kAllEnabled =
      "parametersFileLabel parametersFileEdit parametersFileBrowse configurationFileLabel "
      "configurationFileEdit configurationFileBrowse generateCheck destinationLabel "
      "destinationEdit destinationBrowse convertButton exitButton";
  // The idle state with generate unticked: the three destination controls are off and everything
  // else is on.
  static constexpr const char* kAllButDestination =
      "parametersFileLabel parametersFileEdit parametersFileBrowse configurationFileLabel "
      "configurationFileEdit configurationFileBrowse generateCheck convertButton exitButton";

  testkit::ScratchDir scratch_;
  fs::path dir_, tools_root_, program_folder_, settings_file_;
  testkit::ScriptedPrompts prompts_;
  std::unique_ptr<Par2zttWDialog> dialog_;
};

TEST_F(Par2zttWDialogTest, StartsWithTheRememberedFieldsAndTheCaptions) {
  ASSERT_TRUE(WriteSettingsFile(settings_file_, {"/p/a.par", "/c/conv.xml", "/out"}));
  Open();
  EXPECT_EQ(dialog_->windowTitle(), "par2zttW");
  EXPECT_FALSE(dialog_->windowIcon().isNull());
  EXPECT_EQ(Find<QLineEdit>("parametersFileEdit")->text(), "/p/a.par");
  EXPECT_EQ(Find<QLineEdit>("configurationFileEdit")->text(), "/c/conv.xml");
  EXPECT_EQ(Find<QLineEdit>("destinationEdit")->text(), "/out");
  EXPECT_TRUE(Find<QCheckBox>("generateCheck")->isChecked());
  EXPECT_EQ(Find<QCheckBox>("generateCheck")->text(), "Generate orx file");
  EXPECT_EQ(Find<QLabel>("destinationLabel")->text(), "orx destination folder");
  EXPECT_TRUE(Find<QPushButton>("convertButton")->isDefault());
  EXPECT_TRUE(Find<QPlainTextEdit>("outputBox")->isReadOnly());
  EXPECT_EQ(Enabled(), kAllEnabled);

  // Generate switches the destination row.
  Find<QCheckBox>("generateCheck")->click();
  EXPECT_EQ(Enabled(), kAllButDestination);
  Find<QCheckBox>("generateCheck")->click();
  EXPECT_EQ(Enabled(), kAllEnabled);
}

TEST_F(Par2zttWDialogTest, AboutBoxFromTheHelpMenu) {
  Open();
  QAction* about = Find<QAction>("aboutAction");
  EXPECT_EQ(about->text(), "&About par2zttW...");
  EXPECT_TRUE(Find<QMenu>("helpMenu")->actions().contains(about));
  QString title, text;
  bool has_icon = false;
  // Set up before the trigger, because ShowAbout blocks in exec() until the box is closed. The
  // Return key pressed here closes it, so trigger() comes back with title, text and has_icon
  // filled in.
  testkit::OnNextModal(
      [&](QWidget* box) {
        title = box->windowTitle();
        text = box->findChild<QLabel*>("aboutText")->text();
        has_icon = !box->findChild<QLabel*>("aboutIcon")->pixmap().isNull();
        QTest::keyClick(box, Qt::Key_Return);
      },
      dialog_.get());
  about->trigger();
  EXPECT_EQ(title, "About par2zttW");
  EXPECT_EQ(text, "par2zttW Version 1.0");
  EXPECT_TRUE(has_icon);
}

TEST_F(Par2zttWDialogTest, EmptyFieldsRefuseConvert) {
  WriteConverter("exit 0");
  Open();
  struct Case {
    const char *par, *config;
    bool generate;
    const char* folder;
  };
  // Each case leaves one needed field empty. The folder is needed only with generate on, so the
  // third case ticks the box.
  const Case cases[] = {
      {"", "/c.xml", false, "/out"},
      {"/a.par", "", false, "/out"},
      {"/a.par", "/c.xml", true, ""},
  };
  for (const Case& c : cases) {
    prompts_.ClearRecord();
    Fill(c.par, c.config, c.generate, c.folder);
    QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
    EXPECT_EQ(prompts_.asked(),
              std::vector<std::string>{"par2zttW - Error: Fill all input fields."})
        << c.par << "|" << c.config << "|" << c.folder;
    EXPECT_FALSE(dialog_->running());
  }
  // Nothing was started or remembered.
  EXPECT_FALSE(fs::exists(dir_ / "starts"));
  EXPECT_FALSE(fs::exists(settings_file_));
  EXPECT_EQ(Output(), "");
}

TEST_F(Par2zttWDialogTest, BrowseButtonsFillTheFields) {
  struct Case {
    const char* button;
    const char* edit;
    std::optional<std::string> answer;
    std::string asked;
    std::string filter;  // of a file question
    std::string shown;
  };
  // A file question opens in the folder of the current path, "/old" for "/old/a.par"; the folder
  // question opens at the current folder itself, "/old/out".
  const Case cases[] = {
      {"parametersFileBrowse", "parametersFileEdit", "/new/b.par", "open: /old", "*.par",
       "/new/b.par"},
      // A cancelled file dialog keeps the path.
      {"parametersFileBrowse", "parametersFileEdit", std::nullopt, "open: /old", "*.par",
       "/old/a.par"},
      {"configurationFileBrowse", "configurationFileEdit", "/new/d.xml", "open: /old", "*.xml",
       "/new/d.xml"},
      {"configurationFileBrowse", "configurationFileEdit", std::nullopt, "open: /old", "*.xml",
       "/old/c.xml"},
      {"destinationBrowse", "destinationEdit", "/new out", "folder: /old/out", "", "/new out"},
      // A cancelled folder browser empties the folder.
      {"destinationBrowse", "destinationEdit", std::nullopt, "folder: /old/out", "", ""},
  };
  Open();
  for (const Case& c : cases) {
    // Filled anew for each case, since the one before may have changed or emptied a field.
    Fill("/old/a.par", "/old/c.xml", true, "/old/out");
    prompts_.ClearRecord();
    // An empty filter marks the folder question, which takes its answer from AddFolder.
    if (c.filter.empty()) {
      prompts_.AddFolder(c.answer);
    } else {
      prompts_.AddFile(c.answer);
    }
    QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
    EXPECT_EQ(prompts_.asked(), std::vector<std::string>{c.asked}) << c.button;
    if (!c.filter.empty()) {
      // A hard assertion, because the next line reads element 0.
      ASSERT_EQ(prompts_.file_questions().size(), 1u);
      EXPECT_EQ(prompts_.file_questions()[0].filters.at(0).patterns,
                std::vector<std::string>{c.filter});
    }
    EXPECT_EQ(Find<QLineEdit>(c.edit)->text().toStdString(), c.shown) << c.button;
  }
}

TEST_F(Par2zttWDialogTest, ALongPathIsRememberedWhole) {
  // Longer than the 259 characters of a Windows path, as deep folders give.
  const std::string par = "/" + std::string(300, 'p') + "/a.par";
  const std::string config = "/c/" + std::string(600, 'c') + ".xml";
  WriteConverter("exit 0");
  Open();
  Fill(par, config, false, "");
  ConvertAndWait();
  // The next session starts from the stored paths and converts the same file.
  Open();
  EXPECT_EQ(Find<QLineEdit>("parametersFileEdit")->text().toStdString(), par);
  EXPECT_EQ(Find<QLineEdit>("configurationFileEdit")->text().toStdString(), config);
  Find<QCheckBox>("generateCheck")->setChecked(false);
  ConvertAndWait();
  EXPECT_EQ(Lines(dir_ / "args"), (std::vector<std::string>{par, config}));
}

TEST_F(Par2zttWDialogTest, ArgumentsReachTheConverterUnchanged) {
  struct Case {
    bool generate;
    std::vector<std::string> arguments;
  };
  // Quotes of both kinds, spaces, $HOME and * would all come out changed if a shell handled the
  // command line. The folder's leading space and trailing slash would show any trimming or tidying
  // of paths.
  const std::string par = "/my files/a \"quoted\" 'b'.par";
  const std::string config = "/c/conv $HOME *.xml";
  const Case cases[] = {
      {true, {par, config, " /out dir/"}},
      // Without generate the folder is left out, filled in or not.
      {false, {par, config}},
  };
  WriteConverter("exit 0");
  Open();
  for (const Case& c : cases) {
    Fill(par, config, c.generate, " /out dir/");
    ConvertAndWait();
    // The script rewrites `args` at each start, so the second case has to find two lines and not
    // the three of the first.
    EXPECT_EQ(Lines(dir_ / "args"), c.arguments) << c.generate;
    EXPECT_EQ(Lines(dir_ / "pwd"), std::vector<std::string>{program_folder_.string()});
    // Remembered before the converter started, generate or not.
    EXPECT_EQ(ParseSettings(Contents(dir_ / "settings")),
              (RememberedFields{par, config, " /out dir/"}));
  }
}

TEST_F(Par2zttWDialogTest, OutputArrivesInPiecesAndASecondConvertIsImpossible) {
  // "Straße" with its two-byte character split across two writes.
  WriteConverter(
      "printf 'par2ztt - Conv'; gate; printf 'ersion started\\r\\nStra\\303'; sleep 0.2;"
      " printf '\\237e\\n'; exit 0");
  Open();
  Fill("/a.par", "/c.xml", true, "/out");
  bool finished = false;
  QObject::connect(dialog_.get(), &Par2zttWDialog::conversionFinished, [&] { finished = true; });
  QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);

  // The first piece is shown while the converter still runs.
  ASSERT_TRUE(WaitFor([&] { return Output() == "par2ztt - Conv"; })) << Output();
  EXPECT_TRUE(dialog_->running());
  // While a run is on, only Exit can be used.
  EXPECT_EQ(Enabled(), "exitButton");
  // Three attempts at a second run: a click on the disabled button, Return for the default button,
  // and a direct call of the slot, which gets past the disabled button and is stopped only by the
  // running() check in OnConvert.
  QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
  QTest::keyClick(dialog_.get(), Qt::Key_Return);
  QMetaObject::invokeMethod(dialog_.get(), "OnConvert");

  // Creating this file opens the gate the script is waiting at.
  std::ofstream(dir_ / "go") << "";
  ASSERT_TRUE(WaitFor([&] { return finished; })) << Output();
  // The carriage return is gone and the bytes \303 and \237, written 0.2 seconds apart, have
  // become one character. The literal is split after \x9F because a following "e" would be read as
  // another hex digit.
  EXPECT_EQ(Output(),
            "par2ztt - Conversion started\nStra\xC3\x9F"
            "e\npar2ztt succeeded with exit code 0\n");
  // One line means one start, so none of the three attempts got through.
  EXPECT_EQ(Lines(dir_ / "starts").size(), 1u);
  EXPECT_FALSE(dialog_->running());
  EXPECT_EQ(Enabled(), kAllEnabled);
}

TEST_F(Par2zttWDialogTest, AGrandchildEndsWithTheConverter) {
  // The grandchild keeps the output pipe open; the run still ends when the
  // converter does, and takes the grandchild with it.
  WriteConverter("sleep 300 & echo $! > \"$d/grandchild\"; echo 'Output dir is x'; exit 3");
  Open();
  Fill("/a.par", "/c.xml", false, "");
  ConvertAndWait();
  EXPECT_EQ(Output(), "Output dir is x\npar2ztt failed with exit code 3\n");
  const pid_t grandchild = PidIn(dir_ / "grandchild");
  // Ending the group only sends a signal, so the process may take a moment to go. The limit of 5
  // seconds is far below the 300 it would sleep, so it cannot have ended by itself.
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(grandchild); }, 5)) << grandchild;
}

TEST_F(Par2zttWDialogTest, ExitWhileRunningEndsTheProcessGroup) {
  WriteConverter(
      "sleep 300 & echo $! > \"$d/grandchild\"; echo $$ > \"$d/child\"; echo running;"
      " while :; do sleep 0.05; done");
  Open();
  Fill("/a.par", "/c.xml", false, "");
  QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
  // The script prints "running" after writing both process ids, so once the text is shown both
  // files are complete.
  ASSERT_TRUE(WaitFor([&] { return Output() == "running\n"; })) << Output();
  const pid_t child = PidIn(dir_ / "child");
  const pid_t grandchild = PidIn(dir_ / "grandchild");

  // The click returns only after reject() has ended the group and waited for the converter. The
  // script loops for ever, so nothing but the signal can have stopped it.
  QTest::mouseClick(Find<QPushButton>("exitButton"), Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->running());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(child) && ProcessEnded(grandchild); }, 5));
  // The dialog is hidden but still exists, so its output can be read. The closing line is there
  // because reject() leaves the signals connected while it waits.
  EXPECT_EQ(Output(), "running\npar2ztt failed: ended by signal 9\n");
}

TEST_F(Par2zttWDialogTest, AConverterThatCannotStartIsReportedAndNothingStaysHeld) {
  struct Case {
    const char* name;
    std::string tools_root;
    std::function<void()> prepare;
    std::string why = "";  // after the fixed line
  };
  const Case cases[] = {
      {"tools root unset", "", [] {},
       "par2zttW: the tools root is not known: set the environment variable VADAVURADIZA to the "
       "folder the tools are installed in (the one holding Catalog/)\n"},
      {"converter missing", tools_root_.string(), [] {},
       "par2zttW: " + (program_folder_ / "par2ztt").string() + " does not exist\n"},
      {"converter not executable", tools_root_.string(),
       [&] {
         WriteConverter("exit 0");
         fs::permissions(program_folder_ / "par2ztt",
                         fs::perms::owner_read | fs::perms::owner_write);
       },
       "par2zttW: " + (program_folder_ / "par2ztt").string() + " cannot be run: "},
      {"tools root a file", (program_folder_ / "par2ztt").string(),
       [&] { WriteConverter("exit 0"); },
       "par2zttW: " + (program_folder_ / "par2ztt" / "ConversionTools" / "par2ztt").string() +
           " does not exist\n"},
  };
  const std::string kFixedLine = "FATAL ERROR: unable to run par2ztt\n";
  for (const Case& c : cases) {
    fs::remove(program_folder_ / "par2ztt");
    c.prepare();
    Open(c.tools_root);
    Fill("/a.par", "/c.xml", false, "");
    QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !dialog_->running(); })) << c.name;
    // The fixed line, then the reason on one line of its own; the system's
    // words for a refused start vary, only their lead is fixed.
    const std::string output = Output();
    EXPECT_EQ(output.substr(0, kFixedLine.size() + c.why.size()), kFixedLine + c.why) << c.name;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
    EXPECT_EQ(output.back(), '\n') << output;
    EXPECT_EQ(Enabled(), kAllButDestination) << c.name;
  }
  // Once the converter is in place, the next Convert runs it.
  WriteConverter("echo converted");
  Open();
  Fill("/a.par", "/c.xml", false, "");
  QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !dialog_->running(); }));
  fs::remove(program_folder_ / "par2ztt");
  QTest::mouseClick(Find<QPushButton>("convertButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !dialog_->running(); }));
  WriteConverter("echo again");
  ConvertAndWait();
  EXPECT_EQ(Output(),
            "converted\npar2ztt succeeded with exit code 0\n"
            "FATAL ERROR: unable to run par2ztt\n"
            "par2zttW: " +
                (program_folder_ / "par2ztt").string() +
                " does not exist\n"
                "again\npar2ztt succeeded with exit code 0\n");
}

// The real converter on the shipped examples, in a scratch copy of the
// example tools root; pictures of the dialog before and after are saved
// when DT_SCREENSHOT_DIR names a folder.
TEST_F(Par2zttWDialogTest, ConvertsAnExampleWithTheRealConverter) {
  // The tools root already exists from SetUp, so the examples are copied into it.
  fs::copy(FRONTEND_EXAMPLES_DIR, tools_root_, fs::copy_options::recursive);
  fs::copy(PAR2ZTT_PATH, program_folder_ / "par2ztt");
  fs::copy(PAR2ZTE_PATH, program_folder_ / "par2zte");
  const fs::path configurations = tools_root_ / "Configurations";
  fs::create_directory(configurations);
  ::setenv("VADAVURADIZA", tools_root_.c_str(), 1);

  // The converter inherits the variable set above from this process; the dialog gets its tools
  // root through Open and does not read the variable.
  Open();
  dialog_->resize(720, 520);
  Fill((tools_root_ / "ParFiles" / "demo_drive_412.par").string(),
       (tools_root_ / "Config" / "conversion.xml").string(), true, configurations.string());
  testkit::Screenshot(dialog_.get(), "par2zttw_before");

  ConvertAndWait();
  ::unsetenv("VADAVURADIZA");
  const std::string output = Output();
  // Pieces are looked for one by one, so other output may stand between them. A leading "\n"
  // demands that the text starts a line.
  for (const char* expected :
       {"PAR2ZTT - Rel. 1.0", "par2ztt - Conversion started\n", "Executing par2zte to create ",
        "\npar2ztt - Conversion completed.\n", "\npar2ztt succeeded with exit code 0\n"}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << " in\n" << output;
  }
  // Both results take their base name from the parameter file: the .ztt lands in the catalog below
  // the tools root, the .orx in the destination folder from the form.
  EXPECT_TRUE(fs::is_regular_file(tools_root_ / "Catalog/Drives/Servo/demo_drive_412.ztt"));
  EXPECT_TRUE(fs::is_regular_file(configurations / "demo_drive_412.orx"));
  testkit::Screenshot(dialog_.get(), "par2zttw_after");
}

// Help needs no display and opens no dialog; an argument that neither Qt
// nor the program knows is named.
TEST(Par2zttWProgram, HelpAndUnknownArguments) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string out_start, err_start;
  } cases[] = {
      {{"--help"}, 0, "usage: par2zttW ", ""},
      {{"-h"}, 0, "usage: par2zttW ", ""},
      {{"-platform", "offscreen", "--bogus"}, 2, "", "par2zttW: unknown argument --bogus\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{PAR2ZTTW_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    base::ProcessOptions options;
    options.environment = {{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", std::nullopt}};
    const base::ProcessResult run = testkit::RunProgram(argv, options);
    EXPECT_EQ(run.exit_code, c.exit_code) << argv.back();
    EXPECT_TRUE(run.out.starts_with(c.out_start)) << run.out;
    EXPECT_NE(run.err.find(c.err_start), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace frontend
