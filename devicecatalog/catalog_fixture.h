#pragma once
// Test fixtures: catalog directories with category files and templates.

#include <string>

#include "testing/scratch_dir.h"

namespace devicecatalog::testing {

std::string CategoryFile(const std::string& name);
std::string TemplateFile(const std::string& name, const std::string& version);

// catalog.ztc ("All") and Drives/drives.ztc ("Drives") holding the templates
// Drives/servo_10.ztt (Servo 1.0), Drives/servo_11.ztt (Servo 1.1) and
// Drives/inv/inverter_20.ztt (Inverter 2.0): 2 categories, 2 devices,
// 3 versions.
void WriteSmallCatalog(const testkit::ScratchDir& dir);

}  // namespace devicecatalog::testing
