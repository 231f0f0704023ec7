// A small host application built against the installed DriveTools SDK: it
// creates the catalog by ProgID from the tools root, loads the catalog by
// name through Dispatch, queries it and prints one line per device version
// (name, version, device type, template, separated by tabs). It then creates
// the address tool's object the same way and calls it by name and through
// its typed interface, without opening a dialog.
//
//   catalog-host [CATALOG_DIR]     (default: $VADAVURADIZA/Catalog)
//
// Exit codes: 0 done; 1 an object could not be created or the catalog not
// loaded; 2 VADAVURADIZA is not set.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "automation/object_factory.h"
#include "host/dispatch.h"
#include "host/icatalog_interface.h"
#include "host/inodeaddr_intf.h"
#include "host/variant.h"

namespace {

int Fail(int code, const std::string& message) {
  std::cerr << "catalog-host: " << message << "\n";
  return code;
}

// The libraries live in the tools root's ConversionTools/.
std::string Library(const std::string& root, const std::string& name) {
  return root + "/ConversionTools/lib" + name + ".so";
}

std::string Attribute(const automation::Node& node, const char* name) {
  return node.get().node().attribute(name).value();
}

int PrintDevices(const std::string& root, const std::string& dir) {
  automation::CreatedObject created =
      automation::CreateObject(Library(root, "DeviceCatalog"), devicecatalog::kCatalogProgId);
  if (!created) return Fail(1, created.Message());
  automation::DispatchPtr catalog = created.object;

  // By name, as a scripting host would.
  catalog->Call("SetBehaviour", {std::int32_t{devicecatalog::CAT_NOWAITDLG}});
  if (automation::CallResult loaded = catalog->Call("Load", {dir}); !loaded) {
    return Fail(1, loaded.description);
  }
  automation::CallResult answer = catalog->Call("Query", {"//deviceinfo"});
  const automation::NodeList* devices = answer.value.Get<automation::NodeList>();
  if (!devices) return Fail(1, "Query gave no node list: " + answer.description);

  // Through the typed interface: what the load found.
  auto typed = std::dynamic_pointer_cast<devicecatalog::ICatalogInterface>(catalog);
  if (!typed) return Fail(1, "the catalog object has no ICatalogInterface");
  devicecatalog::LoadReport report = typed->LastLoad();
  if (report.outcome == devicecatalog::LoadReport::Outcome::kFailed) {
    return Fail(1, "the catalog in '" + dir + "' could not be built, see " + report.log_path);
  }
  std::cerr << "catalog-host: " << report.devices << " devices, " << report.versions
            << " versions in " << dir << "\n";

  for (std::size_t i = 0; i < devices->size(); ++i) {
    automation::Node device = devices->Item(i);
    std::cout << Attribute(device, "name") << '\t' << Attribute(device, "version") << '\t'
              << Attribute(device, "devicetype") << '\t' << Attribute(device, "template") << '\n';
  }
  return 0;
}

// The address tool's methods open dialogs; Init is the one a host calls
// without a window.
int CheckNodeAddr(const std::string& root) {
  automation::CreatedObject created =
      automation::CreateObject(Library(root, "NodeAddr"), nodeaddr::kNodeAddrProgId);
  if (!created) return Fail(1, created.Message());
  automation::DispatchPtr tool = created.object;
  automation::CallResult init = tool->Call("Init", {automation::DispatchPtr()});
  const std::int32_t* answer = init.value.Get<std::int32_t>();
  if (!answer) return Fail(1, "Init: " + init.description);
  if (!std::dynamic_pointer_cast<nodeaddr::INodeAddrIntf>(tool)) {
    return Fail(1, "the address tool's object has no INodeAddrIntf");
  }
  std::cerr << "catalog-host: " << nodeaddr::kNodeAddrProgId << " Init answered " << *answer
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = std::getenv("VADAVURADIZA");
  if (!root || !*root) return Fail(2, "VADAVURADIZA is not set; it names the tools root");
  const std::string dir = argc > 1 ? argv[1] : std::string(root) + "/Catalog";
  if (int status = PrintDevices(root, dir)) return status;
  return CheckNodeAddr(root);
}
