// Where the tests find the source tree and the built programs, and running
// our programs from a test.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/process_runner.h"

namespace testkit {

// The source tree and the build folder: DT_SOURCE_DIR and DT_BINARY_DIR
// when set (ctest sets them), else the folders this library was built for.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

// A file below the shipped examples (examples/<relative>).
std::string ExampleFile(const std::string& relative);

// Runs a program to its end: no input unless `options` give some, and a
// time limit of a minute unless they set one, so that a program waiting
// for an answer fails the test instead of hanging it.
base::ProcessResult RunProgram(const std::vector<std::string>& argv,
                               base::ProcessOptions options = {});

// RunProgram with the program's memory capped, so that a test can show that
// a program does not need that much: an allocation of more than `megabytes`
// fails. The sanitizer build caps each allocation, a plain build the
// address space.
base::ProcessResult RunProgramWithMemoryCap(const std::vector<std::string>& argv, int megabytes,
                                            base::ProcessOptions options = {});
// Whether an allocation that fails there throws std::bad_alloc: not under
// AddressSanitizer, whose operator new reports and aborts instead.
bool OutOfMemoryThrows();

// The lines of a program's output, without their line ends.
std::vector<std::string> Lines(const std::string& output);

// /bin/sh running `script`; `args` become $1, $2, ...
std::vector<std::string> Shell(const std::string& script, std::vector<std::string> args = {});

// True once no process `pid` runs any more (gone, or a zombie nobody reaps),
// looked for during up to five seconds.
bool ProcessEnded(const std::string& pid);

}  // namespace testkit
