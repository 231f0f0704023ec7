#include "par2zte/configuration_writer.h"

#include <cstring>
#include <ostream>

#include "base/atomic_file.h"
#include "outside/ko_xml.h"
#include "par2zte/catalog_path.h"
#include "par2zte/find_option.h"
#include "par2zte/messages.h"
#include "pardb/par_database.h"

using pardb::DBOPT;
using pardb::DBPARS;
using pardb::ParDatabase;

using base::CanWriteFile;
using outside::CKoXml;
using outside::CKoXmlNode;
using outside::kKoXmlNoNode;
using outside::kKoXmlNotReady;
using outside::kKoXmlNotWritable;
using outside::kKoXmlOk;
using outside::KoXmlRetc;

namespace par2zte {

namespace {

using namespace par2zte::text;

// These two share the int result of WriteConfiguration() with the KoXmlRetc codes that Store()
// returns.
constexpr int kNoDocumentElement = -1;
constexpr int kFailed = -2;

// Reads a fixed-size field that need not end in a null byte: strnlen stops at the array size, so a
// char[4] holding "abcd" gives four characters and one holding "ab" gives two. N comes from the
// array type, so a plain pointer does not compile here.
template <size_t N>
std::string FieldText(const ParDatabase& db, const char (&field)[N]) {
  return db.ToUtf8(std::string_view(field, strnlen(field, N)));
}

// Finds out before any work whether the output can be written, without
// touching an existing file: the user's previous configuration must survive
// a run that fails later on.
bool OutputWritable(const std::string& output, std::ostream& out) {
  const base::Result writable = CanWriteFile(output);
  if (writable) return true;
  ReportOutputNotWritable(out, writable.Message());
  return false;
}

bool WriteVariables(const ParDatabase& db, CKoXmlNode& configuration) {
  CKoXmlNode variables;
  if (configuration.CreateChildNode("variables", &variables) != kKoXmlOk) return false;
  for (int i = 0; i < db.NumPars(); ++i) {
    const DBPARS* par = db.GetPar(i);
    // An index without a parameter is skipped; the others are still written.
    if (par == nullptr) continue;
    CKoXmlNode parval;
    if (variables.CreateChildNode("parval", &parval) != kKoXmlOk) return false;
    parval.SetNodeAttribute("ipa", std::to_string(par->ipa));
    parval.SetNodeValue(FieldText(db, par->valStr));
  }
  return true;
}

// The template's recipes, or an empty element when it has none.
bool WriteRecipes(const CKoXml& template_doc, CKoXmlNode& configuration) {
  CKoXmlNode recipes = template_doc.GetRootNode();
  if (!recipes.IsNull() &&
      recipes.GoToXPath("/devicetemplate/deviceconfig/recipes") != kKoXmlNoNode) {
    return configuration.AppendNode(recipes) == kKoXmlOk;
  }
  return configuration.CreateChildNode("recipes") == kKoXmlOk;
}

bool WriteTargets(const ParDatabase& db, CKoXmlNode& configuration) {
  CKoXmlNode targets;
  if (configuration.CreateChildNode("targets", &targets) != kKoXmlOk) return false;
  const DBOPT* commconf = FindOption(db, "COMMCONF");
  // Without a COMMCONF option the targets element stays empty, and that counts as success.
  if (commconf == nullptr) return true;
  CKoXmlNode target;
  if (targets.CreateChildNode("target", &target) != kKoXmlOk) return false;
  target.SetNodeAttribute("connection", FieldText(db, commconf->str1));
  return true;
}

}  // namespace

void ReportOutputNotWritable(std::ostream& out, const std::string& reason) {
  out << "\n" << kOutputNotWritable << "\n\n" << kMessagePrefix << reason << "\n\n";
}

int WriteConfiguration(const ParDatabase& db, const std::string& output,
                       const std::string& template_argument, LookupContext& context) {
  CKoXml document("version='1.0' encoding='UTF-8'");
  // Comes before the template lookup, so that nobody goes through it for a file that cannot be
  // written.
  if (!OutputWritable(output, context.out)) return kFailed;

  CKoXmlNode configuration;
  if (document.CreateNode("configuration", &configuration, true) != kKoXmlOk) {
    return kNoDocumentElement;
  }
  CKoXmlNode template_element;
  if (configuration.CreateChildNode("template", &template_element) != kKoXmlOk) return kFailed;
  // Only kAbort ends the run here. After any other result the reference is read back from the
  // element, and an empty one is caught when the template is loaded.
  if (FindTemplate(template_element, template_argument, db, context) == LookupResult::kAbort) {
    return kFailed;
  }
  if (!WriteVariables(db, configuration)) return kFailed;

  // The reference may use "\" and climb with "..": without a tools root, "..\x.ztt" becomes
  // "/x.ztt".
  const std::string template_file = TemplateFile(context.tools_root, template_element.NodeValue());
  CKoXml template_doc("version='1.0'");
  if (template_doc.Load(template_file) != kKoXmlOk) {
    // An empty reference names the catalog folder itself; "Is a directory"
    // would hide that the user chose no template.
    const std::string why =
        template_element.NodeValue().empty() ? "no template was chosen" : template_doc.LastError();
    context.out << "\n"
                << kCannotLoadTemplate << template_file << "\n\n"
                << kMessagePrefix << why << "\n\n";
    return kFailed;
  }
  if (!WriteRecipes(template_doc, configuration)) return kFailed;
  if (!WriteTargets(db, configuration)) return kFailed;
  if (configuration.CreateChildNode("uservar") != kKoXmlOk) return kFailed;

  const KoXmlRetc stored = document.Store(output);
  // The output was writable at the start but may have changed since, so the same report is needed
  // again here.
  if (stored == kKoXmlNotWritable) {
    ReportOutputNotWritable(context.out, document.LastError());
  } else if (stored == kKoXmlNotReady) {
    context.out << "\n" << kOutputNotReady << "\n\n";
  }
  return stored;
}

}  // namespace par2zte
