#include "frontend/ui/par2zttw_dialog.h"

#include "base/tools_root.h"
#include "base/ui/qt_prompts.h"
#include "frontend/converter_command.h"
#include "frontend/run_report.h"
#include "frontend/settings_file.h"
#include "frontend/ui/process_group.h"
#include "ui_about_box.h"
#include "ui_par2zttw_dialog.h"

// The icon is in this library's resources; a static library needs them
// registered by hand.
static void InitResources() { Q_INIT_RESOURCE(par2zttw); }

namespace frontend {
Par2zttWDialog::Par2zttWDialog(DialogSetup setup, base::Prompts* prompts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::Par2zttWDialog>()),
      setup_(std::move(setup)),
      own_prompts_(prompts ? nullptr : std::make_unique<base::QtPrompts>(this)),
      prompts_(prompts ? prompts : own_prompts_.get()) {
  InitResources();
  ui_->setupUi(this);
  // The menu bar above the layout's margins, as in a main window.
  ui_->mainLayout->setMenuBar(ui_->menuBar);
  ui_->generateCheck->setText(QString::fromStdString(GenerateCaption()));
  ui_->destinationLabel->setText(QString::fromStdString(DestinationCaption()));

  connect(ui_->convertButton, &QPushButton::clicked, this, &Par2zttWDialog::OnConvert);
  connect(ui_->exitButton, &QPushButton::clicked, this, &Par2zttWDialog::reject);
  connect(ui_->parametersFileBrowse, &QPushButton::clicked, this,
          [this] { OnBrowse(BrowseField::kParametersFile); });
  connect(ui_->configurationFileBrowse, &QPushButton::clicked, this,
          [this] { OnBrowse(BrowseField::kConfigurationFile); });
  connect(ui_->destinationBrowse, &QPushButton::clicked, this,
          [this] { OnBrowse(BrowseField::kDestinationFolder); });
  connect(ui_->generateCheck, &QCheckBox::toggled, this, [this] { ShowFields(ReadFields()); });
  connect(ui_->aboutAction, &QAction::triggered, this, &Par2zttWDialog::ShowAbout);

  ShowFields(InitialForm(ReadSettingsFile(setup_.settings_file)));
}

Par2zttWDialog::~Par2zttWDialog() {
  if (process_ != nullptr) {
    // Disconnected first, so that the wait below cannot call OnFinished on a dialog being
    // destroyed. The QProcess itself is a child of the dialog and is deleted with it.
    process_->disconnect(this);
    EndProcessGroup(process_group_);
    process_->waitForFinished(5000);
  }
}

FormState Par2zttWDialog::ReadFields() const {
  FormState form;
  form.parameters_file = ui_->parametersFileEdit->text().toStdString();
  form.configuration_file = ui_->configurationFileEdit->text().toStdString();
  form.generate = ui_->generateCheck->isChecked();
  form.destination_folder = ui_->destinationEdit->text().toStdString();
  form.running = running();
  return form;
}

void Par2zttWDialog::ShowFields(const FormState& form) {
  ui_->parametersFileEdit->setText(QString::fromStdString(form.parameters_file));
  ui_->configurationFileEdit->setText(QString::fromStdString(form.configuration_file));
  ui_->destinationEdit->setText(QString::fromStdString(form.destination_folder));
  {
    // Setting the box is not a user's toggle: no second ShowFields.
    const QSignalBlocker block(ui_->generateCheck);
    ui_->generateCheck->setChecked(form.generate);
  }
  const EnabledControls enabled = ControlsEnabled(form);
  for (QWidget* input : {static_cast<QWidget*>(ui_->parametersFileLabel),
                         static_cast<QWidget*>(ui_->parametersFileEdit),
                         static_cast<QWidget*>(ui_->parametersFileBrowse),
                         static_cast<QWidget*>(ui_->configurationFileLabel),
                         static_cast<QWidget*>(ui_->configurationFileEdit),
                         static_cast<QWidget*>(ui_->configurationFileBrowse),
                         static_cast<QWidget*>(ui_->generateCheck)}) {
    input->setEnabled(enabled.inputs);
  }
  for (QWidget* destination :
       {static_cast<QWidget*>(ui_->destinationLabel), static_cast<QWidget*>(ui_->destinationEdit),
        static_cast<QWidget*>(ui_->destinationBrowse)}) {
    destination->setEnabled(enabled.destination);
  }
  ui_->convertButton->setEnabled(enabled.convert);
}

void Par2zttWDialog::ShowAbout() {
  QDialog about(this);
  Ui::AboutBox form;
  form.setupUi(&about);
  about.exec();
}

void Par2zttWDialog::OnBrowse(BrowseField field) {
  FormState form = ReadFields();
  TakeBrowseAnswer(form, field,
                   field == BrowseField::kDestinationFolder
                       ? prompts_->AskFolder(DestinationQuestion(form))
                       : prompts_->AskOpenFile(FileQuestion(form, field)));
  // The complete form is written back, so a field the answer left alone gets its old text again.
  ShowFields(form);
}

void Par2zttWDialog::OnConvert() {
  if (running()) return;  // Convert is disabled while running; Enter must not slip through
  FormState form = ReadFields();
  if (auto message = ValidateForm(form)) {
    prompts_->Show(*message);
    return;
  }
  if (const base::Result saved = WriteSettingsFile(setup_.settings_file, FieldsToRemember(form));
      !saved) {
    Append("Settings not saved: " + saved.Message() + "\n");
  }
  StartConverter(form);
}

void Par2zttWDialog::StartConverter(const FormState& form) {
  const auto program = ConverterProgram(setup_.tools_root);
  if (!program) {
    Append(kUnableToRun);
    Append("par2zttW: " + base::ToolsRootUnsetMessage() + "\n");
    return;
  }
  QStringList arguments;
  for (const std::string& argument : ConverterArguments(form))
    arguments << QString::fromStdString(argument);

  decoder_ = OutputDecoder();
  process_group_ = 0;
  process_ = new QProcess(this);
  process_->setProgram(QString::fromStdString(program->string()));
  process_->setArguments(arguments);
  process_->setWorkingDirectory(QString::fromStdString(setup_.program_folder.string()));
  // Nothing is ever typed into the converter: reading input gives end of file.
  process_->setStandardInputFile(QProcess::nullDevice());
  process_->setProcessChannelMode(QProcess::MergedChannels);
  StartInOwnProcessGroup(*process_);
  connect(process_, &QProcess::started, this, [this] { process_group_ = process_->processId(); });
  connect(process_, &QProcess::readyReadStandardOutput, this, &Par2zttWDialog::OnOutput);
  connect(process_, &QProcess::finished, this, &Par2zttWDialog::OnFinished);
  connect(process_, &QProcess::errorOccurred, this, &Par2zttWDialog::OnProcessError);
  ShowFields(ReadFields());
  process_->start();
}

void Par2zttWDialog::OnOutput() {
  if (process_ != nullptr) Append(decoder_.Decode(process_->readAllStandardOutput().toStdString()));
}

void Par2zttWDialog::OnFinished(int exit_code, QProcess::ExitStatus status) {
  // Takes what is still buffered, so the closing line comes after all the output.
  OnOutput();
  // The converter is gone; whatever it left running goes with its group.
  EndProcessGroup(process_group_);
  Append(EndOfRunText(decoder_, status == QProcess::CrashExit, exit_code));
  EndRun();
  // Emitted after EndRun, so a listener finds running() false and can convert again.
  emit conversionFinished();
}

void Par2zttWDialog::OnProcessError(QProcess::ProcessError error) {
  // Only a failed start ends the run here; the others are followed by
  // finished().
  if (error != QProcess::FailedToStart) return;
  Append(kUnableToRun);
  Append(
      StartFailureReason(process_->program().toStdString(), process_->errorString().toStdString()));
  EndRun();
}

void Par2zttWDialog::EndRun() {
  process_->disconnect(this);
  // EndRun is called from the process's own signals; deleting it at once would destroy the sender
  // while it is still emitting.
  process_->deleteLater();
  process_ = nullptr;
  process_group_ = 0;
  ShowFields(ReadFields());
}

void Par2zttWDialog::reject() {
  if (process_ != nullptr) {
    EndProcessGroup(process_group_);
    // Unlike in the destructor, the signals stay connected: OnFinished can run inside this wait,
    // write the closing line and set process_ to null. The pointer must not be used afterwards.
    process_->waitForFinished(5000);
  }
  QDialog::reject();
}

void Par2zttWDialog::Append(const std::string& text) {
  if (text.empty()) return;
  ui_->outputBox->moveCursor(QTextCursor::End);
  ui_->outputBox->insertPlainText(QString::fromStdString(text));
  ui_->outputBox->ensureCursorVisible();
}

}  // namespace frontend
