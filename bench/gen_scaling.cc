// Writes the inputs whose cost used to grow with the square of their size:
//   defines N DIR    a catalog whose one template interleaves N #DEFINEs with
//                    lines that use them
//   versions N DIR   a catalog with one device in N versions
//   deepxml N DIR    a catalog whose one template nests N elements
//   deepmenu N FILE  a parameter file whose menus form a chain N deep
// The output depends only on the arguments.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "gen-scaling: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

const char kCategory[] =
    "<devicecategory name=\"All\"><description>Scaling input</description></devicecategory>\n";
const char kHead[] = "<?xml version='1.0' encoding='UTF-8'?>\n<devicetemplate>\n";

bool Defines(int n, const fs::path& dir) {
  std::string text = kHead;
  text += "<deviceinfo name=\"defines\" version=\"1\"/>\n<values>\n";
  for (int i = 0; i < n; ++i) {
    std::string name = "D" + std::to_string(i) + "_";
    text += "<!-- #DEFINE " + name + " value" + std::to_string(i) + " -->\n";
    text += "<v>" + name + "</v>\n";
  }
  text += "</values>\n</devicetemplate>\n";
  return WriteText(dir / "main.ztc", kCategory) && WriteText(dir / "defines.ztt", text);
}

bool Versions(int n, const fs::path& dir) {
  if (!WriteText(dir / "main.ztc", kCategory)) return false;
  for (int i = 0; i < n; ++i) {
    // Read in name order, the versions come in falling order: the worst case
    // for inserting each in its place.
    std::string version = "1." + std::to_string(n - i);
    std::string text = std::string(kHead) + "<deviceinfo name=\"dev\" version=\"" + version +
                       "\"/>\n</devicetemplate>\n";
    char name[32];
    std::snprintf(name, sizeof name, "v%07d.ztt", i);
    if (!WriteText(dir / "versions" / name, text)) return false;
  }
  return true;
}

bool DeepXml(int n, const fs::path& dir) {
  std::string text = kHead;
  text += "<deviceinfo name=\"deep\" version=\"1\">";
  for (int i = 0; i < n; ++i) text += "<x>";
  text += "bottom";
  for (int i = 0; i < n; ++i) text += "</x>";
  text += "</deviceinfo>\n</devicetemplate>\n";
  return WriteText(dir / "main.ztc", kCategory) && WriteText(dir / "deep.ztt", text);
}

bool DeepMenu(int n, const fs::path& file) {
  std::string text = "[VER]\nDEEP 1 0\n[MENU]\n0 Root 0 0\n";
  for (int i = 1; i <= n; ++i) {
    text += std::to_string(i) + " M" + std::to_string(i) + " " + std::to_string(i) + " " +
            std::to_string(i - 1) + "\n";
  }
  return WriteText(file, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[2]) <= 0) {
    std::cerr << "usage: gen-scaling defines|versions|deepxml|deepmenu N OUTPUT\n";
    return 2;
  }
  std::string kind = argv[1];
  int n = std::atoi(argv[2]);
  fs::path out = argv[3];
  bool ok = kind == "defines"    ? Defines(n, out)
            : kind == "versions" ? Versions(n, out)
            : kind == "deepxml"  ? DeepXml(n, out)
            : kind == "deepmenu" ? DeepMenu(n, out)
                                 : false;
  return ok ? 0 : 1;
}
