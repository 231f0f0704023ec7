/*
 * Backs the view tests with small doubles and helpers. PopupHost resolves one method name and logs
 * its calls, FakeViewServices answers from plain fields, and SelectNodes and HostWindow supply a
 * view's input and its parent window.
 */
#include "devicecatalog/ui/view_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "base/ignore_case.h"
#include "testing/qt_application.h"

#include "base/ignore_case.h"
#include "testing/qt_application.h"

namespace devicecatalog::testing {

void EnsureApplication() { testkit::EnsureQtApplication("devicecatalog_ui_test"); }

automation::DispId PopupHost::GetIdOfName(std::string_view name) const {
  return base::EqualsIgnoreCase(name, "ShowPopupMenu") ? 1 : automation::kUnknownDispId;
}

automation::CallResult PopupHost::Invoke(automation::DispId, automation::CallKind,
                                         std::span<const automation::Variant> args) {
  // Joins string and 32-bit integer arguments with blanks, whatever the id: "Menu", 10, 20 is
  // recorded as "Menu 10 20". An argument of another type adds no text.
  std::string call;
  for (const automation::Variant& arg : args) {
    if (!call.empty()) call += ' ';
    if (const std::string* text = arg.Get<std::string>()) call += *text;
    if (const std::int32_t* number = arg.Get<std::int32_t>()) call += std::to_string(*number);
  }
  popups.push_back(call);
  return automation::CallResult::Success();
}

std::string FakeViewServices::Translate(const std::string& text) {
  auto hit = translations.find(text);
  return hit == translations.end() ? text : hit->second;
}

automation::NodeList SelectNodes(const std::string& xml, const char* xpath) {
  // Shared, because pugixml nodes point into their document; the list gets both, so the nodes stay
  // valid after this function returns.
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result parsed = document->load_string(xml.c_str());
  EXPECT_TRUE(parsed) << parsed.description();
  pugi::xpath_node_set nodes = document->select_nodes(xpath);
  return automation::NodeList(document, std::move(nodes));
}

HostWindow::HostWindow(int width, int height) {
  auto* layout = new QVBoxLayout(&window_);
  layout->setContentsMargins(4, 4, 4, 4);
  window_.resize(width, height);
}

void HostWindow::Embed(QWidget* view) {
  window_.layout()->addWidget(view);
  window_.show();
  // Delivers the pending show and layout events, so the view has its final size before a test
  // grabs it.
  QApplication::processEvents();
}

}  // namespace devicecatalog::testing
