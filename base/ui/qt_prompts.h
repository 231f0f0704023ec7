#pragma once

// Prompts as Qt dialogs: message boxes with their icons, the file dialog and
// the folder dialog, parented to a widget. A console program that has no
// QApplication gets one on its first question, so it pays for Qt only when
// it really asks.

#include <QPointer>
#include <memory>

#include "base/prompts.h"

class QApplication;
class QWidget;

namespace base {

class QtPrompts : public Prompts {
 public:
  // `parent` (may be null) owns every box and dialog. `fallback` answers
  // instead when there is no application and the display named by the
  // environment cannot be opened (Qt would end the process there); without
  // one, such questions are cancelled.
  explicit QtPrompts(QWidget* parent = nullptr, std::unique_ptr<Prompts> fallback = nullptr);
  ~QtPrompts() override;

  // Escape and the window's close box answer Cancel.
  Answer AskYesNoCancel(const Message& question) override;
  // OK is the default button; Escape answers Cancel.
  bool AskOkCancel(const Message& question) override;
  // The detail goes below the text.
  void Show(const Message& message) override;
  // A refused file (see OpenFileQuestion) is answered with a box owned by the
  // file dialog, which stays open.
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;
  std::optional<std::string> AskFolder(const FolderQuestion& question) override;
  // The fallback's reason once the display turned out unusable.
  std::string Unattended() const override {
    return display_unusable_ ? fallback_->Unattended() : std::string();
  }

 private:
  // True when dialogs can be shown; creates the application on first use.
  bool EnsureApplication();

  QPointer<QWidget> parent_;
  std::unique_ptr<Prompts> fallback_;
  std::unique_ptr<QApplication> own_app_;
  bool display_unusable_ = false;
};

}  // namespace base
