// The whole question as par2zte asks it when no template is found, answered
// in the real message box and file dialog on Qt's offscreen platform: Yes in
// the box, then a template picked in the file dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <sstream>

#include "outside/ko_xml.h"
#include "base/ui/open_file_dialog.h"
#include "base/ui/qt_prompts.h"
#include "par2zte/find_template.h"
#include "pardb/par_database.h"
#include "testing/modal_dialogs.h"
#include "testing/par_files.h"
#include "testing/qt_application.h"
#include "testing/tools_root_fixture.h"

using outside::CKoXml;
using outside::CKoXmlNode;
using pardb::ParDatabase;

namespace {

using testkit::OnNextModal;
using testkit::TypeFileName;

class FindTemplateWithDialogsTest : public testkit::ToolsRootTest {};

TEST_F(FindTemplateWithDialogsTest, YesAndAPickedFileFillTheTemplateReference) {
  testkit::EnsureQtApplication("par2zte_ui_test");
  const std::string picked = Write("Catalog/Drives/picked.ztt", "<devicetemplate/>");
  ParDatabase db;
  testkit::LoadParFile(Write("drive.par", "[VER]\nA 1 2\n"), &db);
  CKoXml document("version='1.0'");
  CKoXmlNode configuration, element;
  document.CreateNode("configuration", &configuration, true);
  configuration.CreateChildNode("template", &element);

  // Copied out inside the handler, because the box may be gone when the checks at the end run.
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Armed before FindTemplate is called: that call blocks in the modal box, so nothing after it
  // could give the answer.
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    // The file dialog opens only once Yes has ended the box, so its answer is armed before the
    // click. The box is still on screen here and is passed along so that it is not taken for the
    // next dialog. This lambda can run after the outer one has returned, so it may use only what
    // belongs to the test body, such as picked.
    OnNextModal(
        [&](QWidget* next) {
          auto* dialog = qobject_cast<base::OpenFileDialog*>(next);
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->nameFilters(), QStringList{"ztt Files (*.ztt)"});
          TypeFileName(dialog, picked);
          dialog->accept();
        },
        box);
    box->button(QMessageBox::Yes)->click();
  });
  base::QtPrompts prompts;
  std::ostringstream out;
  par2zte::LookupContext context{root_.string(), out, prompts, "drive.par"};
  // This test never writes none.ztt, so the lookup has to ask.
  EXPECT_EQ(par2zte::FindTemplate(element, (root_ / "none.ztt").string(), db, context),
            par2zte::LookupResult::kContinue);
  // The reference is relative to the catalog: Catalog/Drives/picked.ztt below root_ becomes
  // Drives/picked.ztt.
  EXPECT_EQ(element.NodeValue(), "Drives/picked.ztt");
  EXPECT_EQ(out.str(), "Ztt file manually selected.\n\n");
  EXPECT_EQ(caption.toStdString(), "Warning");
  EXPECT_EQ(text.toStdString(), "Ztt file not found.\nDo you want to search for another one?");
  EXPECT_EQ(icon, QMessageBox::Warning);
}

}  // namespace
