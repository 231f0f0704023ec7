// Starting the follow-up programs: an argument vector handed to the program
// as it is, never through a shell, so blanks and quotes in file names stay
// part of the names.
#pragma once

#include <string>
#include <vector>

namespace par2ztt {

// Starts argv[0] with the arguments argv[1..] (the program path is not
// looked up in PATH), inheriting standard input, output and error and the
// environment. Waits without time limit for its end and returns its exit
// code. Returns -1 when it cannot be started or ends by a signal; `error`
// (when given) then says why.
int RunProcess(const std::vector<std::string>& argv, std::string* error = nullptr);

}  // namespace par2ztt
