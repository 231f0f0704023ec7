#include "base/ui/open_file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace base {

QStringList NameFilters(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
    list << QString::fromStdString(filter.name) + " (" + patterns.join(' ') + ")";
  }
  return list;
}

OpenFileDialog::OpenFileDialog(const OpenFileQuestion& question, QWidget* parent)
    : QFileDialog(parent), question_(question) {
  setObjectName("openFileDialog");
  // The refusal below lives in accept(), which a platform's native dialog
  // would bypass.
  if (!question.required_folder.empty()) setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  // Without a caption Qt's own title ("Open") stays.
  if (!question.caption.empty()) setWindowTitle(QString::fromStdString(question.caption));
  if (!question.filters.empty()) setNameFilters(NameFilters(question.filters));
  if (!question.initial_folder.empty()) {
    setDirectory(QString::fromStdString(question.initial_folder));
  }
}

void OpenFileDialog::accept() {
  // A folder typed into the name box is entered, not judged; every file that
  // could be returned is.
  bool allowed = true;
  for (const QString& file : selectedFiles()) {
    if (!QFileInfo(file).isDir() && !question_.Allows(file.toStdString())) allowed = false;
  }
  if (!allowed) {
    QMessageBox refusal(QMessageBox::NoIcon, QString::fromStdString(question_.refusal_caption),
                        QString::fromStdString(question_.refusal_text), QMessageBox::Ok, this);
    refusal.setObjectName("refusalBox");
    refusal.exec();
    return;
  }
  QFileDialog::accept();
}

}  // namespace base
