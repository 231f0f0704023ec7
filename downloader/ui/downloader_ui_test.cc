// The dialog on Qt's offscreen platform, driven like a user would: controls
// found by object name, questions answered through testkit::ScriptedPrompts,
// downloads run against the drive simulator on a pseudo-terminal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/process_runner.h"
#include "downloader/serial_port.h"
#include "downloader/sim/srecord_writer.h"
#include "downloader/status.h"
#include "downloader/ui/kld58_downloader_dialog.h"
#include "downloader/ui/path_edit.h"
#include "testing/interactive_process.h"
#include "testing/find_widget.h"
#include "testing/programs.h"
#include "testing/qt_application.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_prompts.h"

namespace kld58 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Test data with byte i equal to i * 11 + seed modulo 256: seed 1 gives 1, 12, 23 and so on, and
// byte 24 wraps from 265 to 9. As 11 is odd, the sequence repeats only after 256 bytes, so
// neighbouring 32-byte blocks differ. The seed keeps the three files from starting alike.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 11 + seed);
  return data;
}

// Gives each test its own files, prompts and dialog. A test usually starts a simulator, puts its
// port into settings_, calls Enter, scripts the answer to the power question and then clicks. The
// order matters, because the dialog asks its questions inside the click.
class DownloaderDialogTest : public ::testing::Test {
 protected:
  // Qt needs a QApplication before the first widget is constructed, so this runs once, ahead of
  // every SetUp.
  static void SetUpTestSuite() { testkit::EnsureQtApplication("KLD58_Downloader"); }

  void SetUp() override {
    settings_.boot_file = Write("boot.sre", FormatSRecordFile(0xFA40, Pattern(120, 1), 16));
    settings_.loader_file = Write("loader.sre", FormatSRecordFile(0x1000, Pattern(200, 2), 32));
    settings_.firmware_file = Write("fw.sre", FormatSRecordFile(0x20000, Pattern(1500, 3), 32));
    // The dialog is built from default settings and an empty device list, not from settings_. The
    // defaults can thus be tested as they are, and a test that downloads has to call Enter first.
    // The dialog gets only a pointer to prompts_, which must outlive it.
    dialog_ = std::make_unique<CKLD58_DownloaderDlg>(DownloaderSettings(),
                                                     std::vector<std::string>{}, &prompts_);
    // Every status line shown, with the button's text at that moment.
    QObject::connect(dialog_.get(), &CKLD58_DownloaderDlg::statusChanged,
                     [this](const QString& text) {
                       // The button is read inside the signal handler, so each pair shows whether
                       // the label had already changed when the status did. Polling afterwards
                       // could not tell.
                       shown_.push_back({text, ButtonText()});
                     });
    dialog_->show();
  }

  // The dialog has to go before the members do. They are destroyed in reverse order, so shown_ and
  // simulator_ would otherwise die first, while the dialog's signal handler still appends to
  // shown_ and a running download still talks to the simulator.
  void TearDown() override { dialog_.reset(); }

  std::string Write(const std::string& name, const std::string& text) {
    return dir_.Write(name, text);
  }

  // Runs the simulator with `options` and returns its first output line, which the tests use as
  // the port name. The program path goes in front, as the first element of the command. A second
  // call starts the new process before the assignment destroys the old one, so the two overlap
  // briefly.
  std::string StartSimulator(std::vector<std::string> options) {
    options.insert(options.begin(), KLD58_SIM_PATH);
    simulator_ = std::make_unique<testkit::InteractiveProcess>(options);
    return simulator_->FirstLine(10s);
  }

  // Searches the fixture's dialog_ only. A test that builds a dialog of its own has to call
  // findChild on that one.
  template <typename T>
  T* Find(const char* name) {
    return testkit::FindWidget<T>(dialog_.get(), name);
  }
  QString Status() { return Find<QLabel>("statusLabel")->text(); }
  QString ButtonText() { return Find<QPushButton>("downloadButton")->text(); }

