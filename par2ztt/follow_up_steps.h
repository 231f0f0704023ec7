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
  std::string toolsRoot;
  std::string catalogDir;
  std::string parFile;       // full path of the parameter file
  std::string baseName;      // par base name
  std::string outputFolder;  // where the template was stored
  std::string templateFile;  // the stored template
  std::string versionName;   // device name of the version
};

// Runs catalog directory + `edsTool` with the parameter file and
// <output folder><base name>.eds; only when it returns 0 and the EDS file
// exists, runs <tools root>/ZT_Net/ZT_Net "/importeds:<eds>|<template>|<version name>"
// (not when one of the three holds a "|" of its own).
void RunEdsSteps(const FollowUpInput& input, const std::string& edsTool, std::ostream& out);

// Runs <tools root>/ConversionTools/par2zte with the template, the parameter
// file and <zte folder><base name>.orx.
void RunConfigurationStep(const FollowUpInput& input, const std::string& zteFolder,
                          std::ostream& out);

}  // namespace par2ztt
