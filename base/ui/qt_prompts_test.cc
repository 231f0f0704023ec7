// Answers the real message boxes and file dialogs on Qt's offscreen
// platform, the way a user would: by clicking buttons and typing a name.

#include "base/ui/qt_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "base/ui/open_file_dialog.h"
#include "testing/files.h"
#include "testing/modal_dialogs.h"
#include "testing/qt_application.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_prompts.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using testkit::OnNextModal;
using testkit::Screenshot;
using testkit::TypeFileName;

// What a message box showed.
struct Shown {
  QString caption, text, detail;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString object_name;
};

// Records the next box and clicks `button` on it.
void AnswerNextBox(QMessageBox::StandardButton button, Shown* shown) {
  OnNextModal([=](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    *shown = {box->windowTitle(), box->text(), box->informativeText(), box->icon(),
              box->objectName()};
    Screenshot(box, "question");
    box->button(button)->click();
  });
}

class QtPromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::EnsureQtApplication("outside_ui_test");
    root_ = scratch_ / "root";
    inside_ = scratch_.Write("root/Catalog/Drives/a.ztt", "<devicetemplate/>");
    outside_ = scratch_.Write("outside.ztt", "<devicetemplate/>");
    question_ = testkit::TemplateQuestion(root_.string());
  }

  testkit::ScratchDir scratch_;
  fs::path root_, inside_, outside_;
  OpenFileQuestion question_;
  QtPrompts prompts_;
};

TEST_F(QtPromptsTest, MessageBoxButtonsGiveTheirAnswers) {
  const struct {
    QMessageBox::StandardButton button;
    Answer answer;
  } cases[] = {{QMessageBox::Yes, Answer::kYes},
               {QMessageBox::No, Answer::kNo},
               {QMessageBox::Cancel, Answer::kCancel}};
  for (const auto& c : cases) {
    Shown shown;
    AnswerNextBox(c.button, &shown);
    EXPECT_EQ(
        prompts_.AskYesNoCancel({MessageIcon::kWarning, "Warning",
                                 "Ztt file not found.\nDo you want to search for another one?"}),
        c.answer);
    EXPECT_EQ(shown.caption.toStdString(), "Warning");
    EXPECT_EQ(shown.text.toStdString(),
              "Ztt file not found.\nDo you want to search for another one?");
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
  }
}

TEST_F(QtPromptsTest, OkCancelAndMessagesShowTheirIconAndDetail) {
  const struct {
    MessageIcon icon;
    QMessageBox::Icon box_icon;
  } icons[] = {{MessageIcon::kNone, QMessageBox::NoIcon},
               {MessageIcon::kQuestion, QMessageBox::Question},
               {MessageIcon::kInformation, QMessageBox::Information},
               {MessageIcon::kWarning, QMessageBox::Warning},
               {MessageIcon::kError, QMessageBox::Critical}};
  for (const auto& i : icons) {
    const Message message{i.icon, "Serial Port Error", "Error opening serial line",
                          "/dev/x: No such file or directory"};
    Shown shown;
    AnswerNextBox(QMessageBox::Ok, &shown);
    prompts_.Show(message);
    EXPECT_EQ(shown.icon, i.box_icon);
    EXPECT_EQ(shown.caption, "Serial Port Error");
    EXPECT_EQ(shown.text, "Error opening serial line");
    EXPECT_EQ(shown.detail, "/dev/x: No such file or directory");
    EXPECT_EQ(shown.object_name, "messageBox");

    AnswerNextBox(QMessageBox::Ok, &shown);
    EXPECT_TRUE(prompts_.AskOkCancel(message));
    EXPECT_EQ(shown.icon, i.box_icon);
    EXPECT_EQ(shown.object_name, "confirmBox");
    AnswerNextBox(QMessageBox::Cancel, &shown);
    EXPECT_FALSE(prompts_.AskOkCancel(message));
  }
}

TEST_F(QtPromptsTest, EscapeCancelsAndOkIsTheDefault) {
  OnNextModal([](QWidget* modal) { static_cast<QMessageBox*>(modal)->reject(); });
  EXPECT_EQ(prompts_.AskYesNoCancel({MessageIcon::kWarning, "Warning", "?"}), Answer::kCancel);
  OnNextModal([](QWidget* modal) { static_cast<QMessageBox*>(modal)->reject(); });
  EXPECT_FALSE(prompts_.AskOkCancel({MessageIcon::kQuestion, "Tool", "?"}));
  OnNextModal([](QWidget* modal) {
    auto* box = static_cast<QMessageBox*>(modal);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
    box->defaultButton()->click();
  });
  EXPECT_TRUE(prompts_.AskOkCancel({MessageIcon::kQuestion, "Tool", "?"}));
}

TEST_F(QtPromptsTest, FileDialogReturnsTheChosenFile) {
  question_.filters.push_back({"All Files", {"*"}});
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<OpenFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), root_.string());
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"ztt Files (*.ztt)", "All Files (*)"}));
    TypeFileName(dialog, inside_);
    Screenshot(dialog, "file_dialog");
    dialog->accept();
  });
  EXPECT_EQ(prompts_.AskOpenFile(question_), inside_.string());
}

TEST_F(QtPromptsTest, CancelledDialogsGiveNothing) {
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(prompts_.AskOpenFile(question_), std::nullopt);
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(prompts_.AskFolder({"Destination", root_.string()}), std::nullopt);
}

TEST_F(QtPromptsTest, FolderDialogReturnsTheChosenFolder) {
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "folderDialog");
    EXPECT_EQ(dialog->windowTitle(), "Destination");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), root_.string());
    TypeFileName(dialog, root_ / "Catalog");
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(prompts_.AskFolder({"Destination", root_.string()}), (root_ / "Catalog").string());
}

TEST_F(QtPromptsTest, FileOutsideTheRequiredFolderIsRefusedAndTheDialogStaysOpen) {
  QString refusal_caption, refusal_text;
  bool still_open_after_refusal = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<OpenFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    OnNextModal(
        [&](QWidget* refusal) {
          auto* box = qobject_cast<QMessageBox*>(refusal);
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->parentWidget(), dialog);
          refusal_caption = box->windowTitle();
          refusal_text = box->text();
          Screenshot(box, "refusal");
          box->button(QMessageBox::Ok)->click();
        },
        dialog);
    TypeFileName(dialog, outside_);
    dialog->accept();  // returns once the refusal box is answered
    still_open_after_refusal = dialog->isVisible();
    TypeFileName(dialog, inside_);
    dialog->accept();
  });
  EXPECT_EQ(prompts_.AskOpenFile(question_), inside_.string());
  EXPECT_TRUE(still_open_after_refusal);
  EXPECT_EQ(refusal_caption.toStdString(), "Par2Zte");
  EXPECT_EQ(refusal_text.toStdString(), "Select a .ztt file from " + root_.string());
}

TEST_F(QtPromptsTest, BoxesBelongToTheParent) {
  QWidget parent;
  QtPrompts prompts(&parent);
  QWidget* owner = nullptr;
  OnNextModal([&](QWidget* modal) {
    owner = modal->parentWidget();
    static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  prompts.Show({MessageIcon::kInformation, "Serial Port", "Serial Port Closed"});
  EXPECT_EQ(owner, &parent);
}

}  // namespace
}  // namespace base