  // Keeps the event loop running until the status line reads `text`.
  bool WaitForStatus(const QString& text, int limit_ms = 30000) {
    // qWait handles events between the looks at the label, without which a status from the worker
    // could not arrive. A status that comes and goes within one wait is missed, so the order of
    // statuses is checked through shown_ instead. If `text` is already showing, this returns at
    // once, so waiting for the same text after a second click would prove nothing.
    QElapsedTimer timer;
    timer.start();
    while (Status() != text && timer.elapsed() < limit_ms) QTest::qWait(5);
    // Read once more, because the loop also ends when the time is up.
    return Status() == text;
  }

  // Types the settings into the controls as a user would.
  void Enter(const DownloaderSettings& s) {
    // setEditText takes text that is not in the list, which a pseudo-terminal's name is not. Baud
    // rate and adapter are left alone here; a test that needs other values sets those two combos
    // itself.
    Find<QComboBox>("portCombo")->setEditText(QString::fromStdString(s.port));
    Find<QLineEdit>("bootFileEdit")->setText(QString::fromStdString(s.boot_file));
    Find<QLineEdit>("loaderFileEdit")->setText(QString::fromStdString(s.loader_file));
    Find<QLineEdit>("firmwareFileEdit")->setText(QString::fromStdString(s.firmware_file));
  }

  // The click is delivered before this returns, and the dialog's prompts run inside it. Answers
  // must therefore be scripted beforehand, and questions and messages can be checked right after.
  // The same button reads "Abort" during a download, so a second call then stops it.
  void ClickDownload() { QTest::mouseClick(Find<QPushButton>("downloadButton"), Qt::LeftButton); }

  testkit::ScratchDir dir_;
  // The files are filled in by SetUp; the port stays at its default until a test sets it.
  DownloaderSettings settings_;
  testkit::ScriptedPrompts prompts_;
  std::unique_ptr<CKLD58_DownloaderDlg> dialog_;
  std::unique_ptr<testkit::InteractiveProcess> simulator_;
  // Pairs of status text and button text, in the order the dialog reported them.
  std::vector<std::pair<QString, QString>> shown_;
};

// Saves a picture of `dialog` for the documentation into the build tree.
void SaveScreenshot(QWidget* dialog, const char* name) {
  // Qt picks the image format from the name's ending, so `name` needs one such as ".png". A failed
  // save fails the test but lets it run on.
  const QString shot = QString::fromStdString((testkit::BinaryDir() / name).string());
  EXPECT_TRUE(dialog->grab().save(shot)) << shot.toStdString();
}

TEST_F(DownloaderDialogTest, OpensWithTheDefaults) {
  EXPECT_EQ(dialog_->windowTitle(), "KLD58 Downloader");
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowCloseButtonHint);
  const struct {
    const char* name;
    QString text;
  } texts[] = {
      {"portLabel", "Port"},
      {"baudLabel", "Baudrate"},
      {"adapterLabel", "Adapter"},
      {"bootFileLabel", "Boot File"},
      {"loaderFileLabel", "Programming utility"},
      {"firmwareFileLabel", "KLD58 Firmware File"},
      {"statusCaptionLabel", "Status :"},
      {"statusLabel", "StandBy"},
  };
  for (const auto& t : texts) EXPECT_EQ(Find<QLabel>(t.name)->text(), t.text) << t.name;
  const struct {
    const char* name;
    QString text;
  } buttons[] = {{"downloadButton", "Do Download"},
                 {"bootBrowseButton", "Browse"},
                 {"loaderBrowseButton", "Browse"},
                 {"firmwareBrowseButton", "Browse"},
                 {"closeButton", "Close"}};
  for (const auto& b : buttons) EXPECT_EQ(Find<QPushButton>(b.name)->text(), b.text) << b.name;
  const struct {
    const char* name;
    QStringList items;
    QString current;
  } combos[] = {
      // The list holds the machine's devices (none here); COM1 is /dev/ttyS0.
      {"portCombo", {}, "/dev/ttyS0"},
      {"baudCombo", {"9600", "19200", "38400", "57600", "115200"}, "9600"},
      {"adapterCombo", {"PCI SERVICE", "PCI 485/PCI COM"}, "PCI SERVICE"},
  };
  // The texts are editable, so the current one need not be among the items: the port combo has no
  // items and still shows /dev/ttyS0.
  for (const auto& c : combos) {
    QComboBox* combo = Find<QComboBox>(c.name);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, c.items) << c.name;
    EXPECT_EQ(combo->currentText(), c.current) << c.name;
    EXPECT_TRUE(combo->isEditable()) << c.name;
  }
  EXPECT_EQ(Find<QLineEdit>("bootFileEdit")->text(), "Boots_ne.sre");
  EXPECT_EQ(Find<QLineEdit>("loaderFileEdit")->text(), "Apu_ne.sre");
  EXPECT_EQ(Find<QLineEdit>("firmwareFileEdit")->text(), "");
  QProgressBar* progress = Find<QProgressBar>("progressBar");
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->maximum(), 100);
  // Close being the default button is what AbortButtonStopsTheDownload relies on when it presses
  // Enter.
  EXPECT_TRUE(Find<QPushButton>("closeButton")->isDefault());
  EXPECT_TRUE(Find<QPushButton>("closeButton")->isEnabled());
  // isVisible is also false while the window is hidden. It says something about the label here
  // because SetUp has already shown the dialog.
  EXPECT_FALSE(Find<QLabel>("detailLabel")->isVisible());
  // Resizable, so that long paths can be given room.
  EXPECT_TRUE(dialog_->isSizeGripEnabled());
  EXPECT_LT(dialog_->minimumWidth(), dialog_->maximumWidth());

  SaveScreenshot(dialog_.get(), "kld58_downloader.png");
}

