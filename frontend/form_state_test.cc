#include "frontend/form_state.h"

#include <gtest/gtest.h>

#include "frontend/converter_command.h"

namespace frontend {
namespace {

using base::FileFilter;
using base::MessageIcon;
using base::OpenFileQuestion;

// Leaves `running` at the default of FormState; a test that needs a running form sets it
// afterwards.
FormState Form(std::string par, std::string config, bool generate, std::string folder) {
  FormState form;
  form.parameters_file = std::move(par);
  form.configuration_file = std::move(config);
  form.generate = generate;
  form.destination_folder = std::move(folder);
  return form;
}

// The generate flag is not among the remembered fields, so it has to come from InitialForm itself.
// The last check goes the other way and shows that nothing remembered is lost between the two
// conversions.
TEST(FormState, StartsWithTheRememberedFieldsAndGenerateTicked) {
  const RememberedFields remembered{"/a.par", "/c.xml", "/out"};
  const FormState form = InitialForm(remembered);
  EXPECT_EQ(form, Form("/a.par", "/c.xml", true, "/out"));
  EXPECT_FALSE(form.running);
  EXPECT_EQ(FieldsToRemember(form), remembered);
}

TEST(FormState, ConvertNeedsEveryFieldInUse) {
  struct Case {
    FormState form;
    bool valid;
  };
  // The folder counts only while generate is on: an empty folder passes with false and fails with
  // true. The two file names are needed either way.
  const Case cases[] = {
      {Form("/a.par", "/c.xml", true, "/out"), true}, {Form("/a.par", "/c.xml", false, ""), true},
      {Form("", "/c.xml", false, "/out"), false},     {Form("/a.par", "", false, "/out"), false},
      {Form("/a.par", "/c.xml", true, ""), false},
  };
  for (const Case& c : cases) {
    // An empty result means the form is valid, hence the negation in the comparison below.
    const auto message = ValidateForm(c.form);
    EXPECT_EQ(!message, c.valid) << c.form.parameters_file << "|" << c.form.configuration_file
                                 << "|" << c.form.generate << "|" << c.form.destination_folder;
    if (message) {
      EXPECT_EQ(message->caption, "par2zttW - Error");
      EXPECT_EQ(message->text, "Fill all input fields.");
      EXPECT_EQ(message->icon, MessageIcon::kError);
    }
  }
}

TEST(FormState, EnablesControlsByGenerateAndRunning) {
  struct Case {
    bool generate, running;
    bool inputs, destination, convert;
  };
  // The destination is enabled only when generate is on and nothing runs. The inputs and Convert
  // depend on `running` alone.
  const Case cases[] = {
      {true, false, true, true, true},
      {false, false, true, false, true},
      // While a conversion runs nothing can be changed and Convert cannot
      // start a second one.
      {true, true, false, false, false},
      {false, true, false, false, false},
  };
  for (const Case& c : cases) {
    FormState form = Form("/a.par", "/c.xml", c.generate, "/out");
    form.running = c.running;
    const EnabledControls enabled = ControlsEnabled(form);
    EXPECT_EQ(enabled.inputs, c.inputs) << c.generate << c.running;
    EXPECT_EQ(enabled.destination, c.destination) << c.generate << c.running;
    EXPECT_EQ(enabled.convert, c.convert) << c.generate << c.running;
  }
}

TEST(FormState, BrowseButtonsAskAndTakeTheAnswer) {
  struct Case {
    BrowseField field;
    std::optional<std::string> answer;
    FormState after;
  };
  const FormState before = Form("/p/a.par", "/c/conv.xml", true, "/out");
  // Expected values are whole forms, so an answer that also changed a neighbouring field would
  // fail. Cancelling a file question must give back `before` unchanged, unlike cancelling the
  // folder question.
  const Case cases[] = {
      {BrowseField::kParametersFile, "/q/b.par", Form("/q/b.par", "/c/conv.xml", true, "/out")},
      {BrowseField::kParametersFile, std::nullopt, before},
      {BrowseField::kConfigurationFile, "/d/x.xml", Form("/p/a.par", "/d/x.xml", true, "/out")},
      {BrowseField::kConfigurationFile, std::nullopt, before},
      {BrowseField::kDestinationFolder, "/new out",
       Form("/p/a.par", "/c/conv.xml", true, "/new out")},
      // A cancelled folder browser empties the folder.
      {BrowseField::kDestinationFolder, std::nullopt, Form("/p/a.par", "/c/conv.xml", true, "")},
  };
  for (const Case& c : cases) {
    FormState form = before;
    TakeBrowseAnswer(form, c.field, c.answer);
    EXPECT_EQ(form, c.after) << static_cast<int>(c.field) << " " << c.answer.value_or("(cancel)");
  }

  // A file question starts in the folder of the file its own field names: "/p/a.par" gives "/p",
  // while the configuration file "/c/conv.xml" gives "/c".
  const OpenFileQuestion par = FileQuestion(before, BrowseField::kParametersFile);
  EXPECT_EQ(par.initial_folder, "/p");
  EXPECT_EQ(par.filters, (std::vector<FileFilter>{{"par Files", {"*.par"}}}));
  const OpenFileQuestion xml = FileQuestion(before, BrowseField::kConfigurationFile);
  EXPECT_EQ(xml.initial_folder, "/c");
  EXPECT_EQ(xml.filters, (std::vector<FileFilter>{{"xml Files", {"*.xml"}}}));
  // An empty or bare name starts in the current folder.
  EXPECT_EQ(FileQuestion(Form("a.par", "", true, ""), BrowseField::kParametersFile).initial_folder,
            "");
  // This field already holds a folder, so it is used whole and not cut to its parent.
  EXPECT_EQ(DestinationQuestion(before).initial_folder, "/out");
}

TEST(FormState, CaptionsNameTheConfigurationExtension) {
  EXPECT_EQ(GenerateCaption(), "Generate orx file");
  EXPECT_EQ(DestinationCaption(), "orx destination folder");
}

TEST(ConverterCommand, ArgumentsInTheConvertersOrder) {
  struct Case {
    FormState form;
    std::vector<std::string> arguments;
  };
  // Each argument is one list element, with the optional folder last, so leaving it out does not
  // move the other two.
  const Case cases[] = {
      {Form("/p/a.par", "/c/conv.xml", true, "/out"), {"/p/a.par", "/c/conv.xml", "/out"}},
      // Without generate the folder is not passed, even when filled in.
      {Form("/p/a.par", "/c/conv.xml", false, "/out"), {"/p/a.par", "/c/conv.xml"}},
      // Blanks and quotes stay part of the paths: no quoting, no splitting.
      {Form("/my files/a b.par", "/c/\"q\" 'x'.xml", true, " /out dir/ "),
       {"/my files/a b.par", "/c/\"q\" 'x'.xml", " /out dir/ "}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConverterArguments(c.form), c.arguments);
}

TEST(ConverterCommand, ProgramBelowTheToolsRoot) {
  // A root with a trailing slash must not give a double slash, and an empty root gives no program
  // at all instead of a relative path.
  EXPECT_EQ(ConverterProgram("/opt/tools")->string(), "/opt/tools/ConversionTools/par2ztt");
  EXPECT_EQ(ConverterProgram("/opt/my tools/")->string(), "/opt/my tools/ConversionTools/par2ztt");
  EXPECT_FALSE(ConverterProgram(""));
}

}  // namespace
}  // namespace frontend
