#include "downloader/downloader_form.h"

#include <cstdio>

#include "downloader/serial_port.h"
#include "downloader/status.h"

namespace kld58 {

namespace {

const char kCaption[] = "KLD58 Downloader";
const char kDoDownload[] = "Do Download";
const char kAbort[] = "Abort";

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The index of the item that is exactly `text` (blanks around it ignored), or -1.
int ExactItem(const std::vector<std::string>& items, const std::string& text) {
  const std::string trimmed = Trim(text);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == trimmed) return static_cast<int>(i);
  return -1;
}

std::string ItemAt(const std::vector<std::string>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

std::string ItemList(const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& item : items) list += (list.empty() ? "" : ", ") + item;
  return list;
}

bool EndsInDigit(const std::string& text) {
  return !text.empty() && text.back() >= '0' && text.back() <= '9';
}

// The list item for `device`: itself, or the first item it begins with
// unless a digit ends it; -1 when there is none.
int PortItem(const std::vector<std::string>& items, const std::string& device) {
  const int exact = ExactItem(items, device);
  if (exact >= 0 || EndsInDigit(device)) return exact;
  return FirstItemStartingWith(items, device);
}

// The files the drive's tools write: one set of extensions for all three.
const std::vector<std::string> kSRecordPatterns = {"*.sre", "*.s19",  "*.s28",
                                                   "*.s37", "*.srec", "*.mot"};

}  // namespace

DownloaderForm::DownloaderForm(const std::vector<std::string>& device_ports)
    : port_items_(device_ports) {}

DownloaderFields DownloaderForm::FieldsFor(const DownloaderSettings& settings) const {
  DownloaderFields fields;
  const std::string device = DevicePathForPortName(settings.port);
  const int port = PortItem(port_items_, device);
  fields.port = port >= 0 ? port_items_[port] : device;
  fields.baud = ItemAt(baud_items(), settings.baud_index);
  fields.adapter = ItemAt(adapter_items(), settings.adapter_index);
  fields.boot_file = settings.boot_file;
  fields.loader_file = settings.loader_file;
  fields.firmware_file = settings.firmware_file;
  return fields;
}

bool DownloaderForm::Read(const DownloaderFields& fields, DownloaderSettings* settings,
                          base::Message* refusal) const {
  const int baud = ExactItem(baud_items(), fields.baud);
  if (baud < 0) {
    *refusal = {base::MessageIcon::kWarning, kCaption,
                "Baudrate \"" + fields.baud + "\" is not one of " + ItemList(baud_items()) + "."};
    return false;
  }
  const int adapter = ExactItem(adapter_items(), fields.adapter);
  if (adapter < 0) {
    *refusal = {
        base::MessageIcon::kWarning, kCaption,
        "Adapter \"" + fields.adapter + "\" is not one of " + ItemList(adapter_items()) + "."};
    return false;
  }
  settings->port = Trim(fields.port);
  settings->baud_index = baud;
  settings->adapter_index = adapter;
  settings->boot_file = fields.boot_file;
  settings->loader_file = fields.loader_file;
  settings->firmware_file = fields.firmware_file;
  return true;
}

base::Message DownloaderForm::PowerOnQuestion() {
  return {base::MessageIcon::kQuestion, kCaption, kPowerOnPrompt};
}

base::Message DownloaderForm::SetupFailure(const SetupResult& setup) {
  return {base::MessageIcon::kError, setup.caption, setup.headline, setup.Message()};
}

base::Message DownloaderForm::StartRefused(const std::error_code& error) {
  return {base::MessageIcon::kError, "Serial Port Error",
          "Error " + std::to_string(error.value()) + " sending data to KLD58"};
}

// Captioned like every other box of the dialog, so the user sees one name.
base::Message DownloaderForm::CloseReminder() {
  return {base::MessageIcon::kInformation, kCaption, kPowerOffReminder};
}

base::OpenFileQuestion DownloaderForm::FileQuestion(DownloaderFile file) {
  static const char* const kNames[] = {"KLD58 Boot Files", "KLD58 Loader Files",
                                       "KLD58 Firmware Files"};
  base::OpenFileQuestion question;
  question.filters = {{kNames[static_cast<int>(file)], kSRecordPatterns}, {"All Files", {"*"}}};
  return question;
}

void DownloaderForm::SetStatus(const std::string& text) {
  view_.status = text;
  ++view_.status_updates;
}

void DownloaderForm::Synchronizing() {
  SetStatus(kSynchronizingText);
  phase_ = kSynchronizingText;
  view_.status_detail.clear();
  view_.progress = 0;
  view_.close_enabled = false;
}

void DownloaderForm::NewAttempt() {
  const std::string stand_by = DownloaderView().status;
  if (view_.status != stand_by) SetStatus(stand_by);
  phase_.clear();
  view_.status_detail.clear();
  view_.progress = 0;
}

void DownloaderForm::Started() { view_.button = kAbort; }

// What to show below a failure's status: the link's detail, or for a time-out
// the phase the drive did not answer in, which the status alone does not say.
std::string DownloaderForm::FailureReason(StatusCode code, const std::string& detail) const {
  if (!detail.empty() || code != kStatusTimeout || phase_.empty()) return detail;
  return "The drive did not answer in time during \"" + phase_ + "\".";
}

bool DownloaderForm::Status(StatusCode code, const std::string& detail) {
  if (code == kStatusDone) download_done_ = true;
  if (code == kStatusErase) download_done_ = false;
  if (code == kStatusResync) view_.progress = 0;
  const char* text = StatusText(code);
  if (text) SetStatus(text);
  if (!EndsDownload(code)) {
    if (text) phase_ = text;
    if (!detail.empty()) view_.status_detail = detail;
    return false;
  }
  // The bar tells how far a download got while it runs; at its end it shows
  // done or, after a failure, that nothing is under way any more.
  view_.progress = code == kStatusDone ? 100 : 0;
  view_.status_detail = FailureReason(code, detail);
  phase_.clear();
  view_.button = kDoDownload;
  view_.close_enabled = true;
  return true;
}

void DownloaderForm::Progress(int percent) { view_.progress = percent; }

void DownloaderForm::FirmwareBytes(int count) {
  char text[64];
  std::snprintf(text, sizeof text, kFirmwareBytesFormat, count);
  SetStatus(text);
}

void ProgressFilter::OnStatus(StatusCode code) {
  if (code == kStatusBoot || code == kStatusResync || code == kStatusLoader ||
      code == kStatusApplication)
    last_percent_ = -1;
}

bool ProgressFilter::Passes(int percent) {
  if (percent == last_percent_) return false;
  last_percent_ = percent;
  return true;
}

}  // namespace kld58