TEST(DownloaderProgramTest, HelpPrintsTheKeysInsteadOfOpeningTheDialog) {
  for (const char* option : {"--help", "-h"}) {
    // No display at all: the help must not need one.
    base::ProcessOptions options;
    // The platform setting is dropped along with the displays: with an offscreen platform
    // inherited, a program that created its QApplication before reading the option could still
    // print the help and pass.
    options.environment = {{"QT_QPA_PLATFORM", std::nullopt},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt}};
    // Ends the run if the program opens its dialog after all and waits for a user.
    options.time_limit = 10s;
    const base::ProcessResult result = base::RunProcess({KLD58_DOWNLOADER_PATH, option}, options);
    EXPECT_EQ(result.exit_code, 0) << option << result.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(result.out.rfind("Usage: KLD58_Downloader [ZTEx=... COM:n] [BR=rate] [ADP=n]\n", 0),
              0u)
        << result.out;
    // The time follows from the framing: 512 KiB are 16384 records of 32 bytes, each costing 39
    // bytes out and 1 back. At 10 bits a byte that makes 6553600 bits, or 682.67 seconds at 9600
    // baud, shown as 11:23.
    for (const char* text : {"9600 baud", "BR=rate", "ADP=n", "take 11:23"})
      EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_EQ(result.err, "");
  }
}

// A path longer than its field shows its start and its file name; the
// tooltip and the download get the whole path.
TEST_F(DownloaderDialogTest, LongPathsAreElidedWithTheWholePathInTheTooltip) {
  const std::string folder = "/srv/commissioning/plant-7/line-3/drives/kld58/firmware/release";
  const std::string path = folder + "/KLD58_application_v4.12.3.sre";
  DownloaderSettings s = settings_;
  s.firmware_file = path;
  Enter(s);
  // At its smallest size the dialog leaves the field too narrow for the path. The wait after it
  // lets the layout and paint events run before the shown text is read.
  dialog_->resize(dialog_->minimumSizeHint());
  QTest::qWait(10);
  auto* edit = dialog_->findChild<PathEdit*>("firmwareFileEdit");
  ASSERT_NE(edit, nullptr);
  // shownText is the shortened form on display, while text() keeps the full path that a download
  // would open. The ellipsis, U+2026, must sit between a readable start and the file's ending.
  const QString shown = edit->shownText();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("/srv/")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(".sre")) << shown.toStdString();
  EXPECT_EQ(edit->toolTip().toStdString(), path);
  EXPECT_EQ(edit->text().toStdString(), path);
  // Room enough: the whole path shows.
  dialog_->resize(1400, dialog_->height());
  QTest::qWait(10);
  EXPECT_EQ(edit->shownText().toStdString(), path);
}

