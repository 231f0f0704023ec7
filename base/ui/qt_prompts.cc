#include "base/ui/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "base/ui/open_file_dialog.h"
#include "base/ui/qt_platform_probe.h"

namespace base {

namespace {

// QApplication keeps references to argc and argv for its whole life.
int app_argc = 1;
char app_name[] = "qt_prompts";
char* app_argv[] = {app_name, nullptr};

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
  return QMessageBox::NoIcon;
}

// A box for `message` with `buttons`; the detail goes below the text.
void SetUp(QMessageBox& box, const Message& message, QMessageBox::StandardButtons buttons) {
  box.setIcon(BoxIcon(message.icon));
  box.setWindowTitle(QString::fromStdString(message.caption));
  box.setText(QString::fromStdString(message.text));
  if (!message.detail.empty()) box.setInformativeText(QString::fromStdString(message.detail));
  box.setStandardButtons(buttons);
}

}  // namespace

QtPrompts::QtPrompts(QWidget* parent, std::unique_ptr<Prompts> fallback)
    : parent_(parent),
      fallback_(fallback ? std::move(fallback) : std::make_unique<NonInteractivePrompts>()) {}

QtPrompts::~QtPrompts() = default;

bool QtPrompts::EnsureApplication() {
  if (QApplication::instance() != nullptr) return true;
  if (display_unusable_) return false;
  if (!QtPlatformStarts(app_argc, app_argv)) {
    display_unusable_ = true;
    return false;
  }
  own_app_ = std::make_unique<QApplication>(app_argc, app_argv);
  return true;
}

Answer QtPrompts::AskYesNoCancel(const Message& question) {
  if (!EnsureApplication()) return fallback_->AskYesNoCancel(question);
  QMessageBox box(parent_);
  SetUp(box, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setObjectName("questionBox");
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

bool QtPrompts::AskOkCancel(const Message& question) {
  if (!EnsureApplication()) return fallback_->AskOkCancel(question);
  QMessageBox box(parent_);
  SetUp(box, question, QMessageBox::Ok | QMessageBox::Cancel);
  box.setObjectName("confirmBox");
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtPrompts::Show(const Message& message) {
  if (!EnsureApplication()) return fallback_->Show(message);
  QMessageBox box(parent_);
  SetUp(box, message, QMessageBox::Ok);
  box.setObjectName("messageBox");
  box.exec();
}

std::optional<std::string> QtPrompts::AskOpenFile(const OpenFileQuestion& question) {
  if (!EnsureApplication()) return fallback_->AskOpenFile(question);
  OpenFileDialog dialog(question, parent_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtPrompts::AskFolder(const FolderQuestion& question) {
  if (!EnsureApplication()) return fallback_->AskFolder(question);
  QFileDialog dialog(parent_, QString::fromStdString(question.caption));
  dialog.setObjectName("folderDialog");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!question.initial_folder.empty()) {
    dialog.setDirectory(QString::fromStdString(question.initial_folder));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace base
