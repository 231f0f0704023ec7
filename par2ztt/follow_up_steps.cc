#include "par2ztt/follow_up_steps.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/process_runner.h"
#include "par2ztt/messages.h"

namespace par2ztt {

namespace {

// The child writes to the same standard output: what we printed so far must
// come out before it does. It shares our terminal (and our process group, so
// that Ctrl+C reaches it) and may take as long as it needs. Returns its exit
// code: 0 only when it ended by itself with 0.
int RunAfterFlush(const std::vector<std::string>& argv, std::ostream& out) {
  out.flush();
  base::ProcessOptions options;
  options.input_mode = base::InputMode::kInherit;
  options.output_mode = base::OutputMode::kInherit;
  options.own_process_group = false;
  const base::ProcessResult run = base::RunProcess(argv, options);
  // A program that cannot be started leaves no trace of its own; say why.
  if (!run.error.empty()) out << kMessagePrefix << run.error << "\n";
  return run.exit_code;
}

}  // namespace

void RunEdsSteps(const FollowUpInput& input, const std::string& eds_tool, std::ostream& out) {
  const std::string eds_file = input.output_folder + input.base_name + ".eds";
  out << "\nCreating EDS file " << eds_file << "\n";
  const int exit_code =
      RunAfterFlush({input.catalog_dir + eds_tool, input.par_file, eds_file}, out);
  std::error_code ec;
  if (exit_code != 0 || !std::filesystem::exists(eds_file, ec)) return;

  out << "\nExecuting ZT_Net to import EDS file ...\n";
  // "|" separates the three fields of the argument; one inside a field
  // (the version name comes from the parameter file) would shift them.
  for (const std::string* field : {&eds_file, &input.template_file, &input.version_name}) {
    if (field->find('|') != std::string::npos) {
      out << kMessagePrefix << "ZT_Net not started: \"" << *field << "\" contains \"|\"\n";
      return;
    }
  }
  RunAfterFlush({input.tools_root + "/ZT_Net/ZT_Net",
                 "/importeds:" + eds_file + "|" + input.template_file + "|" + input.version_name},
                out);
}

void RunConfigurationStep(const FollowUpInput& input, const std::string& zte_folder,
                          std::ostream& out) {
  const std::string output = zte_folder + input.base_name + kConfigurationExtension;
  out << "\nExecuting par2zte to create " << output << "\n";
  RunAfterFlush(
      {input.tools_root + "/ConversionTools/par2zte", input.template_file, input.par_file, output},
      out);
}

}  // namespace par2ztt