TEST_F(DownloaderDialogTest, PresetPortSelectsTheFirstMatchingItemOrIsTyped) {
  // COMn stands for /dev/ttyS(n-1), so COM3 finds the first device, and the partial name
  // /dev/ttyUSB finds /dev/ttyUSB0. An index of -1 marks a port that no item matches; for those
  // only the text is compared.
  const struct {
    const char* port;
    int index;
    const char* text;
  } cases[] = {{"COM3", 0, "/dev/ttyS2"},
               {"/dev/ttyUSB", 1, "/dev/ttyUSB0"},
               {"COM2", -1, "/dev/ttyS1"},
               {"/dev/pts/9", -1, "/dev/pts/9"}};
  for (const auto& c : cases) {
    DownloaderSettings settings;
    settings.port = c.port;
    CKLD58_DownloaderDlg dialog(settings, {"/dev/ttyS2", "/dev/ttyUSB0"}, &prompts_);
    auto* combo = dialog.findChild<QComboBox*>("portCombo");
    EXPECT_EQ(combo->currentText(), c.text) << c.port;
    if (c.index >= 0) {
      EXPECT_EQ(combo->currentIndex(), c.index) << c.port;
    }
    // A typed port is shown without being added to the list.
    EXPECT_EQ(combo->count(), 2);
  }
}

TEST_F(DownloaderDialogTest, EscapeLeavesTheDialogOpen) {
  // By default QDialog answers Escape by rejecting, which hides the window. Visibility is the
  // telling check, since result() is 0 both for a rejected dialog and for one not yet finished.
  QTest::keyClick(dialog_.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), 0);
}

TEST_F(DownloaderDialogTest, RefusesSettingsAndFilesWithAMessage) {
  const std::string empty;
  // Cases for settings, for opening the file and for its content. The two records of the last file
  // are alike except for the checksum in their final two digits, so both cannot hold: one bad line
  // after a good one is enough to refuse the file.
  const struct {
    const char* baud;
    const char* adapter;
    std::string firmware;
    QString caption;
    QString text;
  } cases[] = {
      {"1234", "PCI SERVICE", settings_.firmware_file, "KLD58 Downloader",
       "Baudrate \"1234\" is not one of 9600, 19200, 38400, 57600, 115200."},
      {"9600", "USB", settings_.firmware_file, "KLD58 Downloader",
       "Adapter \"USB\" is not one of PCI SERVICE, PCI 485/PCI COM."},
      {"9600", "PCI SERVICE", empty, "File Error", "Error opening KLD58 Firmware file"},
      {"9600", "PCI SERVICE", "/nonexistent.sre", "File Error",
       "Error opening KLD58 Firmware file"},
      // Read and checked before the port is opened: nothing reaches the drive.
      {"9600", "PCI SERVICE", Write("bad.sre", "S10601001234565C\nS1060100123456FF\n"),
       "File Error", "Error in Application file."},
  };
  for (const auto& c : cases) {
    // All cases share one dialog and one record of prompts, so the record is emptied to make the
    // count below apply to this case alone.
    prompts_.ClearRecord();
    DownloaderSettings s = settings_;
    // A port that cannot be opened proves the order of the checks: if the port were tried first,
    // its own error would appear in place of the expected message.
    s.port = "/dev/kld58-no-such-port";
    s.firmware_file = c.firmware;
    Enter(s);
    // Both combos are set in each case, after Enter, so a wrong value from the case before does
    // not carry over.
    Find<QComboBox>("baudCombo")->setEditText(c.baud);
    Find<QComboBox>("adapterCombo")->setEditText(c.adapter);
    ClickDownload();
    ASSERT_EQ(prompts_.messages().size(), 1u) << c.text.toStdString();
    EXPECT_EQ(prompts_.messages()[0].caption, c.caption.toStdString());
    EXPECT_EQ(prompts_.messages()[0].text, c.text.toStdString());
    EXPECT_TRUE(prompts_.questions().empty());
    EXPECT_EQ(ButtonText(), "Do Download");
  }
}

