/*
 * Turns the program's plain-string questions into modal Qt dialogs and hands the answers back as
 * plain strings. Text goes in through Q and comes out through toStdString, both UTF-8; a dismissed
 * file or folder dialog becomes nullopt. Calls block until the dialog closes and share only the
 * parent pointer.
 */
#include "frontend/ui/qt_frontend_prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace frontend {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kNone:
      break;
  }
  // Reached for kNone and for a value outside the enum.
  return QMessageBox::NoIcon;
}

}  // namespace

void QtFrontendPrompts::Show(const Message& message) {
  QString text = Q(message.text);
  if (!message.detail.empty()) text += "\n" + Q(message.detail);
  // The parent is a QPointer, so a window destroyed earlier reads as null and the box opens
  // without a parent.
  QMessageBox box(BoxIcon(message.icon), Q(message.caption), text, QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<std::string> QtFrontendPrompts::AskOpenFile(const OpenFileQuestion& question) {
  QStringList filters;
  for (const FileFilter& filter : question.filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) patterns << Q(pattern);
    // Qt's filter syntax, for example "Images (*.png *.jpg)"; several are joined by ";;" below.
    filters << Q(filter.name) + " (" + patterns.join(' ') + ")";
  }
  const QString path = QFileDialog::getOpenFileName(parent_, Q(question.caption),
                                                    Q(question.initial_folder), filters.join(";;"));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtFrontendPrompts::AskFolder(const FolderQuestion& question) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent_, Q(question.caption), Q(question.initial_folder));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace frontend
