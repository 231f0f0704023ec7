// The par2zttW dialog: the parameter file, the conversion configuration
// file and, when generate is ticked, the destination folder for device
// configurations; Convert runs par2ztt and shows its output as it arrives.
// The form (par2zttw_dialog.ui) holds layout and texts, the core
// (frontend/) decides; this class maps the widgets to a FormState and back
// and runs the converter through QProcess on the GUI thread.
#pragma once

#include <QDialog>
#include <QProcess>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/form_state.h"
#include "frontend/output_decoder.h"
#include "base/prompts.h"

namespace Ui {
class Par2zttWDialog;
}

namespace frontend {

struct DialogSetup {
  std::filesystem::path program_folder;  // the converter's working folder
  std::string tools_root;                // the converter is below it
  std::filesystem::path settings_file;   // read at start, written at Convert
};

class Par2zttWDialog : public QDialog {
  Q_OBJECT

 public:
  // `prompts` answers the dialog's questions; nullptr uses message boxes and
  // file dialogs parented to the dialog.
  explicit Par2zttWDialog(DialogSetup setup, base::Prompts* prompts = nullptr,
                          QWidget* parent = nullptr);
  ~Par2zttWDialog() override;

  // The widgets as a form, and back (texts, check box, enabled states).
  FormState ReadFields() const;
  void ShowFields(const FormState& form);

  bool running() const { return process_ != nullptr; }

 signals:
  // A conversion ended and its closing line is shown.
  void conversionFinished();

 public slots:
  // Exit, Escape or closing the window: a running converter is ended with
  // its whole process group first.
  void reject() override;
  void ShowAbout();

 private slots:
  void OnConvert();
  void OnOutput();
  void OnFinished(int exit_code, QProcess::ExitStatus status);
  void OnProcessError(QProcess::ProcessError error);

 private:
  void OnBrowse(BrowseField field);
  void Append(const std::string& text);
  void StartConverter(const FormState& form);
  void EndRun();

  std::unique_ptr<Ui::Par2zttWDialog> ui_;
  DialogSetup setup_;
  std::unique_ptr<base::Prompts> own_prompts_;
  base::Prompts* prompts_;
  QProcess* process_ = nullptr;  // set while a conversion runs
  qint64 process_group_ = 0;
  OutputDecoder decoder_;
};

}  // namespace frontend
