// The par2ztt program: converts one parameter file into a device template.
//
//   par2ztt <par file> <config file>|<output folder>|<template file> [zte folder] [/nodeletecache]
//
// Exit codes: 0 converted; 1 bad command line; 2 parameter file not
// loadable; 3 post-load processing or conversion failed; -2 conversion
// configuration not loadable.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace par2ztt {

// Runs one conversion with `args` (program name excluded), reporting on
// `out`. `tools_root` is the value of VADAVURADIZA. Returns the exit code.
int ConvertParFile(const std::vector<std::string>& args, const std::string& tools_root,
                   std::ostream& out);

// "PAR2ZTT - Rel. 1.0 (Build: <date> <time>)" with the program's build stamp.
std::string Banner();

}  // namespace par2ztt
