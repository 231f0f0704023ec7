#include "devicecatalog/catalog_fixture.h"

namespace devicecatalog::testing {

std::string CategoryFile(const std::string& name) {
  return "<?xml version=\"1.0\"?>\n<devicecategory name=\"" + name + "\" caption=\"" + name +
         " caption\">\n  <description>About " + name + "</description>\n</devicecategory>\n";
}

std::string TemplateFile(const std::string& name, const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- #DEFINE _PREFIX_ " + name +
         " -->\n<devicetemplate>\n  <deviceinfo name=\"_PREFIX_\" caption=\"" + name +
         " drive\" version=\"" + version + "\"/>\n  <parameters/>\n</devicetemplate>\n";
}

void WriteSmallCatalog(const testkit::ScratchDir& dir) {
  dir.Write("catalog.ztc", CategoryFile("All"));
  dir.Write("Drives/drives.ztc", CategoryFile("Drives"));
  dir.Write("Drives/servo_10.ztt", TemplateFile("Servo", "1.0"));
  dir.Write("Drives/servo_11.ztt", TemplateFile("Servo", "1.1"));
  dir.Write("Drives/inv/inverter_20.ztt", TemplateFile("Inverter", "2.0"));
}

}  // namespace devicecatalog::testing
