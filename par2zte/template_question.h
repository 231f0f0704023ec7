#pragma once

// The question that lets a user pick a device template: "*.ztt" files,
// starting in the tools root and accepting only files below it.

#include <string>

#include "base/prompts.h"

namespace par2zte {

base::OpenFileQuestion TemplateFileQuestion(const std::string& tools_root);

}  // namespace par2zte
