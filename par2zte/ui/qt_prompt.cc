#include "par2zte/ui/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>

#include "par2zte/ui/template_file_dialog.h"

QtPrompt::QtPrompt() = default;
QtPrompt::~QtPrompt() = default;

void QtPrompt::EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  // QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "par2zte";
  static char* argv[] = {name, nullptr};
  own_app_ = std::make_unique<QApplication>(argc, argv);
}

PromptAnswer QtPrompt::AskYesNoCancel(const std::string& caption, const std::string& text) {
  EnsureApplication();
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption),
                  QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setObjectName("questionBox");
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::kYes;
    case QMessageBox::No:
      return PromptAnswer::kNo;
    default:
      return PromptAnswer::kCancel;
  }
}

std::optional<std::string> QtPrompt::AskOpenFile(const OpenFileQuestion& question) {
  EnsureApplication();
  CTemplateFileDialog dialog(question);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}
