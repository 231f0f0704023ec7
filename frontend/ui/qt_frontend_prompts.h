// par2zttW's questions as Qt message boxes and file dialogs.
#pragma once

#include "frontend/frontend_prompts.h"

class QWidget;

namespace frontend {

class QtFrontendPrompts : public FrontendPrompts {
 public:
  // Dialogs are owned by `parent` (may be set later).
  explicit QtFrontendPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }

  void ShowError(const std::string& caption, const std::string& text) override;
  std::optional<std::string> AskOpenFile(const std::string& filter_name,
                                         const std::string& filter_pattern,
                                         const std::string& initial_folder) override;
  std::optional<std::string> AskFolder(const std::string& initial_folder) override;

 private:
  QWidget* parent_;
};

}  // namespace frontend
