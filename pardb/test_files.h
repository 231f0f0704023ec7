// Test helpers: parameter files written into the test's temporary folder.
#pragma once

#include <string>

// Writes `bytes` to a file `name` in the temporary folder; returns its path.
std::string WriteTestFile(const std::string& name, const std::string& bytes);

// The path of a shipped example parameter file (examples/ParFiles/NAME).
std::string ExampleFile(const std::string& name);
