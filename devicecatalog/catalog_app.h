#pragma once
// The catalog module's application object: one per process, shared by all
// catalog objects (the last writer of a setting wins). It provides the
// services the catalog core uses (log, translation, catalog root, element
// ids) and keeps the host's settings: its dispatch object, the translate
// callback, the popup menu name and the transparent colour of view images.

#include <cstdint>
#include <string>

#include "devicecatalog/catalog_log.h"
#include "devicecatalog/catalog_services.h"
#include "devicecatalog/catalog_ui.h"
#include "host/dispatch.h"
#include "host/icatalog_interface.h"

namespace devicecatalog {

inline constexpr std::uint32_t kTransparentGrey = 0xC0C0C0;
inline constexpr std::uint32_t kTransparentMagenta = 0xFF00FF;

class CDeviceCatalogApp : public CatalogServices {
 public:
  // The process's application object; installs itself as the catalog
  // services on first use.
  static CDeviceCatalogApp& Instance();

  CDeviceCatalogApp(const CDeviceCatalogApp&) = delete;
  CDeviceCatalogApp& operator=(const CDeviceCatalogApp&) = delete;

  void OpenLog(const std::string& path) override;
  void WriteLog(std::string_view text) override;
  void CloseLog() override;
  // Whether the last OpenLog could create its file.
  bool LogOpened() const { return m_logOpened; }

  // The translate callback when set and it answers; else the host's
  // "Translate" method when a host is set and the call returns a string;
  // else `text`.
  std::string Translate(const std::string& text) override;

  std::string CatalogRoot() const override { return m_strCatalogRoot; }
  void SetCatalogRoot(const std::string& root) { m_strCatalogRoot = root; }

  int TakeElementId() override { return m_nNextElementId++; }
  void SetNextElementId(int next) override { m_nNextElementId = next; }

  const automation::DispatchPtr& HostDispatch() const { return m_host; }
  void SetHostDispatch(automation::DispatchPtr host) { m_host = std::move(host); }
  TranslateFunction GetTranslateFunction() const { return m_translate; }
  void SetTranslateFunction(TranslateFunction function) { m_translate = function; }
  const std::string& PopupMenuName() const { return m_strPopupMenuName; }
  void SetPopupMenuName(const std::string& name) { m_strPopupMenuName = name; }
  std::uint32_t TransparentColor() const { return m_transparentColor; }
  void SetTransparentColor(std::uint32_t color) { m_transparentColor = color; }

  // While a load shows the loading window, every log line gives it a chance
  // to repaint (null: no window).
  void SetLoadingIndicator(LoadingIndicator* indicator) { m_loading = indicator; }

  // An internal error the user should know of: a box with the program error
  // text (ProgramErrorText) that asks whether to exit; Yes ends the host's
  // event loop with -1. Without a user interface the text goes to standard
  // error and the program goes on.
  void ProgramError(const std::string& module_path, int line, const std::string& info = {});

 private:
  CDeviceCatalogApp();
  ~CDeviceCatalogApp() override;

  CatalogLog m_log;
  bool m_logOpened = false;
  automation::DispatchPtr m_host;
  TranslateFunction m_translate = nullptr;
  std::string m_strPopupMenuName;
  std::string m_strCatalogRoot;
  std::uint32_t m_transparentColor = kTransparentGrey;
  int m_nNextElementId = 0;
  LoadingIndicator* m_loading = nullptr;
};

// "PROGRAM ERROR\n\n[Info:\t<info>\t\t\n]Module:\t<file name>\t\t\nLine:\t<line>\t\t\n\n
// Exit program ?", the file name of `module_path` in lower case.
std::string ProgramErrorText(const std::string& module_path, int line, const std::string& info);

}  // namespace devicecatalog
