#include "par2ztt/follow_up_steps.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "outside/process_runner.h"
#include "par2ztt/messages.h"

namespace par2ztt {

namespace {

// The child writes to the same standard output: what we printed so far must
// come out before it does. It shares our terminal (and our process group, so
// that Ctrl+C reaches it) and may take as long as it needs. Returns its exit
// code: 0 only when it ended by itself with 0.
int RunAfterFlush(const std::vector<std::string>& argv, std::ostream& out) {
  out.flush();
  outside::ProcessOptions options;
  options.input_mode = outside::InputMode::kInherit;
  options.output_mode = outside::OutputMode::kInherit;
  options.own_process_group = false;
  const outside::ProcessResult run = outside::RunProcess(argv, options);
  // A program that cannot be started leaves no trace of its own; say why.
  if (!run.error.empty()) out << kMessagePrefix << run.error << "\n";
  return run.exit_code;
}

}  // namespace

void RunEdsSteps(const FollowUpInput& input, const std::string& edsTool, std::ostream& out) {
  const std::string edsFile = input.outputFolder + input.baseName + ".eds";
  out << "\nCreating EDS file " << edsFile << "\n";
  const int exitCode = RunAfterFlush({input.catalogDir + edsTool, input.parFile, edsFile}, out);
  std::error_code ec;
  if (exitCode != 0 || !std::filesystem::exists(edsFile, ec)) return;

  out << "\nExecuting ZT_Net to import EDS file ...\n";
  // "|" separates the three fields of the argument; one inside a field
  // (the version name comes from the parameter file) would shift them.
  for (const std::string* field : {&edsFile, &input.templateFile, &input.versionName}) {
    if (field->find('|') != std::string::npos) {
      out << kMessagePrefix << "ZT_Net not started: \"" << *field << "\" contains \"|\"\n";
      return;
    }
  }
  RunAfterFlush({input.toolsRoot + "/ZT_Net/ZT_Net",
                 "/importeds:" + edsFile + "|" + input.templateFile + "|" + input.versionName},
                out);
}

void RunConfigurationStep(const FollowUpInput& input, const std::string& zteFolder,
                          std::ostream& out) {
  const std::string output = zteFolder + input.baseName + kConfigurationExtension;
  out << "\nExecuting par2zte to create " << output << "\n";
  RunAfterFlush(
      {input.toolsRoot + "/ConversionTools/par2zte", input.templateFile, input.parFile, output},
      out);
}

}  // namespace par2ztt