TEST_F(DownloaderDialogTest, MissingPortGivesThePortError) {
  DownloaderSettings s = settings_;
  s.port = "/dev/kld58-no-such-port";
  // Settings and files are good here, so the attempt gets as far as opening the port. No answer is
  // scripted, as the power question comes only once the port is open.
  Enter(s);
  ClickDownload();
  ASSERT_EQ(prompts_.messages().size(), 1u);
  EXPECT_EQ(prompts_.messages()[0].caption, "Serial Port Error");
  EXPECT_EQ(prompts_.messages()[0].text, "Error opening serial line");
  EXPECT_EQ(prompts_.messages()[0].detail, "/dev/kld58-no-such-port: No such file or directory");
}

TEST_F(DownloaderDialogTest, BrowseButtonsFillTheirFileWithTheirFilter) {
  const struct {
    const char* button;
    const char* edit;
    const char* filter;
  } cases[] = {
      {"bootBrowseButton", "bootFileEdit", "KLD58 Boot Files"},
      {"loaderBrowseButton", "loaderFileEdit", "KLD58 Loader Files"},
      {"firmwareBrowseButton", "firmwareFileEdit", "KLD58 Firmware Files"},
  };
  for (const auto& c : cases) {
    // The path carries the name of the field it belongs to, so a button that filled another field
    // would be noticed. The file need not exist, because picking does not open it.
    const QString picked = QString("/picked/%1.sre").arg(c.edit);
    prompts_.AddFile(picked.toStdString());
    QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
    ASSERT_FALSE(prompts_.file_questions().empty());
    // The record is not cleared between cases and grows with each click, so the latest entry is
    // the one to compare.
    EXPECT_EQ(prompts_.file_questions().back().filters,
              (std::vector<base::FileFilter>{
                  {c.filter, {"*.sre", "*.s19", "*.s28", "*.s37", "*.srec", "*.mot"}},
                  {"All Files", {"*"}}}));
    EXPECT_EQ(Find<QLineEdit>(c.edit)->text(), picked);
    prompts_.AddFile(std::nullopt);  // cancelled: the file stays
    QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>(c.edit)->text(), picked);
  }
}

