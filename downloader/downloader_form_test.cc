// The dialog's rules without a dialog: the controls' texts for given
// settings, the refusal of texts that are no list item, and what the status
// line, the bar and the button show as reports come in.
#include "downloader/downloader_form.h"

#include <gtest/gtest.h>

#include "downloader/status.h"

namespace kld58 {
namespace {

TEST(DownloaderFormTest, FieldsForSettings) {
  const DownloaderForm form({"/dev/ttyUSB0"});
  const struct {
    const char* port;
    int baud_index;
    int adapter_index;
    DownloaderFields fields;
  } cases[] = {
      {"COM1", 0, 0, {"COM1", "9600", "PCI SERVICE", "Boots_ne.sre", "Apu_ne.sre", ""}},
      {"COM3", 4, 1, {"COM3", "115200", "PCI 485/PCI COM", "Boots_ne.sre", "Apu_ne.sre", ""}},
      // The first item that begins with the port, else the port as typed.
      {"COM", 0, 0, {"COM1", "9600", "PCI SERVICE", "Boots_ne.sre", "Apu_ne.sre", ""}},
      {"/dev/ttyUSB",
       0,
       0,
       {"/dev/ttyUSB0", "9600", "PCI SERVICE", "Boots_ne.sre", "Apu_ne.sre", ""}},
      {"/dev/pts/7", 0, 0, {"/dev/pts/7", "9600", "PCI SERVICE", "Boots_ne.sre", "Apu_ne.sre", ""}},
      // An index outside its list shows no item.
      {"COM2", 5, -1, {"COM2", "", "", "Boots_ne.sre", "Apu_ne.sre", ""}},
  };
  for (const auto& c : cases) {
    DownloaderSettings settings;
    settings.port = c.port;
    settings.baud_index = c.baud_index;
    settings.adapter_index = c.adapter_index;
    EXPECT_EQ(form.FieldsFor(settings), c.fields) << c.port << " " << c.baud_index;
  }
  EXPECT_EQ(form.port_items(),
            (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0"}));
}

TEST(DownloaderFormTest, ReadsListItemsAndRefusesOtherTexts) {
  const DownloaderForm form({});
  const struct {
    const char* baud;
    const char* adapter;
    int baud_index;  // -1: refused
    int adapter_index;
    const char* refusal;
  } cases[] = {
      {"9600", "PCI SERVICE", 0, 0, ""},
      {" 57600 ", "PCI 485/PCI COM", 3, 1, ""},
      {"1234", "PCI SERVICE", -1, 0,
       "Baudrate \"1234\" is not one of 9600, 19200, 38400, 57600, 115200."},
      {"960", "PCI SERVICE", -1, 0,
       "Baudrate \"960\" is not one of 9600, 19200, 38400, 57600, 115200."},
      {"9600", "USB", 0, -1, "Adapter \"USB\" is not one of PCI SERVICE, PCI 485/PCI COM."},
      {"", "", -1, -1, "Baudrate \"\" is not one of 9600, 19200, 38400, 57600, 115200."},
  };
  for (const auto& c : cases) {
    const DownloaderFields fields{" /dev/ttyS1 ", c.baud, c.adapter, "b.sre", "l.sre", "f.sre"};
    DownloaderSettings settings;
    outside::Message refusal;
    const bool ok = form.Read(fields, &settings, &refusal);
    EXPECT_EQ(ok, c.baud_index >= 0 && c.adapter_index >= 0) << c.baud << "/" << c.adapter;
    EXPECT_EQ(refusal.text, c.refusal);
    if (!ok) {
      EXPECT_EQ(refusal.caption, "KLD58 Downloader");
      continue;
    }
    EXPECT_EQ(settings.port, "/dev/ttyS1");
    EXPECT_EQ(settings.baud_index, c.baud_index);
    EXPECT_EQ(settings.adapter_index, c.adapter_index);
    EXPECT_EQ(settings.boot_file + settings.loader_file + settings.firmware_file,
              "b.srel.sref.sre");
  }
}

// One report as the link gives it.
struct Report {
  enum Kind { kStatus, kProgress, kBytes, kStarted, kSynchronizing } kind;
  int value = 0;
  const char* detail = "";
};

void Apply(DownloaderForm& form, const Report& report) {
  switch (report.kind) {
    case Report::kStatus:
      form.Status(report.value, report.detail);
      break;
    case Report::kProgress:
      form.Progress(report.value);
      break;
    case Report::kBytes:
      form.FirmwareBytes(report.value);
      break;
    case Report::kStarted:
      form.Started();
      break;
    case Report::kSynchronizing:
      form.Synchronizing();
      break;
  }
}

TEST(DownloaderFormTest, ViewFollowsTheReports) {
  using R = Report;
  const struct {
    const char* name;
    std::vector<Report> reports;
    DownloaderView view;
    bool done;
  } cases[] = {
      {"opened", {}, {"StandBy", 0, "", 0, "Do Download"}, false},
      {"confirmed",
       {{R::kSynchronizing}},
       {"Synchronizing with the drive...", 1, "", 0, "Do Download"},
       false},
      {"started",
       {{R::kSynchronizing}, {R::kStarted}, {R::kStatus, StatusBoot}, {R::kProgress, 40}},
       {"Sending Boot file...", 2, "", 40, "Abort"},
       false},
      {"resync starts the bar afresh",
       {{R::kStarted}, {R::kProgress, 100}, {R::kStatus, StatusResync}},
       {"Syncronizing again...", 1, "", 0, "Abort"},
       false},
      {"firmware bytes",
       {{R::kStarted}, {R::kStatus, StatusApplication}, {R::kBytes, 32}, {R::kBytes, 32}},
       {"Sending Firmware file - 32 bytes", 3, "", 0, "Abort"},
       false},
      {"all done",
       {{R::kStarted}, {R::kStatus, StatusCheck}, {R::kProgress, 100}, {R::kStatus, StatusDone}},
       {"All done", 2, "", 100, "Do Download"},
       true},
      {"erase clears done",
       {{R::kStatus, StatusDone}, {R::kStarted}, {R::kStatus, StatusErase}},
       {"Erasing FLASH...", 2, "", 0, "Abort"},
       false},
      {"failure after erase keeps its detail",
       {{R::kStatus, StatusDone},
        {R::kStarted},
        {R::kStatus, StatusErase},
        {R::kStatus, StatusApplicationFileError, "bad.sre:1: checksum"}},
       {"Error in Application file.", 3, "bad.sre:1: checksum", 0, "Do Download"},
       false},
      {"the next start clears the detail",
       {{R::kStatus, StatusTimeout, "no reply"}, {R::kStarted}},
       {"Timeout error.", 1, "", 0, "Abort"},
       false},
      {"unknown codes keep the text; a negative one still ends",
       {{R::kStarted}, {R::kStatus, StatusLoader}, {R::kStatus, 1}, {R::kStatus, -4}},
       {"Sending Loader file...", 1, "", 0, "Do Download"},
       false},
      {"aborted",
       {{R::kStarted}, {R::kStatus, StatusAborted}},
       {"Aborted by user", 1, "", 0, "Do Download"},
       false},
  };
  for (const auto& c : cases) {
    DownloaderForm form({});
    for (const Report& report : c.reports) Apply(form, report);
    EXPECT_EQ(form.view(), c.view) << c.name << ": " << form.view().status;
    EXPECT_EQ(form.download_done(), c.done) << c.name;
    EXPECT_EQ(form.NeedsCloseReminder(), c.done) << c.name;
  }
}

TEST(DownloaderFormTest, StatusSaysWhetherTheDownloadEnded) {
  DownloaderForm form({});
  for (int code : std::initializer_list<int>{StatusBoot, StatusResync, StatusErase, StatusCheck, 1})
    EXPECT_FALSE(form.Status(code, "")) << code;
  for (int code : std::initializer_list<int>{StatusSerialError, StatusDone, StatusAborted, -4})
    EXPECT_TRUE(form.Status(code, "")) << code;
}

TEST(DownloaderFormTest, QuestionsAndMessages) {
  const struct {
    outside::Message message;
    outside::MessageIcon icon;
    const char* caption;
    const char* text;
  } cases[] = {
      {DownloaderForm::PowerOnQuestion(), outside::MessageIcon::kQuestion, "KLD58 Downloader",
       "Power OFF the drive, Close S0 jumper on R-KLD58 board, then power ON the drive"},
      {DownloaderForm::CloseReminder("KLD58_Downloader"), outside::MessageIcon::kNone,
       "KLD58_Downloader",
       "Power OFF the drive, Open S0 jumper on R-KLD58 board, then power ON the drive"},
      {DownloaderForm::StartRefused(5), outside::MessageIcon::kNone, "Serial Port Error",
       "Error 5 sending data to KLD58"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.icon, c.icon) << c.text;
    EXPECT_EQ(c.message.caption, c.caption);
    EXPECT_EQ(c.message.text, c.text);
  }
  SetupResult setup;
  setup.status = SetupResult::Status::FileError;
  setup.caption = "File Error";
  setup.headline = "Error opening boot file";
  setup.Fail({"boot.sre"}, "No such file or directory");
  const outside::Message failure = DownloaderForm::SetupFailure(setup);
  EXPECT_EQ(failure.caption + "|" + failure.text + "|" + failure.detail,
            "File Error|Error opening boot file|boot.sre: No such file or directory");
}

TEST(DownloaderFormTest, FileQuestionsOfferTheirFilesThenAll) {
  const struct {
    DownloaderFile file;
    const char* filter;
  } cases[] = {{DownloaderFile::kBoot, "KLD58 Boot Files"},
               {DownloaderFile::kLoader, "KLD58 Loader Files"},
               {DownloaderFile::kFirmware, "KLD58 Firmware Files"}};
  for (const auto& c : cases) {
    const outside::OpenFileQuestion question = DownloaderForm::FileQuestion(c.file);
    EXPECT_EQ(question.filters,
              (std::vector<outside::FileFilter>{{c.filter, {"*.sre"}}, {"All Files", {"*"}}}));
    EXPECT_TRUE(question.required_folder.empty());
    EXPECT_TRUE(question.initial_folder.empty()) << "the current folder";
  }
}

TEST(ProgressFilterTest, PassesChangesAndEachNewPhasesFirstPercentage) {
  ProgressFilter filter;
  const struct {
    int status;  // reported before the percentage; -1000: none
    int percent;
    bool passes;
  } steps[] = {
      {-1000, 0, true},          {-1000, 0, false},
      {-1000, 1, true},          {-1000, 1, false},
      {StatusBoot, 1, true},     {-1000, 100, true},
      {StatusCheck, 100, false}, {StatusResync, 100, true},
      {StatusLoader, 100, true}, {StatusApplication, 100, true},
      {StatusErase, 100, false},
  };
  int i = 0;
  for (const auto& s : steps) {
    if (s.status != -1000) filter.OnStatus(s.status);
    EXPECT_EQ(filter.Passes(s.percent), s.passes) << "step " << i;
    ++i;
  }
}

}  // namespace
}  // namespace kld58
