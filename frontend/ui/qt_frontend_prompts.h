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
  std::optional<std::string> AskOpenFile(const std::string& filterName,
                                         const std::string& filterPattern,
                                         const std::string& initialFolder) override;
  std::optional<std::string> AskFolder(const std::string& initialFolder) override;

 private:
  QWidget* parent_;
};

}  // namespace frontend
