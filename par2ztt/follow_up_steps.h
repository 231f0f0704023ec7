// Programs run after a template has been stored, one after the other, each
// waited for: the EDS tool named by the conversion configuration, the network
// tool that imports the EDS file, and par2zte, which writes the device
// configuration. Their exit codes do not change par2ztt's result.
#pragma once

#include <ostream>
#include <string>

namespace par2ztt {

inline constexpr const char* kConfigurationExtension = ".orx";

struct FollowUpInput {
  std::string tools_root;
  std::string catalog_dir;
  std::string par_file;       // full path of the parameter file
  std::string base_name;      // par base name
  std::string output_folder;  // where the template was stored
  std::string template_file;  // the stored template
  std::string version_name;   // device name of the version
};

// Runs catalog directory + `eds_tool` with the parameter file and
// <output folder><base name>.eds; only when it returns 0 and the EDS file
// exists, runs <tools root>/ZT_Net/ZT_Net "/importeds:<eds>|<template>|<version name>"
// (not when one of the three holds a "|" of its own).
void RunEdsSteps(const FollowUpInput& input, const std::string& eds_tool, std::ostream& out);

// Runs <tools root>/ConversionTools/par2zte with the template, the parameter
// file and <zte folder><base name>.orx.
void RunConfigurationStep(const FollowUpInput& input, const std::string& zte_folder,
                          std::ostream& out);

}  // namespace par2ztt
