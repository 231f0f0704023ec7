#include "frontend/ui/qt_frontend_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace frontend {

void QtFrontendPrompts::ShowError(const std::string& caption, const std::string& text) {
  QMessageBox::warning(parent_, QString::fromStdString(caption), QString::fromStdString(text));
}

std::optional<std::string> QtFrontendPrompts::AskOpenFile(const std::string& filterName,
                                                          const std::string& filterPattern,
                                                          const std::string& initialFolder) {
  const QString filter =
      QString::fromStdString(filterName) + " (" + QString::fromStdString(filterPattern) + ")";
  const QString path = QFileDialog::getOpenFileName(parent_, QString(),
                                                    QString::fromStdString(initialFolder), filter);
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtFrontendPrompts::AskFolder(const std::string& initialFolder) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent_, QString(), QString::fromStdString(initialFolder));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace frontend
