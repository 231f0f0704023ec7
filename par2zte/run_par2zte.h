#pragma once

// The par2zte program without its process: arguments in, console text and
// exit code out, questions through base::Prompts.
//
//   par2zte {ztt_path | @xml_path} file_in [file_out]
//
// Exit codes: 0 configuration written; 1 too few arguments; 2 the parameter
// file cannot be loaded; 3 post-load processing or writing the configuration
// failed (an aborted template choice included).

#include <iosfwd>
#include <string>
#include <vector>

namespace base {
class Prompts;
}  // namespace base

namespace par2zte {

// "PAR2ZTE - Rel. 1.0 (Build: <date> <time>)" without a line end.
std::string Banner();

// `args` as main receives them, program name first.
int RunPar2zte(const std::vector<std::string>& args, const std::string& tools_root,
               std::ostream& out, base::Prompts& prompt);

// The output file when none is given: the parameter file minus its last four
// characters (normally ".par"), then ".orx".
std::string DefaultOutputPath(const std::string& par_file);

}  // namespace par2zte
