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

// The example catalog (examples/Catalog: main category, Drives with Servo
// and Inverters, each with its bitmap icon) copied into `dir`, with
// templates that fill every column the views show: Drives/Servo holds
// "DM4 Servo" 1.0 and 1.1 and "DM6 Servo" 2.0, Drives/Inverters "VX
// Inverter" 3.0 and 3.2 and "VX Compact" 1.5; each device's rows show its
// category's icon. 4 categories, 4 devices, 6 versions.
void WriteExampleCatalog(const testkit::ScratchDir& dir);

// The list view's rows of those versions (caption, version, max version,
// description, device id), as a view dump prints them. Document order is
// Inverters before Servo (folders by name).
inline constexpr const char* kVx30Row =
    "VX Inverter\t3.0\t3.9\tInverter for pumps and fans\t5001\n";
inline constexpr const char* kVx32Row =
    "VX Inverter\t3.2\t3.9\tInverter for pumps and fans\t5001\n";
inline constexpr const char* kVxcRow = "VX Compact\t1.5\t1.9\tCompact inverter\t5002\n";
inline constexpr const char* kDm410Row = "DM4 Servo\t1.0\t1.9\tServo drive, 4 A\t4001\n";
inline constexpr const char* kDm411Row = "DM4 Servo\t1.1\t1.9\tServo drive, 4 A\t4001\n";
inline constexpr const char* kDm6Row = "DM6 Servo\t2.0\t2.9\tServo drive, 6 A\t4002\n";

}  // namespace devicecatalog::testing
