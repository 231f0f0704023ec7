#include "par2zte/ui/qt_prompt.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "par2zte/ui/template_file_dialog.h"

namespace {

// QApplication keeps references to argc and argv for its whole life.
int app_argc = 1;
char app_name[] = "par2zte";
char* app_argv[] = {app_name, nullptr};

// Qt aborts the process when its platform cannot start (a DISPLAY that
// names no reachable server, for example). Trying it in a child first lets
// the program fall back to another way of asking instead of crashing.
bool PlatformStarts() {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    QGuiApplication probe(app_argc, app_argv);
    _exit(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

QtPrompt::QtPrompt(std::unique_ptr<Prompt> fallback)
    : fallback_(fallback ? std::move(fallback) : std::make_unique<NonInteractivePrompt>()) {}

QtPrompt::~QtPrompt() = default;

bool QtPrompt::EnsureApplication() {
  if (QApplication::instance() != nullptr) return true;
  if (display_unusable_) return false;
  if (!PlatformStarts()) {
    display_unusable_ = true;
    return false;
  }
  own_app_ = std::make_unique<QApplication>(app_argc, app_argv);
  return true;
}

PromptAnswer QtPrompt::AskYesNoCancel(const std::string& caption, const std::string& text) {
  if (!EnsureApplication()) return fallback_->AskYesNoCancel(caption, text);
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
  if (!EnsureApplication()) return fallback_->AskOpenFile(question);
  CTemplateFileDialog dialog(question);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}
