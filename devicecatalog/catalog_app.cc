#include "devicecatalog/catalog_app.h"

#include <cstring>
#include <vector>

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

void CDeviceCatalogApp::WriteLog(std::string_view text) { m_log.Write(text); }

void CDeviceCatalogApp::CloseLog() { m_log.Close(); }

std::string CDeviceCatalogApp::Translate(const std::string& text) {
  if (m_translate) {
    std::vector<char> buffer(kTranslateBufferSize, '\0');
    if (m_translate(text.c_str(), buffer.data(), kTranslateBufferSize)) {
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

}  // namespace devicecatalog