TEST_F(DownloaderDialogTest, DownloadThenCloseWithTheReminder) {
  // At the line's pace, so that the picture catches the firmware on its way.
  settings_.port = StartSimulator({"--once", "--baud", "19200"});
  ASSERT_FALSE(settings_.port.empty());
  Enter(settings_);
  // Picks the second adapter and 38400 baud, so this run does not use the defaults.
  Find<QComboBox>("adapterCombo")->setCurrentIndex(1);
  Find<QComboBox>("baudCombo")->setCurrentIndex(2);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_EQ(prompts_.questions().size(), 1u);
  EXPECT_EQ(prompts_.questions()[0].icon, base::MessageIcon::kQuestion);
  EXPECT_EQ(prompts_.questions()[0].caption, "KLD58 Downloader");
  EXPECT_EQ(prompts_.questions()[0].text,
            "Power OFF the drive, Close S0 jumper on R-KLD58 board, then power ON the drive");
  QProgressBar* bar = Find<QProgressBar>("progressBar");
  QElapsedTimer timer;
  timer.start();
  // Waits for a moment in mid-transfer. 1500 bytes in 32-byte records are 46 full ones and one of
  // 28, or 46 * 40 + 36 = 1876 bytes on the line: about 0.98 seconds at 19200 baud, long enough
  // for a look every 5 ms. The other two conditions keep the loop from running forever.
  while (!(Status().startsWith("Sending Firmware file") && bar->value() >= 40) &&
         Status() != "All done" && timer.elapsed() < 30000)
    QTest::qWait(5);
  // Holds only while the download is still running, so it also fails if the loop above ended on
  // "All done".
  EXPECT_FALSE(Find<QPushButton>("closeButton")->isEnabled());
  SaveScreenshot(dialog_.get(), "kld58_downloader_running.png");
  ASSERT_TRUE(WaitForStatus("All done")) << Status().toStdString();
  EXPECT_EQ(ButtonText(), "Do Download");
  EXPECT_TRUE(Find<QPushButton>("closeButton")->isEnabled());
  // The first status appears before the button turns into "Abort", hence the different label in
  // the first pair.
  const std::vector<std::pair<QString, QString>> expected = {
      {"Synchronizing with the drive...", "Do Download"},
      {"Sending Boot file...", "Abort"},
      {"Syncronizing again...", "Abort"},
      {"Sending Loader file...", "Abort"},
      {"Starting Loader...", "Abort"},
      {"Clearing FLASH offsets...", "Abort"},
      {"Erasing FLASH...", "Abort"},
      {"Sending Application file...", "Abort"},
  };
  // At least 11 entries: the 8 fixed ones, one or more firmware reports, then the check and "All
  // done". This keeps the indexes below in range and on different entries.
  ASSERT_GT(shown_.size(), expected.size() + 2);
  EXPECT_EQ(std::vector(shown_.begin(), shown_.begin() + 8), expected);
  EXPECT_EQ(shown_[8].first, "Sending Firmware file - 32 bytes");
  EXPECT_EQ(shown_.end()[-2].first, "Checking FLASH...");
  EXPECT_EQ(shown_.back().first, "All done");
  EXPECT_TRUE(dialog_->download_done());
  EXPECT_EQ(bar->value(), 100);
  EXPECT_FALSE(Find<QLabel>("detailLabel")->isVisible());
  EXPECT_EQ(simulator_->Wait(10s).exit_code, 0) << simulator_->err();
  SaveScreenshot(dialog_.get(), "kld58_downloader_done.png");

  // Closing after a successful download brings up the reminder to open the jumper again. It is a
  // message, not a question, so no answer is scripted.
  Find<QPushButton>("closeButton")->click();
  ASSERT_EQ(prompts_.messages().size(), 1u);
  EXPECT_EQ(prompts_.messages()[0].caption, "KLD58 Downloader");
  EXPECT_EQ(prompts_.messages()[0].icon, base::MessageIcon::kInformation);
  EXPECT_EQ(prompts_.messages()[0].text,
            "Power OFF the drive, Open S0 jumper on R-KLD58 board, then power ON the drive");
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(DownloaderDialogTest, FailureAfterEraseNeedsNoReminder) {
  settings_.port = StartSimulator({});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("All done"));
  // The second download erases the flash, then the drive fails the check.
  // (A broken firmware file no longer gets that far: it is refused before
  // anything is sent.)
  Find<QComboBox>("portCombo")
      ->setEditText(QString::fromStdString(StartSimulator({"--wrong-answer", "verify"})));
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("Failed checking FLASH"));
  // The flag describes the latest attempt, so the success of the first download does not linger.
  // With it false, Close shows no reminder.
  EXPECT_FALSE(dialog_->download_done());
  Find<QPushButton>("closeButton")->click();
  EXPECT_TRUE(prompts_.messages().empty());
}

// An attempt that a bad file refuses, after a download that went through, is
// not shown beside the old "All done" and a full bar.
TEST_F(DownloaderDialogTest, RefusedAttemptAfterADownloadClearsTheView) {
  settings_.port = StartSimulator({});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("All done"));
  // Without a full bar and "All done" first, finding the bar at 0 and "StandBy" later would not
  // show that anything was cleared.
  ASSERT_EQ(Find<QProgressBar>("progressBar")->value(), 100);
  prompts_.ClearRecord();
  Find<QLineEdit>("firmwareFileEdit")
      ->setText(QString::fromStdString(Write("bad.sre", "S1060100123456FF\n")));
  // No answer is scripted for this click: the file is refused before the power question is
  // reached.
  ClickDownload();
  ASSERT_EQ(prompts_.messages().size(), 1u);
  EXPECT_EQ(prompts_.messages()[0].text, "Error in Application file.");
  EXPECT_EQ(Status(), "StandBy");
  EXPECT_EQ(Find<QProgressBar>("progressBar")->value(), 0);
  EXPECT_FALSE(Find<QLabel>("detailLabel")->isVisible());
}

