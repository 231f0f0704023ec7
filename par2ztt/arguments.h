// Command line of par2ztt and the values derived from it once per run.
#pragma once

#include <string>
#include <vector>

namespace par2ztt {

inline constexpr const char* kUsageLine =
    "\tPAR2ZTT <par file> <Config file>|<output folder> [zte folder] [/nodeletecache]";

// What "--help" prints after the banner and the usage line.
inline constexpr const char* kHelpText =
    "Converts a drive's parameter file into a device template (.ztt).\n"
    "  <par file>       the parameter file; its name ends in \".par\"\n"
    "  <output folder>  an existing folder: the template is written there as <name>.ztt\n"
    "                   (a destination ending in \".ztt\" names the template file itself)\n"
    "  <Config file>    a conversion configuration (.xml): the template goes to the folder\n"
    "                   it names below $VADAVURADIZA/Catalog\n"
    "  [zte folder]     then run par2zte to write <name>.orx into this folder\n"
    "  /nodeletecache   keep the catalog's cache file (deleted otherwise, so that the\n"
    "                   catalog rebuilds itself)\n"
    "VADAVURADIZA names the tools root: the folder holding Catalog/, ConversionTools/\n"
    "and ZT_Net/.\n"
    "Exit codes: 0 converted, 1 wrong command line, 2 parameter file not loadable,\n"
    "3 conversion failed, -2 conversion configuration not loadable.\n";

struct ConversionArguments {
  std::string par_file;     // argument 1
  std::string destination;  // argument 2: folder, .ztt file or .xml configuration
  std::string zte_folder;   // argument 3 plus one separator; empty when absent
  bool delete_cache = true;  // false when "/nodeletecache" was given
};

// Reads the positional arguments (program name excluded). Needs at least two;
// returns false when there are fewer.
bool ParseArguments(const std::vector<std::string>& args, ConversionArguments* out);

// True when the file name ends in ".par" exactly (case matters).
bool HasParExtension(const std::string& par_file);

// The parameter file's name with every occurrence of its extension removed:
// "a.par.par" gives "a". Names the template, the EDS file and the .orx output.
std::string ParBaseName(const std::string& par_file);

}  // namespace par2ztt
