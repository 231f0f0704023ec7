// par2zttW's questions as Qt message boxes and file dialogs.
#pragma once

#include <QPointer>

#include "frontend/frontend_prompts.h"

class QWidget;

namespace frontend {

class QtFrontendPrompts : public Prompts {
 public:
  // Dialogs are owned by `parent` (may be null).
  explicit QtFrontendPrompts(QWidget* parent = nullptr) : parent_(parent) {}

  void Show(const Message& message) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;
  std::optional<std::string> AskFolder(const FolderQuestion& question) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace frontend