// A failure of the drive says below its status what the drive answered.
TEST_F(DownloaderDialogTest, DriveFailureShowsWhatTheDriveAnswered) {
  settings_.port = StartSimulator({"--wrong-answer", "clear-offsets"});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("Failed clearing FLASH offsets.")) << Status().toStdString();
  QLabel* detail = Find<QLabel>("detailLabel");
  EXPECT_TRUE(detail->isVisible());
  EXPECT_EQ(detail->text(),
            "the drive answered 0xAD in clear-offsets where 0x52 ('R') was expected");
  SaveScreenshot(dialog_.get(), "kld58_downloader_drive_failed.png");
}

// The reason of a failure is in the window, the bar is emptied, and the
// dialog may be closed again.
TEST_F(DownloaderDialogTest, FailureShowsItsReason) {
  // With 47 records in the firmware file, record 20 falls in mid-transfer, when some progress has
  // already been made that the failure must take back.
  settings_.port = StartSimulator({"--drop-in", "application-record:20"});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("Serial line error")) << Status().toStdString();
  QLabel* detail = Find<QLabel>("detailLabel");
  EXPECT_TRUE(detail->isVisible());
  // Only the presence of a reason is checked, not its wording, unlike the drive's wrong answer in
  // the test before.
  EXPECT_FALSE(detail->text().isEmpty());
  EXPECT_EQ(Find<QProgressBar>("progressBar")->value(), 0);
  EXPECT_TRUE(Find<QPushButton>("closeButton")->isEnabled());
  EXPECT_EQ(ButtonText(), "Do Download");
  SaveScreenshot(dialog_.get(), "kld58_downloader_failed.png");
}

TEST_F(DownloaderDialogTest, AbortButtonStopsTheDownload) {
  // A drive that goes silent during the erase holds the download in that state, which leaves time
  // to press keys and abort.
  settings_.port = StartSimulator({"--silent-in", "erase"});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("Erasing FLASH..."));
  EXPECT_EQ(ButtonText(), "Abort");
  // Enter presses the default button, Close, which is off while this runs.
  QTest::keyClick(dialog_.get(), Qt::Key_Return);
  EXPECT_TRUE(dialog_->isVisible());
  ClickDownload();
  // If the download ran into its own timeout instead, the status would read "Timeout error." and
  // this wait would fail.
  ASSERT_TRUE(WaitForStatus("Aborted by user", 5000));
  EXPECT_EQ(ButtonText(), "Do Download");
  // Opening the port again is the test that the dialog has let it go. A single try must do here,
  // so the port has to be free by the time the abort is reported.
  SerialPort port;
  EXPECT_TRUE(port.Open(settings_.port, 0).ok) << "the port must be closed";
}

TEST_F(DownloaderDialogTest, DecliningThePromptClosesThePort) {
  settings_.port = StartSimulator({});
  Enter(settings_);
  prompts_.AddOk(false);
  ClickDownload();
  EXPECT_EQ(prompts_.questions().size(), 1u);
  // Cancelling leaves the status as it was, since the first new text is set only once the user
  // confirms.
  EXPECT_EQ(Status(), "StandBy");
  EXPECT_EQ(ButtonText(), "Do Download");
  SerialPort port;
  QElapsedTimer timer;
  timer.start();
  // The port may take a moment to become free after the click returns, so opening it is retried
  // for up to 2 seconds.
  bool reopened = false;
  while (!(reopened = port.Open(settings_.port, 0).ok) && timer.elapsed() < 2000) QTest::qWait(5);
  EXPECT_TRUE(reopened);
}

// Close is off while a download runs, but the window may still go (the
// session ends): the worker must not hang it.
TEST_F(DownloaderDialogTest, DestroyingTheDialogDuringADownloadDoesNotHang) {
  // The silent drive leaves the worker waiting for an answer that does not come, the state in
  // which joining it could block. There is no check after the reset: the test passes by getting
  // past it, and TearDown then finds the pointer already empty.
  settings_.port = StartSimulator({"--silent-in", "erase"});
  Enter(settings_);
  prompts_.AddOk(true);  // the power question
  ClickDownload();
  ASSERT_TRUE(WaitForStatus("Erasing FLASH..."));
  dialog_.reset();  // the worker stops with the dialog
}

}  // namespace
}  // namespace kld58
