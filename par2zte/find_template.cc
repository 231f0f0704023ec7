#include "par2zte/find_template.h"

#include <ostream>

#include "outside/ko_xml.h"
#include "outside/path.h"
#include "outside/prompts.h"
#include "par2zte/catalog_path.h"
#include "par2zte/messages.h"
#include "par2zte/template_question.h"
#include "par2zte/version_query.h"

using pardb::ParDatabase;

using outside::CKoXml;
using outside::CKoXmlNode;
using outside::CPath;
using outside::kKoXmlNoNode;
using outside::kKoXmlNotLoaded;
using outside::kKoXmlNotReady;
using outside::KoXmlRetc;

namespace par2zte {

namespace {

using namespace par2zte::text;

bool HasTemplateExtension(const std::string& path) { return CPath(path).Ext() == ".ztt"; }

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A template path from the command line.
bool FindByPath(CKoXmlNode& element, const std::string& path, LookupContext& context) {
  if (!HasTemplateExtension(path)) {
    context.out << kWrongZttFileName << "\n\n";
    return false;
  }
  if (!IsReadableFile(path)) return false;
  element.SetNodeValue(CatalogRelativePath(context.tools_root, path));
  return true;
}

// A lookup file queried by the parameter file's version.
bool FindByVersion(CKoXmlNode& element, const std::string& lookup_file, const ParDatabase& db,
                   LookupContext& context) {
  CKoXml lookup("version='1.0' encoding='UTF-8'");
  const KoXmlRetc loaded = lookup.Load(lookup_file);
  if (loaded == kKoXmlNotReady) context.out << kLookupNotReady << "\n\n";
  if (loaded == kKoXmlNotReady || loaded == kKoXmlNotLoaded) {
    context.out << kLookupNotLoaded << "\n\n" << lookup.LastError() << "\n\n";
  }

  const std::optional<VersionQuery> query = VersionQueryFor(db);
  if (!query) return false;
  CKoXmlNode node = lookup.GetRootNode();
  if (node.IsNull()) return false;
  if (node.GoToXPath(query->xpath, query->vars) == kKoXmlNoNode) {
    context.out << kVersionNotFound << "\n\n";
    return false;
  }
  // Lookup files are often indented; blanks around a reference are layout.
  const std::string reference = Trim(node.NodeValue());
  if (!HasTemplateExtension(reference)) {
    context.out << kWrongZttFileName << "\n\n";
    return false;
  }
  if (!IsReadableFile(TemplateFile(context.tools_root, reference))) return false;
  element.SetNodeValue(reference);
  return true;
}

LookupResult AskUser(CKoXmlNode& element, LookupContext& context) {
  // What was said so far belongs on screen before the question waits.
  context.out.flush();
  switch (context.prompt.AskYesNoCancel(
      {outside::MessageIcon::kWarning, kQuestionCaption, kQuestion})) {
    case outside::Answer::kCancel:
      context.out << kConversionAborted << "\n\n";
      return LookupResult::kAbort;
    case outside::Answer::kNo:
      context.out << kSelectionAborted << "\n\n";
      return LookupResult::kContinue;
    case outside::Answer::kYes:
      break;
  }
  const TemplateSelection selection = SelectTemplateFile(context);
  switch (selection.status) {
    case TemplateSelection::kNoToolsRoot:
      return LookupResult::kAbort;
    case TemplateSelection::kCancelled:
      context.out << kSelectionAborted << "\n\n";
      return LookupResult::kContinue;
    case TemplateSelection::kChosen:
      break;
  }
  element.SetNodeValue(selection.reference);
  context.out << kManuallySelected << "\n\n";
  return LookupResult::kContinue;
}

}  // namespace

LookupResult FindTemplate(CKoXmlNode& template_element, const std::string& template_argument,
                          const ParDatabase& db, LookupContext& context) {
  const bool found = !template_argument.empty() && template_argument[0] == '@'
                         ? FindByVersion(template_element, template_argument.substr(1), db, context)
                         : FindByPath(template_element, template_argument, context);
  return found ? LookupResult::kContinue : AskUser(template_element, context);
}

TemplateSelection SelectTemplateFile(LookupContext& context) {
  if (context.tools_root.empty()) {
    context.out << kNoToolsRoot << "\n";
    return {TemplateSelection::kNoToolsRoot, ""};
  }
  const std::optional<std::string> file =
      context.prompt.AskOpenFile(TemplateFileQuestion(context.tools_root));
  if (!file) return {TemplateSelection::kCancelled, ""};
  return {TemplateSelection::kChosen, CatalogRelativePath(context.tools_root, *file)};
}

}  // namespace par2zte
