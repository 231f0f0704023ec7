#include "par2ztt/template_document.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>

#include "base/encoding.h"
#include "par2ztt/par_element_writer.h"
#include "par2ztt/record_index.h"
#include "par2ztt/record_list_writers.h"
#include "par2ztt/record_text.h"
#include "par2ztt/xml_write.h"

using pardb::DBPARS;
using pardb::ParDatabase;

using outside::CKoXml;
using outside::CKoXmlNode;
using outside::kKoXmlOk;
using base::ToUtf8;

namespace par2ztt {

namespace {

int WriteDeviceInfo(pugi::xml_node deviceInfo, const std::string& name,
                    const DeviceVersion& version, const std::string& device_id) {
  AddAttribute(deviceInfo, "caption", name);
  AddAttribute(deviceInfo, "name", name);
  AddAttribute(deviceInfo, "description", name);
  AddAttribute(deviceInfo, "version", version.text);
  AddAttribute(deviceInfo, "deviceid", device_id);
  pugi::xml_node description = deviceInfo.append_child("description");
  if (!description) return -2;
  description.text().set(name.c_str());
  return 0;
}

void WriteCommands(const ParDatabase& db, const RecordIndex& index, pugi::xml_node commands) {
  std::unordered_set<int> written_command_types;
  for (int i = 0; i < db.NumPars(); ++i) {
    const DBPARS* par = db.GetPar(i);
    if (par && par->isCommand && written_command_types.insert(par->parType).second) {
      WriteCommand(db, index, par->parType, commands);
    }
  }
}

// A file may hold hundreds of thousands of parameters: their elements are
// built one at a time while the template is stored, rather than all standing
// in the document beside the records they come from.
int StreamParameters(const ParDatabase& db, std::shared_ptr<const RecordIndex> index,
                     pugi::xml_node parameters, CKoXml* doc) {
  outside::StreamedChildren children;
  children.parent = parameters;
  children.count = static_cast<size_t>(std::max(db.NumPars(), 0));
  children.depth = 2;  // par, menu
  children.build = [&db, index](size_t i, pugi::xml_node scratch) {
    const DBPARS* par = db.GetPar(static_cast<int>(i));
    if (!par) return true;
    pugi::xml_node element = scratch.append_child("par");
    if (!element) return false;
    WriteParElement(db, *index, *par, element);
    return true;
  };
  return doc->StreamChildren(std::move(children)) == kKoXmlOk ? 0 : -2;
}

// The sections after `commands`, in template order, each with its writer.
int WriteSections(const ParDatabase& db, const RecordIndex& index, pugi::xml_node config) {
  pugi::xml_node firmware = config.append_child("firmware");
  if (!firmware) return -2;
  const std::string firmware_name = db.GetFirmware();
  if (!firmware_name.empty()) AddTextAttribute(db, firmware, "shortDescr", firmware_name);

  using SectionWriter = std::function<int(pugi::xml_node)>;
  const std::pair<const char*, SectionWriter> sections[] = {
      {"enums", [&](pugi::xml_node e) { return WriteEnums(db, e); }},
      {"menus", [&](pugi::xml_node e) { return WriteMenus(db, index, e); }},
      {"alarms", [&](pugi::xml_node e) { return WriteAlarms(db, e); }},
      {"passwords", [&](pugi::xml_node e) { return WritePasswords(db, e); }},
      {"helps", [&](pugi::xml_node e) { return WriteHelps(db, e); }},
      {"syspars", [&](pugi::xml_node e) { return WriteSysPars(db, e); }},
      {"uservars", [&](pugi::xml_node e) { return WriteUserVars(db, e); }},
      {"options", nullptr},  // filled only by an auxiliary file
  };
  for (const auto& [name, write] : sections) {
    pugi::xml_node element = config.append_child(name);
    if (!element) return -2;
    // A writer that fails part way leaves its list short; the template is
    // still worth storing.
    if (write) write(element);
  }
  return 0;
}

}  // namespace

int BuildTemplateDocument(const ParDatabase& db, const std::string& base_name,
                          const DeviceVersion& version, CKoXml* doc) {
  // The name comes from the command line: keep it valid UTF-8 in the XML.
  const std::string name = ToUtf8(base_name, true);
  const std::string device_id = DeviceId(name, version);

  CKoXmlNode root_cursor;
  if (doc->CreateNode("devicetemplate", &root_cursor, true) != kKoXmlOk) return -1;
  pugi::xml_node root = root_cursor.Node();
  // The catalog's preprocessor reads this comment as a directive.
  if (doc->InsertCommentBeforeRoot(" #DEFINE _PREFIX_ " + device_id + " ") != kKoXmlOk) return -2;

  pugi::xml_node deviceInfo = root.append_child("deviceinfo");
  pugi::xml_node config = root.append_child("deviceconfig");
  pugi::xml_node network = root.append_child("networkconfig");
  if (!deviceInfo || !config || !network) return -2;
  pugi::xml_node parameters = config.append_child("parameters");
  pugi::xml_node commands = config.append_child("commands");
  if (!parameters || !commands) return -2;

  if (WriteDeviceInfo(deviceInfo, name, version, device_id) != 0) return -2;
  const auto index = std::make_shared<const RecordIndex>(db);
  if (StreamParameters(db, index, parameters, doc) != 0) return -2;
  WriteCommands(db, *index, commands);
  return WriteSections(db, *index, config);
}

}  // namespace par2ztt
