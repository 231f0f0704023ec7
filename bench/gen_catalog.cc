// Writes a large example catalog for benchmarks: a main category, 100
// categories of 100 templates each (25 devices in 4 versions), and one shared
// file that every template includes. The templates look like the converter's
// output and use the preprocessor: the _PREFIX_ definition, a conditional
// block with #ELSE, an #INCLUDE and substituted names. The output depends
// only on the arguments.
//
//   gen-catalog DIR [CATEGORIES [TEMPLATES_PER_CATEGORY [PARAMETERS]]]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fails if opening, writing or closing fails. The stream is closed before the check because
// buffered text may reach the disk only then, and an error at that point would otherwise be
// missed. The parent folder must already exist.
bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "gen-catalog: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

// The width is a minimum, not a limit: with width 3, 7 becomes "007" and 1000 stays "1000". Names
// therefore sort in numeric order up to 999.
std::string Number(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// Both texts go into the XML unescaped, so callers must pass none of the characters XML reserves.
std::string CategoryFile(const std::string& name, const std::string& description) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devicecategory name=\"" + name +
         "\" caption=\"" + name + "\">\n  <description>" + description +
         "</description>\n</devicecategory>\n";
}

// Neither name is defined in this text. Each including template defines both before its #INCLUDE
// line, so the port name differs from template to template.
std::string SharedNetworkConfig() {
  return "<networkconfig protocol=\"_PROTOCOL_\">\n"
         "  <port name=\"_PREFIX__port\" baud=\"19200\"/>\n"
         "</networkconfig>\n";
}

std::string TemplateFile(const std::string& device, int major, int minor, int parameters,
                         bool servo) {
  std::string version = std::to_string(major) + "." + std::to_string(minor);
  // The id takes "p" where the version has a dot: major 1 and minor 5 give version "1.5" and an id
  // ending in "_1p5".
  std::string id =
      "CustomApp_" + device + "_" + std::to_string(major) + "p" + std::to_string(minor);
  std::string t;
  // Only a capacity estimate to save reallocations; a longer text still grows as needed.
  t.reserve(static_cast<size_t>(parameters) * 200 + 2048);
  t += "<?xml version='1.0' encoding='UTF-8'?>\n";
  t += "<!-- #DEFINE _PREFIX_ " + id + " -->\n";
  // Nothing generated here defines _POSITIONING_, so this line alone decides which branch of the
  // #IFDEF below applies.
  if (servo) t += "<!-- #DEFINE _SERVO_ 1 -->\n";
  t += "<!-- #DEFINE _PROTOCOL_ Modbus -->\n";
  t += "<devicetemplate>\n";
  t += "  <deviceinfo caption=\"" + device + "\" name=\"" + device + "\" description=\"" + device +
       "\" version=\"" + version + "\" deviceid=\"_PREFIX_\" icon=\"" + device + ".ico\">\n";
  t += "    <description>" + device + " drive, firmware " + version + "</description>\n";
  t += "  </deviceinfo>\n  <deviceconfig>\n    <parameters>\n";
  // Attributes cycle with the number: parameters 7, 14 and so on are read-only, and menu ids run
  // from 0 to 11. The default wraps at 1000, so parameter 334 gets 1002 % 1000 = 2, within min and
  // max.
  for (int p = 1; p <= parameters; ++p) {
    std::string ipa = std::to_string(p);
    t += "      <par ipa=\"" + ipa + "\" readonly=\"" + (p % 7 == 0 ? "yes" : "no") +
         "\" name=\"P" + ipa + " _PREFIX_\" typepar=\"INT16\" typetarg=\"INT16\" defval=\"" +
         std::to_string(p * 3 % 1000) +
         "\" scale=\"1.000000\" offs=\"0.000000\" um=\"rpm\" descr=\"Parameter " + ipa +
         "\" min=\"0\" max=\"32767\">\n";
    t += "        <menu id=\"" + std::to_string(p % 12) + "\"/>\n      </par>\n";
  }
  t += "    </parameters>\n";
  t += "<!-- #IFDEF _SERVO_ || _POSITIONING_ -->\n";
  t += "    <commands><command type=\"INT16\" name=\"_PREFIX__move\"/></commands>\n";
  t += "<!-- #ELSE -->\n";
  t += "    <commands/>\n";
  t += "<!-- #ENDIF -->\n";
  t += "    <firmware shortDescr=\"" + device + " " + version + "\"/>\n";
  t += "    <enums/>\n    <menus/>\n    <alarms/>\n    <passwords/>\n    <helps/>\n";
  t += "    <syspars/>\n    <uservars/>\n    <options/>\n  </deviceconfig>\n";
  // The path is relative to a category folder, one level below the root where main puts Shared.
  t += "<!-- #INCLUDE ../Shared/networkconfig.xml -->\n";
  t += "</devicetemplate>\n";
  return t;
}

// A missing argument gives the fallback, while a bad one ends the program with the same status as
// a usage error.
int Argument(int argc, char** argv, int index, int fallback) {
  if (argc <= index) return fallback;
  char* end = nullptr;
  long value = std::strtol(argv[index], &end, 10);
  // An empty argument passes the end test but parses as 0, so the lower bound rejects it. A number
  // too large for long comes back as the largest or smallest long and fails the range test.
  if (*end != '\0' || value < 1 || value > 100000) {
    std::cerr << "gen-catalog: argument " << index << " must be a number from 1 to 100000\n";
    std::exit(2);
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 5) {
    std::cerr << "usage: gen-catalog DIR [CATEGORIES [TEMPLATES_PER_CATEGORY [PARAMETERS]]]\n";
    return 2;
  }
  fs::path root = argv[1];
  // All numbers are parsed before the first folder is created, so a bad argument leaves the disk
  // untouched.
  int categories = Argument(argc, argv, 2, 100);
  int per_category = Argument(argc, argv, 3, 100);
  int parameters = Argument(argc, argv, 4, 40);
  const int versions_per_device = 4;

  std::error_code ec;
  // Creates the root as well, since missing parents are made too. WriteText relies on both
  // folders.
  fs::create_directories(root / "Shared", ec);
  if (ec) {
    std::cerr << "gen-catalog: cannot create " << (root / "Shared").string() << ": " << ec.message()
              << "\n";
    return 1;
  }
  bool ok = WriteText(root / "catalog.ztc", CategoryFile("Catalog", "Benchmark catalog")) &&
            WriteText(root / "Shared" / "networkconfig.xml", SharedNetworkConfig());
  // The first failure clears ok, which stops both loops; files written until then stay.
  for (int c = 0; ok && c < categories; ++c) {
    std::string name = "Category" + Number(c, 3);
    fs::path folder = root / name;
    fs::create_directories(folder, ec);
    ok = !ec && WriteText(folder / "category.ztc", CategoryFile(name, "Devices of " + name));
    for (int t = 0; ok && t < per_category; ++t) {
      // Four consecutive templates share a device: t 0 to 3 give device 000, t 4 starts 001. A
      // count that is not a multiple of four leaves the last device with fewer versions.
      std::string device = "Drive" + Number(c, 3) + "_" + Number(t / versions_per_device, 3);
      int minor = t % versions_per_device;
      ok = WriteText(folder / (device + "_v" + std::to_string(minor) + ".ztt"),
                     TemplateFile(device, 1 + minor / 2, minor * 5, parameters, c % 2 == 0));
    }
  }
  if (!ok) return 1;
  std::cout << root.string() << ": " << categories << " categories, " << categories * per_category
            << " templates\n";
  return 0;
}
