// The device template document of one parameter file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <!-- #DEFINE _PREFIX_ <device id> -->
//   <devicetemplate>
//     <deviceinfo caption name description version deviceid><description/></deviceinfo>
//     <deviceconfig> parameters commands firmware enums menus alarms passwords
//                    helps syspars uservars options </deviceconfig>
//     <networkconfig/>
//   </devicetemplate>
#pragma once

#include <string>

#include "outside/ko_xml.h"
#include "par2ztt/device_version.h"
#include "pardb/par_database.h"

namespace par2ztt {

// Builds the template of `db` into the empty `doc` (declared
// "version='1.0' encoding='UTF-8'"). `base_name` names the
// device (caption, name, description). Returns 0; -1 when the document
// element cannot be created; -2 when another section element cannot be
// created. Failures inside the record list writers only cut that list short.
// The `par` elements are built from `db` while `doc` is stored
// (CKoXml::StreamChildren), so `db` must outlive that; a `par` that cannot
// be built then fails the storing.
int BuildTemplateDocument(const pardb::ParDatabase& db, const std::string& base_name,
                          const DeviceVersion& version, outside::CKoXml* doc);

}  // namespace par2ztt
