#include "par2zte/ui/template_file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

CTemplateFileDialog::CTemplateFileDialog(const OpenFileQuestion& question, QWidget* parent)
    : QFileDialog(parent), question_(question) {
  setObjectName("templateFileDialog");
  // The refusal below lives in accept(), which a platform's native dialog
  // would bypass.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setWindowTitle(QString::fromStdString(question.caption));
  setNameFilter(
      QString::fromStdString(question.filter_name + " (" + question.filter_pattern + ")"));
  setDirectory(QString::fromStdString(question.initial_dir));
}

void CTemplateFileDialog::accept() {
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
