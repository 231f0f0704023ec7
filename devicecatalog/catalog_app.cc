/*
 * Keeps the process-wide state behind the catalog core's services and turns internal errors into a
 * question to the user. The constructor registers the object with SetCatalogServices and the
 * destructor withdraws it, so core code reaches the log and translation through that pointer. Log
 * text also drives the loading window, and program errors go to the user interface if there is
 * one, otherwise to standard error.
 */
#include "devicecatalog/catalog_app.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "base/ignore_case.h"
#include "base/prompts.h"

namespace devicecatalog {

CDeviceCatalogApp& CDeviceCatalogApp::Instance() {
  static CDeviceCatalogApp app;
  return app;
}

CDeviceCatalogApp::CDeviceCatalogApp() { SetCatalogServices(this); }

// Runs when the module unloads: the log is closed by its member, and the core
// must not reach a destroyed object afterwards.
CDeviceCatalogApp::~CDeviceCatalogApp() { SetCatalogServices(nullptr); }

void CDeviceCatalogApp::OpenLog(const std::string& path) { m_logOpened = m_log.Open(path); }

void CDeviceCatalogApp::WriteLog(std::string_view text) {
  m_log.Write(text);
  // The indicator is not owned here, so whoever sets it must reset it to null before destroying
  // it.
  if (m_loading) m_loading->Tick();
}

void CDeviceCatalogApp::CloseLog() { m_log.Close(); }

std::string CDeviceCatalogApp::Translate(const std::string& text) {
  if (m_translate) {
    std::vector<char> buffer(kTranslateBufferSize, '\0');
    if (m_translate(text.c_str(), buffer.data(), kTranslateBufferSize)) {
      // The zero-filled buffer and the bounded length keep the read inside the buffer even if the
      // callback fills it without a terminator.
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }
    return text;
  }
  if (m_host) {
    automation::CallResult result = m_host->Call("Translate", {text});
    if (const std::string* translated = result ? result.value.Get<std::string>() : nullptr) {
      return *translated;
    }
  }
  return text;
}

// For "C:\src\View.CPP" the module shown is "view.cpp". Without a separator find_last_of gives
// npos, and adding 1 wraps to 0, so the whole name is kept.
std::string ProgramErrorText(const std::string& module_path, int line, const std::string& info) {
  // Either separator ends a folder: module paths come from any platform.
  std::string file = base::ToLowerAscii(module_path.substr(module_path.find_last_of("/\\") + 1));
  std::string text = "PROGRAM ERROR\n\n";
  if (!info.empty()) text += "Info:\t" + info + "\t\t\n";
  text += "Module:\t" + file + "\t\t\nLine:\t" + std::to_string(line) + "\t\t\n\nExit program ?";
  return text;
}

void CDeviceCatalogApp::ProgramError(const std::string& module_path, int line,
                                     const std::string& info) {
  const base::Message question(base::MessageIcon::kError, "DeviceCatalog",
                               ProgramErrorText(module_path, line, info));
  CatalogUi* ui = GetCatalogUi();
  if (!ui) {
    base::NonInteractivePrompts(&std::cerr).Show(question);
    return;
  }
  if (ui->Prompts().AskYesNoCancel(question) == base::Answer::kYes) ui->QuitHost(-1);
}

}  // namespace devicecatalog
