#pragma once

// Finding the device template a configuration refers to: a template path
// given on the command line, a lookup file queried by the parameter file's
// version ("@file"), or, when neither gives one, the user's choice.

#include <iosfwd>
#include <string>

namespace outside {
class CKoXmlNode;
}  // namespace outside
namespace pardb {
class ParDatabase;
}  // namespace pardb
namespace base {
class Prompts;
}  // namespace base

namespace par2zte {

// What the lookup needs around it: the tools root, where to report, and whom
// to ask.
struct LookupContext {
  std::string tools_root;
  std::ostream& out;
  base::Prompts& prompt;
  std::string par_file;  // named in the question
};

enum class LookupResult {
  kContinue,  // go on; the element holds a template reference, or stays
              // empty when the user gave up choosing one
  kAbort,     // the user cancelled, or cannot choose (no tools root)
};

// Fills `template_element` with a template reference (relative to the
// catalog folder) for `template_argument`: a ".ztt" path, or "@" followed by
// a lookup file. Reports warnings on `context.out` and asks the user when no
// template is found.
LookupResult FindTemplate(outside::CKoXmlNode& template_element,
                          const std::string& template_argument, const pardb::ParDatabase& db,
                          LookupContext& context);

struct TemplateSelection {
  enum Status { kChosen, kCancelled, kNoToolsRoot } status;
  std::string reference;  // with kChosen: relative to the catalog folder
};

// Asks the user for a template file inside the tools root. Without a tools
// root nothing is asked: the error is printed and kNoToolsRoot returned.
TemplateSelection SelectTemplateFile(LookupContext& context);

}  // namespace par2zte
