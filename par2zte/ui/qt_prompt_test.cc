// Answers the real message box and file dialog on Qt's offscreen platform,
// the way a user would: by clicking buttons and typing a file name.

#include "par2zte/ui/qt_prompt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "outside/ko_xml.h"
#include "par2zte/find_template.h"
#include "par2zte/template_question.h"
#include "par2zte/test_support.h"
#include "par2zte/ui/template_file_dialog.h"
#include "pardb/par_database.h"

using pardb::ParDatabase;

using outside::CKoXml;
using outside::CKoXmlNode;

namespace {

namespace fs = std::filesystem;

// A visible dialog window other than `not_this`, or null.
QWidget* ShownDialog(QWidget* not_this) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != not_this && window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) {
      return window;
    }
  }
  return nullptr;
}

// Runs `action` on the next dialog that shows (other than `not_this`).
void OnNextModal(std::function<void(QWidget*)> action, QWidget* not_this = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action, not_this] {
    QWidget* modal = ShownDialog(not_this);
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

// Types `path` into the dialog's file name box, as a user would. (selectFile
// depends on the dialog's folder listing, which loads in the background.)
void TypeFileName(QFileDialog* dialog, const std::filesystem::path& path) {
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  // A user typing there has the focus in the box, and the dialog then drops
  // the file selected before; offscreen there is no focus, so drop it here.
  for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
  edit->setText(QString::fromStdString(path.string()));
}

// Saves a picture of `widget` when PAR2ZTE_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* widget, const char* name) {
  const char* dir = std::getenv("PAR2ZTE_SCREENSHOT_DIR");
  if (dir != nullptr) widget->grab().save(QString(dir) + "/" + name + ".png");
}

// One application for all tests; QtPrompt then uses it instead of its own,
// and the answering timers below have an event loop to run in.
QApplication& App() {
  static int argc = 1;
  static char name[] = "par2zte_ui_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class QtPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    root_ = fs::path(::testing::TempDir()) / "qt_prompt_root";
    fs::create_directories(root_ / "Catalog" / "Drives");
    inside_ = root_ / "Catalog" / "Drives" / "a.ztt";
    std::ofstream(inside_) << "<devicetemplate/>";
    outside_ = fs::path(::testing::TempDir()) / "qt_prompt_outside.ztt";
    std::ofstream(outside_) << "<devicetemplate/>";
    question_ = par2zte::TemplateFileQuestion(root_.string());
  }

  fs::path root_, inside_, outside_;
  OpenFileQuestion question_;
  QtPrompt prompt_;
};

TEST_F(QtPromptTest, MessageBoxButtonsGiveTheirAnswers) {
  const struct {
    QMessageBox::StandardButton button;
    PromptAnswer answer;
  } cases[] = {{QMessageBox::Yes, PromptAnswer::kYes},
               {QMessageBox::No, PromptAnswer::kNo},
               {QMessageBox::Cancel, PromptAnswer::kCancel}};
  for (const auto& c : cases) {
    QString caption, text;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      Screenshot(box, "question");
      box->button(c.button)->click();
    });
    EXPECT_EQ(prompt_.AskYesNoCancel("Warning",
                                     "Ztt file not found.\nDo you want to search for another one?"),
              c.answer);
    EXPECT_EQ(caption.toStdString(), "Warning");
    EXPECT_EQ(text.toStdString(), "Ztt file not found.\nDo you want to search for another one?");
  }
}

TEST_F(QtPromptTest, EscapeOnTheMessageBoxCancels) {
  OnNextModal([](QWidget* modal) { static_cast<QMessageBox*>(modal)->reject(); });
  EXPECT_EQ(prompt_.AskYesNoCancel("Warning", "?"), PromptAnswer::kCancel);
}

TEST_F(QtPromptTest, FileDialogReturnsTheChosenTemplate) {
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<CTemplateFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), root_.string());
    EXPECT_EQ(dialog->nameFilters(), QStringList{"ztt Files (*.ztt)"});
    TypeFileName(dialog, inside_);
    Screenshot(dialog, "file_dialog");
    dialog->accept();
  });
  EXPECT_EQ(prompt_.AskOpenFile(question_), inside_.string());
}

TEST_F(QtPromptTest, FileDialogCancelGivesNothing) {
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(prompt_.AskOpenFile(question_), std::nullopt);
}

TEST_F(QtPromptTest, FileOutsideTheToolsRootIsRefusedAndTheDialogStaysOpen) {
  QString refusal_caption, refusal_text;
  bool still_open_after_refusal = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<CTemplateFileDialog*>(modal);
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
  EXPECT_EQ(prompt_.AskOpenFile(question_), inside_.string());
  EXPECT_TRUE(still_open_after_refusal);
  EXPECT_EQ(refusal_caption.toStdString(), "Par2Zte");
  EXPECT_EQ(refusal_text.toStdString(), "Select a .ztt file from " + root_.string());
}

// The whole question as par2zte asks it when no template is found: Yes in
// the message box, then a template picked in the file dialog.
class FindTemplateWithDialogsTest : public par2zte_test::ToolsRootTest {};

TEST_F(FindTemplateWithDialogsTest, YesAndAPickedFileFillTheTemplateReference) {
  App();
  const std::string picked = Write("Catalog/Drives/picked.ztt", "<devicetemplate/>");
  ParDatabase db;
  par2zte_test::LoadPar(Write("drive.par", "[VER]\nA 1 2\n"), db);
  CKoXml document("version='1.0'");
  CKoXmlNode configuration, element;
  document.CreateNode("configuration", &configuration, true);
  configuration.CreateChildNode("template", &element);

  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    OnNextModal(
        [&](QWidget* next) {
          auto* dialog = qobject_cast<CTemplateFileDialog*>(next);
          ASSERT_NE(dialog, nullptr);
          TypeFileName(dialog, picked);
          dialog->accept();
        },
        box);
    box->button(QMessageBox::Yes)->click();
  });
  QtPrompt prompt;
  std::ostringstream out;
  par2zte::LookupContext context{root_.string(), out, prompt};
  EXPECT_EQ(par2zte::FindTemplate(element, (root_ / "none.ztt").string(), db, context),
            par2zte::LookupResult::kContinue);
  EXPECT_EQ(element.NodeValue(), "Drives/picked.ztt");
  EXPECT_EQ(out.str(), "Ztt file manually selected.\n\n");
}

}  // namespace
