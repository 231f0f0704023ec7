#include "frontend/ui/qt_frontend_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace frontend {

void QtFrontendPrompts::ShowError(const std::string& caption, const std::string& text) {
  QMessageBox::warning(parent_, QString::fromStdString(caption), QString::fromStdString(text));
}

std::optional<std::string> QtFrontendPrompts::AskOpenFile(const std::string& filter_name,
                                                          const std::string& filter_pattern,
                                                          const std::string& initial_folder) {
  const QString filter =
      QString::fromStdString(filter_name) + " (" + QString::fromStdString(filter_pattern) + ")";
  const QString path = QFileDialog::getOpenFileName(parent_, QString(),
                                                    QString::fromStdString(initial_folder), filter);
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtFrontendPrompts::AskFolder(const std::string& initial_folder) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent_, QString(), QString::fromStdString(initial_folder));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace frontend
