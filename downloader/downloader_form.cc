#include "downloader/downloader_form.h"

#include <cstdio>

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

outside::Message Plain(const std::string& caption, const std::string& text,
                       const std::string& detail = {}) {
  return {outside::MessageIcon::kNone, caption, text, detail};
}

}  // namespace

DownloaderForm::DownloaderForm(const std::vector<std::string>& device_ports)
    : port_items_{"COM1", "COM2", "COM3", "COM4"} {
  port_items_.insert(port_items_.end(), device_ports.begin(), device_ports.end());
}

DownloaderFields DownloaderForm::FieldsFor(const DownloaderSettings& settings) const {
  DownloaderFields fields;
  const int port = FirstItemStartingWith(port_items_, settings.port);
  fields.port = port >= 0 ? port_items_[port] : settings.port;
  fields.baud = ItemAt(baud_items(), settings.baud_index);
  fields.adapter = ItemAt(adapter_items(), settings.adapter_index);
  fields.boot_file = settings.boot_file;
  fields.loader_file = settings.loader_file;
  fields.firmware_file = settings.firmware_file;
  return fields;
}

bool DownloaderForm::Read(const DownloaderFields& fields, DownloaderSettings* settings,
                          outside::Message* refusal) const {
  const int baud = ExactItem(baud_items(), fields.baud);
  if (baud < 0) {
    *refusal = Plain(
        kCaption, "Baudrate \"" + fields.baud + "\" is not one of " + ItemList(baud_items()) + ".");
    return false;
  }
  const int adapter = ExactItem(adapter_items(), fields.adapter);
  if (adapter < 0) {
    *refusal = Plain(kCaption, "Adapter \"" + fields.adapter + "\" is not one of " +
                                   ItemList(adapter_items()) + ".");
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

outside::Message DownloaderForm::PowerOnQuestion() {
  return {outside::MessageIcon::kQuestion, kCaption, kPowerOnPrompt};
}

outside::Message DownloaderForm::SetupFailure(const SetupResult& setup) {
  return Plain(setup.caption, setup.headline, setup.Message());
}

outside::Message DownloaderForm::StartRefused(int error) {
  return Plain("Serial Port Error", "Error " + std::to_string(error) + " sending data to KLD58");
}

outside::Message DownloaderForm::CloseReminder(const std::string& program_name) {
  return Plain(program_name, kPowerOffReminder);
}

outside::OpenFileQuestion DownloaderForm::FileQuestion(DownloaderFile file) {
  static const char* const kNames[] = {"KLD58 Boot Files", "KLD58 Loader Files",
                                       "KLD58 Firmware Files"};
  outside::OpenFileQuestion question;
  question.filters = {{kNames[static_cast<int>(file)], {"*.sre"}}, {"All Files", {"*"}}};
  return question;
}

void DownloaderForm::SetStatus(const std::string& text) {
  view_.status = text;
  ++view_.status_updates;
}

void DownloaderForm::Synchronizing() { SetStatus(kSynchronizingText); }

void DownloaderForm::Started() {
  view_.status_detail.clear();
  view_.button = kAbort;
}

bool DownloaderForm::Status(int code, const std::string& detail) {
  if (code == StatusDone) download_done_ = true;
  if (code == StatusErase) download_done_ = false;
  if (code == StatusResync) view_.progress = 0;
  if (const char* text = StatusText(code)) SetStatus(text);
  if (!detail.empty()) view_.status_detail = detail;
  if (!EndsDownload(code)) return false;
  view_.button = kDoDownload;
  return true;
}

void DownloaderForm::Progress(int percent) { view_.progress = percent; }

void DownloaderForm::FirmwareBytes(int count) {
  char text[64];
  std::snprintf(text, sizeof text, kFirmwareBytesFormat, count);
  SetStatus(text);
}

void ProgressFilter::OnStatus(int code) {
  if (code == StatusBoot || code == StatusResync || code == StatusLoader ||
      code == StatusApplication)
    last_percent_ = -1;
}

bool ProgressFilter::Passes(int percent) {
  if (percent == last_percent_) return false;
  last_percent_ = percent;
  return true;
}

}  // namespace kld58
