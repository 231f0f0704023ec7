// The dialog's rules without a dialog: the controls' texts for given
// settings, the refusal of texts that are no list item, and what the status
// line, the bar and the button show as reports come in.
#include "downloader/downloader_form.h"

#include <gtest/gtest.h>

#include "downloader/status.h"

namespace kld58 {
namespace {

// Goes from settings to texts. The ports include ttyS10 but not ttyS1, which lets COM2 show the
// digit rule: its device /dev/ttyS1 has no exact match and ends in a digit, so PortItem returns -1
// and FieldsFor shows the device itself. A plain prefix search would have chosen /dev/ttyS10.
TEST(DownloaderFormTest, FieldsForSettings) {
  const std::vector<std::string> ports = {"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10",
                                          "/dev/ttyUSB0"};
  const DownloaderForm form(ports);
  // Builds the expected texts; the defaults are the items at index 0 of the baud and adapter
  // lists. The file names are those a default-constructed DownloaderSettings must hold, because
  // the loop below sets only the port and the two indices and FieldsFor copies the names
  // unchanged.
  const auto fields = [](const char* port, const char* baud = "9600",
                         const char* adapter = "PCI SERVICE") {
    return DownloaderFields{port, baud, adapter, "Boots_ne.sre", "Apu_ne.sre", ""};
  };
  const struct {
    const char* port;
    // Index into the five baud texts: 4 gives 115200, while 5 is one past the end, where ItemAt
    // returns an empty text instead of reading beyond the list.
    int baud_index;
    int adapter_index;
    DownloaderFields fields;
  } cases[] = {
      // A launching tool's COMn is the device it names on this system.
      {"COM1", 0, 0, fields("/dev/ttyS0")},
      {"COM3", 4, 1, fields("/dev/ttyS2", "115200", "PCI 485/PCI COM")},
      {"COM11", 0, 0, fields("/dev/ttyS10")},
      // Not in the list: typed, and never taken for a longer number.
      {"COM2", 0, 0, fields("/dev/ttyS1")},
      {"/dev/ttyS1", 0, 0, fields("/dev/ttyS1")},
      // The first item that begins with a port without a number.
      {"/dev/ttyUSB", 0, 0, fields("/dev/ttyUSB0")},
      {"COM", 0, 0, fields("COM")},
      {"/dev/pts/7", 0, 0, fields("/dev/pts/7")},
      // An index outside its list shows no item.
      {"COM1", 5, -1, fields("/dev/ttyS0", "", "")},
  };
  for (const auto& c : cases) {
    DownloaderSettings settings;
    settings.port = c.port;
    settings.baud_index = c.baud_index;
    settings.adapter_index = c.adapter_index;
    EXPECT_EQ(form.FieldsFor(settings), c.fields) << c.port << " " << c.baud_index;
  }
  // The list is the machine's devices.
  EXPECT_EQ(form.port_items(), ports);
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
    base::Message refusal;
    const bool ok = form.Read(fields, &settings, &refusal);
    EXPECT_EQ(ok, c.baud_index >= 0 && c.adapter_index >= 0) << c.baud << "/" << c.adapter;
    EXPECT_EQ(refusal.text, c.refusal);
    if (!ok) {
      EXPECT_EQ(refusal.caption, "KLD58 Downloader");
      EXPECT_EQ(refusal.icon, base::MessageIcon::kWarning);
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
  enum Kind { kStatus, kProgress, kBytes, kStarted, kSynchronizing, kNewAttempt } kind;
  // The status code, the percentage or the byte count, depending on the kind; kStarted and
  // kSynchronizing ignore it.
  int value = 0;
  // Read only for kStatus. It must not be null, because Apply turns it into a std::string.
  const char* detail = "";
};

void Apply(DownloaderForm& form, const Report& report) {
  switch (report.kind) {
    case Report::kStatus:
      form.Status(static_cast<StatusCode>(report.value), report.detail);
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
    case Report::kNewAttempt:
      form.NewAttempt();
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
      {"opened", {}, {"StandBy", 0, "", 0, "Do Download", true}, false},
      // From the confirmed prompt to the end, Abort is the way out.
      {"confirmed",
       {{R::kSynchronizing}},
       {"Synchronizing with the drive...", 1, "", 0, "Do Download", false},
       false},
      {"started",
       {{R::kSynchronizing}, {R::kStarted}, {R::kStatus, kStatusBoot}, {R::kProgress, 40}},
       {"Sending Boot file...", 2, "", 40, "Abort", false},
       false},
      {"resync starts the bar afresh",
       {{R::kSynchronizing}, {R::kStarted}, {R::kProgress, 100}, {R::kStatus, kStatusResync}},
       {"Syncronizing again...", 2, "", 0, "Abort", false},
       false},
      {"firmware bytes",
       {{R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusApplication},
        {R::kBytes, 32},
        {R::kBytes, 32}},
       {"Sending Firmware file - 32 bytes", 4, "", 0, "Abort", false},
       false},
      // The application's percentages stop short of 100; the end fills the bar.
      {"all done",
       {{R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusCheck},
        {R::kProgress, 97},
        {R::kStatus, kStatusDone}},
       {"All done", 3, "", 100, "Do Download", true},
       true},
      {"erase clears done",
       {{R::kStatus, kStatusDone}, {R::kSynchronizing}, {R::kStarted}, {R::kStatus, kStatusErase}},
       {"Erasing FLASH...", 3, "", 0, "Abort", false},
       false},
      // A failure empties the bar and says why in the window.
      {"failure after erase keeps its detail",
       {{R::kStatus, kStatusDone},
        {R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusErase},
        {R::kStatus, kStatusApplication},
        {R::kProgress, 40},
        {R::kStatus, kStatusApplicationFileError, "bad.sre:1: checksum"}},
       {"Error in Application file.", 5, "bad.sre:1: checksum", 0, "Do Download", true},
       false},
      {"line failure",
       {{R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusLoader},
        {R::kProgress, 50},
        {R::kStatus, kStatusSerialError, "line hung up"}},
       {"Serial line error", 3, "line hung up", 0, "Do Download", true},
       false},
      {"time-out names the phase the drive did not answer in",
       {{R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusErase},
        {R::kStatus, kStatusTimeout}},
       {"Timeout error.", 3, "The drive did not answer in time during \"Erasing FLASH...\".", 0,
        "Do Download", true},
       false},
      {"time-out before the first answer",
       {{R::kSynchronizing}, {R::kStarted}, {R::kStatus, kStatusTimeout}},
       {"Timeout error.", 2,
        "The drive did not answer in time during \"Synchronizing with the drive...\".", 0,
        "Do Download", true},
       false},
      {"the next start clears the detail",
       {{R::kSynchronizing}, {R::kStatus, kStatusSerialError, "no reply"}, {R::kSynchronizing}},
       {"Synchronizing with the drive...", 3, "", 0, "Do Download", false},
       false},
      {"unknown codes keep the text; a negative one still ends",
       {{R::kSynchronizing},
        {R::kStarted},
        {R::kStatus, kStatusLoader},
        {R::kStatus, 1},
        {R::kStatus, -4}},
       {"Sending Loader file...", 2, "", 0, "Do Download", true},
       false},
      {"aborted",
       {{R::kSynchronizing}, {R::kStarted}, {R::kProgress, 30}, {R::kStatus, kStatusAborted}},
       {"Aborted by user", 2, "", 0, "Do Download", true},
       false},
      // A new attempt that is refused before it starts (a bad file) must not
      // be read beside what the last download left.
      {"a new attempt clears \"All done\" and the full bar; the reminder stays",
       {{R::kSynchronizing}, {R::kStarted}, {R::kStatus, kStatusDone}, {R::kNewAttempt}},
       {"StandBy", 3, "", 0, "Do Download", true},
       true},
      {"a new attempt clears a failure and its reason",
       {{R::kSynchronizing},
        {R::kStatus, kStatusClearFailed, "the drive answered"},
        {R::kNewAttempt}},
       {"StandBy", 3, "", 0, "Do Download", true},
       false},
      {"a first attempt changes nothing",
       {{R::kNewAttempt}},
       {"StandBy", 0, "", 0, "Do Download", true},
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
  // 1 and -4 are codes without a text.
  for (int code :
       std::initializer_list<int>{kStatusBoot, kStatusResync, kStatusErase, kStatusCheck, 1})
    EXPECT_FALSE(form.Status(static_cast<StatusCode>(code), "")) << code;
  for (int code : std::initializer_list<int>{kStatusSerialError, kStatusDone, kStatusAborted, -4})
    EXPECT_TRUE(form.Status(static_cast<StatusCode>(code), "")) << code;
}

TEST(DownloaderFormTest, QuestionsAndMessages) {
  const struct {
    base::Message message;
    base::MessageIcon icon;
    const char* caption;
    const char* text;
  } cases[] = {
      {DownloaderForm::PowerOnQuestion(), base::MessageIcon::kQuestion, "KLD58 Downloader",
       "Power OFF the drive, Close S0 jumper on R-KLD58 board, then power ON the drive"},
      // One caption for every box of the dialog.
      {DownloaderForm::CloseReminder(), base::MessageIcon::kInformation, "KLD58 Downloader",
       "Power OFF the drive, Open S0 jumper on R-KLD58 board, then power ON the drive"},
      {DownloaderForm::StartRefused(std::error_code(5, std::system_category())),
       base::MessageIcon::kError, "Serial Port Error", "Error 5 sending data to KLD58"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.icon, c.icon) << c.text;
    EXPECT_EQ(c.message.caption, c.caption);
    EXPECT_EQ(c.message.text, c.text);
  }
  SetupResult setup;
  setup.status = SetupResult::Status::kFileError;
  setup.caption = "File Error";
  setup.headline = "Error opening boot file";
  setup.Fail({"boot.sre"}, "No such file or directory");
  const base::Message failure = DownloaderForm::SetupFailure(setup);
  EXPECT_EQ(failure.icon, base::MessageIcon::kError);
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
    const base::OpenFileQuestion question = DownloaderForm::FileQuestion(c.file);
    EXPECT_EQ(question.filters,
              (std::vector<base::FileFilter>{
                  {c.filter, {"*.sre", "*.s19", "*.s28", "*.s37", "*.srec", "*.mot"}},
                  {"All Files", {"*"}}}));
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
      {-1000, 0, true},           {-1000, 0, false},
      {-1000, 1, true},           {-1000, 1, false},
      {kStatusBoot, 1, true},     {-1000, 100, true},
      {kStatusCheck, 100, false}, {kStatusResync, 100, true},
      {kStatusLoader, 100, true}, {kStatusApplication, 100, true},
      {kStatusErase, 100, false},
  };
  int i = 0;
  for (const auto& s : steps) {
    if (s.status != -1000) filter.OnStatus(static_cast<StatusCode>(s.status));
    EXPECT_EQ(filter.Passes(s.percent), s.passes) << "step " << i;
    ++i;
  }
}

}  // namespace
}  // namespace kld58
