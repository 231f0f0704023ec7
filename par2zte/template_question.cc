#include "par2zte/template_question.h"

#include "base/tools_root.h"
#include "par2zte/messages.h"

namespace par2zte {

base::OpenFileQuestion TemplateFileQuestion(const std::string& tools_root) {
  using namespace par2zte::text;
  base::OpenFileQuestion question;
  question.caption = kFileDialogCaption;
  question.initial_folder = tools_root;
  // Typed, a template is named as lookup files name it: from the catalog.
  question.typed_relative_to = base::CatalogDirectory(tools_root);
  question.filters = {{kTemplateFilterName, {kTemplateFilterPattern}}};
  question.required_folder = tools_root;
  question.refusal_text = kRefusal + tools_root;
  question.refusal_caption = kRefusalCaption;
  return question;
}

}  // namespace par2zte
