// Command line of par2ztt and the values derived from it once per run.
#pragma once

#include <string>
#include <vector>

namespace par2ztt {

inline constexpr const char* kUsageLine =
    "\tPAR2ZTT <par file> <Config file>|<output folder> [zte folder] [/nodeletecache]";

struct ConversionArguments {
  std::string parFile;      // argument 1
  std::string destination;  // argument 2: folder, .ztt file or .xml configuration
  std::string zteFolder;    // argument 3 plus one separator; empty when absent
  bool deleteCache = true;  // false when "/nodeletecache" was given
};

// Reads the positional arguments (program name excluded). Needs at least two;
// returns false when there are fewer.
bool ParseArguments(const std::vector<std::string>& args, ConversionArguments* out);

// True when the file name ends in ".par" exactly (case matters).
bool HasParExtension(const std::string& parFile);

// The parameter file's name with every occurrence of its extension removed:
// "a.par.par" gives "a". Names the template, the EDS file and the .orx output.
std::string ParBaseName(const std::string& parFile);

}  // namespace par2ztt
