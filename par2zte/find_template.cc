#include "par2zte/find_template.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "outside/ko_xml.h"
#include "outside/path.h"
#include "base/prompts.h"
#include "base/tools_root.h"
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

// The comparison is case-sensitive: "direct.ZTT" is refused.
bool HasTemplateExtension(const std::string& path) { return CPath(path).Ext() == ".ztt"; }

// Line breaks count as blanks too, so a reference on its own indented line is reduced to the path
// itself.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Why `path` is no template to read; empty when it is one.
std::string UnreadableTemplate(const std::string& path) {
  std::error_code ec;
  // Existence is tested first so that a folder named like a template is reported as not readable
  // rather than as missing.
  if (!std::filesystem::exists(path, ec)) return "template " + path + ": no such file";
  if (!IsReadableFile(path)) return "template " + path + ": not a readable file";
  return "";
}

// A template path from the command line. `why` receives the reason when
// there is none.
bool FindByPath(CKoXmlNode& element, const std::string& path, LookupContext& context,
                std::string* why) {
  if (!HasTemplateExtension(path)) {
    context.out << kWrongZttFileName << "\n\n";
    *why = "template " + path + ": the name does not end in .ztt";
    return false;
  }
  *why = UnreadableTemplate(path);
  if (!why->empty()) return false;
  element.SetNodeValue(CatalogRelativePath(context.tools_root, path));
  return true;
}

// A lookup file queried by the parameter file's version.
bool FindByVersion(CKoXmlNode& element, const std::string& lookup_file, const ParDatabase& db,
                   LookupContext& context, std::string* why) {
  CKoXml lookup("version='1.0' encoding='UTF-8'");
  const KoXmlRetc loaded = lookup.Load(lookup_file);
  if (loaded == kKoXmlNotReady) context.out << kLookupNotReady << "\n\n";
  // A lookup that is not ready gets both warnings, one that is merely not loaded just the second.
  // Neither returns here; the reason for the question is settled below.
  if (loaded == kKoXmlNotReady || loaded == kKoXmlNotLoaded) {
    context.out << kLookupNotLoaded << "\n\n" << kMessagePrefix << lookup.LastError() << "\n\n";
  }

  // The version is examined before the root node, so a parameter file without a version gives that
  // reason even when the lookup file failed to load.
  const std::optional<VersionQuery> query = VersionQueryFor(db);
  if (!query) {
    *why = "the parameter file has no version to look up in " + lookup_file;
    return false;
  }
  CKoXmlNode node = lookup.GetRootNode();
  if (node.IsNull()) {
    *why = "lookup file " + lookup_file + " not loaded";
    return false;
  }
  // On success the call moves `node` itself to the matching entry, and its value is the reference
  // read below.
  if (node.GoToXPath(query->xpath, query->vars) == kKoXmlNoNode) {
    context.out << kVersionNotFound << "\n\n";
    *why = "lookup file " + lookup_file + " names no template for this version";
    return false;
  }
  // Lookup files are often indented; blanks around a reference are layout.
  const std::string reference = Trim(node.NodeValue());
  if (!HasTemplateExtension(reference)) {
    context.out << kWrongZttFileName << "\n\n";
    *why = "lookup file " + lookup_file + " names " + reference + ", which does not end in .ztt";
    return false;
  }
  *why = UnreadableTemplate(TemplateFile(context.tools_root, reference));
  if (!why->empty()) return false;
  // The reference is stored as the lookup file spells it, backslashes included; it is resolved to
  // a real path for the check above only.
  element.SetNodeValue(reference);
  return true;
}

// Without the root the catalog folder is "/Catalog/": say so with the miss.
std::string WithToolsRoot(const std::string& why, const std::string& tools_root) {
  if (!tools_root.empty()) return why;
  return why + "; " + base::ToolsRootUnsetMessage();
}

LookupResult AskUser(CKoXmlNode& element, const ParDatabase& db, const std::string& why,
                     LookupContext& context) {
  // What was said so far belongs on screen before the question waits.
  context.out.flush();
  const std::string version = VersionDescription(db);
  const std::string detail = context.par_file +
                             (version.empty() ? " (no version)" : " (version " + version + ")") +
                             ": " + WithToolsRoot(why, context.tools_root);
  switch (context.prompt.AskYesNoCancel(
      {base::MessageIcon::kWarning, kQuestionCaption, kQuestion, detail})) {
    case base::Answer::kCancel: {
      context.out << kConversionAborted << "\n\n" << kMessagePrefix << detail << "\n";
      const std::string unattended = context.prompt.Unattended();
      if (!unattended.empty()) {
        context.out << kMessagePrefix << "the question whether to choose another template was "
                    << "answered Cancel: " << unattended << "\n";
      }
      context.out << "\n";
      return LookupResult::kAbort;
    }
    case base::Answer::kNo:
      context.out << kSelectionAborted << "\n\n";
      return LookupResult::kContinue;
    case base::Answer::kYes:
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
  std::string why;
  // The emptiness test guards the access to the first character. An empty argument goes to the
  // path check, which refuses it for lacking the extension; "@lookup.xml" passes "lookup.xml" on.
  const bool found =
      !template_argument.empty() && template_argument[0] == '@'
          ? FindByVersion(template_element, template_argument.substr(1), db, context, &why)
          : FindByPath(template_element, template_argument, context, &why);
  return found ? LookupResult::kContinue : AskUser(template_element, db, why, context);
}

TemplateSelection SelectTemplateFile(LookupContext& context) {
  if (context.tools_root.empty()) {
    context.out << kNoToolsRoot << "\n"
                << kMessagePrefix << base::ToolsRootUnsetMessage() << "\n";
    return {TemplateSelection::kNoToolsRoot, ""};
  }
  const std::optional<std::string> file =
      context.prompt.AskOpenFile(TemplateFileQuestion(context.tools_root));
  if (!file) return {TemplateSelection::kCancelled, ""};
  return {TemplateSelection::kChosen, CatalogRelativePath(context.tools_root, *file)};
}

}  // namespace par2zte
