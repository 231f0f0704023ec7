/*
 * Fills a scratch directory with category files (.ztc) and device templates (.ztt) built from
 * strings. The small catalog is generated completely, while the example catalog starts as a copy
 * of the example folder and gets its templates added. The builders insert their arguments into the
 * XML unescaped, so texts must not hold characters such as "&", "<" or a double quote.
 */
#include "devicecatalog/catalog_fixture.h"

#include <filesystem>

#include "testing/programs.h"

namespace devicecatalog::testing {

// The one name yields three distinct texts, for example "Drives", "Drives caption" and "About
// Drives", so a test can tell which field it got.
std::string CategoryFile(const std::string& name) {
  return "<?xml version=\"1.0\"?>\n<devicecategory name=\"" + name + "\" caption=\"" + name +
         " caption\">\n  <description>About " + name + "</description>\n</devicecategory>\n";
}

// The name attribute holds only the macro _PREFIX_, so a device is called "Servo" only if the
// reader applies the #DEFINE line; the caption holds the name directly.
std::string TemplateFile(const std::string& name, const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- #DEFINE _PREFIX_ " + name +
         " -->\n<devicetemplate>\n  <deviceinfo name=\"_PREFIX_\" caption=\"" + name +
         " drive\" version=\"" + version + "\"/>\n  <parameters/>\n</devicetemplate>\n";
}

void WriteSmallCatalog(const testkit::ScratchDir& dir) {
  dir.Write("catalog.ztc", CategoryFile("All"));
  dir.Write("Drives/drives.ztc", CategoryFile("Drives"));
  // The same name with two versions makes one device with two versions.
  dir.Write("Drives/servo_10.ztt", TemplateFile("Servo", "1.0"));
  dir.Write("Drives/servo_11.ztt", TemplateFile("Servo", "1.1"));
  // The folder inv gets no category file, so its template counts under "Drives".
  dir.Write("Drives/inv/inverter_20.ztt", TemplateFile("Inverter", "2.0"));
}

namespace {

// The caption also serves as the device name, so templates with equal captions become versions of
// one device.
std::string ExampleTemplate(const std::string& caption, const std::string& version,
                            const std::string& max_version, const std::string& device_id,
                            const std::string& icon, const std::string& description) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devicetemplate>\n"
         "  <deviceinfo name=\"" +
         caption + "\" caption=\"" + caption + "\" version=\"" + version + "\" maxversion=\"" +
         max_version + "\" deviceid=\"" + device_id + "\" icon=\"" + icon +
         "\">\n    <description>" + description +
         "</description>\n  </deviceinfo>\n  <parameters/>\n</devicetemplate>\n";
}

}  // namespace

void WriteExampleCatalog(const testkit::ScratchDir& dir) {
  // No overwrite option is given, so the copy throws if the directory already holds a file of the
  // same name.
  std::filesystem::copy(testkit::ExampleFile("Catalog"), dir.path(),
                        std::filesystem::copy_options::recursive);
  // The calls for one device differ in the version only; the rows in the header repeat these
  // values and must change with them.
  dir.Write("Drives/Servo/dm4_10.ztt",
            ExampleTemplate("DM4 Servo", "1.0", "1.9", "4001", "servo.bmp", "Servo drive, 4 A"));
  dir.Write("Drives/Servo/dm4_11.ztt",
            ExampleTemplate("DM4 Servo", "1.1", "1.9", "4001", "servo.bmp", "Servo drive, 4 A"));
  dir.Write("Drives/Servo/dm6_20.ztt",
            ExampleTemplate("DM6 Servo", "2.0", "2.9", "4002", "servo.bmp", "Servo drive, 6 A"));
  dir.Write("Drives/Inverters/vx_30.ztt",
            ExampleTemplate("VX Inverter", "3.0", "3.9", "5001", "inverters.bmp",
                            "Inverter for pumps and fans"));
  dir.Write("Drives/Inverters/vx_32.ztt",
            ExampleTemplate("VX Inverter", "3.2", "3.9", "5001", "inverters.bmp",
                            "Inverter for pumps and fans"));
  dir.Write("Drives/Inverters/vxc_15.ztt", ExampleTemplate("VX Compact", "1.5", "1.9", "5002",
                                                           "inverters.bmp", "Compact inverter"));
}

}  // namespace devicecatalog::testing
