#include "par2ztt/par_element_writer.h"

#include "base/number_text.h"
#include "outside/tok_string.h"
#include "par2ztt/record_text.h"
#include "par2ztt/text_util.h"
#include "par2ztt/xml_write.h"

using pardb::DBENUM;
using pardb::DBPARS;
using pardb::ParDatabase;

using outside::CTokString;
using base::LeadingInt;

namespace par2ztt {

namespace {

struct EventAttribute {
  const char* key;
  const char* attribute;
};

// WriteParEvents walks this table and not the parameter's map, so the table sets the order of the
// event attributes, and an event whose key is not listed is not written.
constexpr EventAttribute kEventAttributes[] = {
    {"OnReadBefore", "onbeforeread"}, {"OnReadAfter", "onafterread"}, {"OnWrite", "onbeforewrite"},
    {"OnChangeValue", "onchange"},    {"access", "access"},
};

// Text attributes that are written only when the field is not empty.
template <size_t N>
void SetOptionalText(const ParDatabase& db, pugi::xml_node element, const char* name,
                     const char (&field)[N]) {
  if (!FieldText(field).empty()) AddFieldAttribute(db, element, name, field);
}

int WriteParMenus(const RecordIndex& index, const DBPARS& par, pugi::xml_node element) {
  // Memberships from the index come first, with their own order value; those named in the
  // parameter's menus field follow. The two sources are not compared, so a menu named in both gets
  // two elements.
  for (const RecordIndex::MenuMembership& membership : index.MenuMemberships(par.ipa)) {
    pugi::xml_node menu = element.append_child("menu");
    if (!menu) return -2;
    AddAttribute(menu, "id", FormatInt(membership.menu_id));
    AddAttribute(menu, "order", FormatInt(membership.order));
  }
  // The field is a list of ids parted by dots: "0.12.7" adds menus 12 and 7, each with order -1,
  // and skips the 0.
  const CTokString tokens(FieldText(par.menus), ".");
  for (int i = 0; i < tokens.NumToks(); ++i) {
    const int id = LeadingInt(tokens[i]);
    if (id <= 0) continue;  // 0 is the root menu, -1 marks a hidden parameter
    pugi::xml_node menu = element.append_child("menu");
    if (!menu) return -2;
    AddAttribute(menu, "id", FormatInt(id));
    AddAttribute(menu, "order", "-1");
  }
  return 0;
}

void WriteParEvents(const ParDatabase& db, const DBPARS& par, pugi::xml_node element) {
  // One look-up of the parameter's events instead of one per key (GetEvent):
  // the map holds every parameter of the file.
  const auto events = db.m_events.find(par.ipa);
  if (events == db.m_events.end()) return;
  for (const EventAttribute& event : kEventAttributes) {
    const auto text = events->second.find(event.key);
    if (text != events->second.end() && !text->second.empty()) {
      AddTextAttribute(db, element, event.attribute, text->second);
    }
  }
}

}  // namespace

// Types from 100 up carry their code in the name: 105 becomes "command105" when the parameter is a
// command, otherwise "enum105". Code 20 with an extended length of 64 becomes "stringex64". A code
// with no name here gives "unsupported" and does not stop the conversion.
std::string TypeName(int code, const DBPARS& par) {
  switch (code) {
    case 0:
      return "virtual";
    case 1:
      return "short";
    case 2:
      return "int";
    case 3:
      return "unsignedShort";
    case 4:
      return "unsignedInt";
    case 5:
      return "float";
    case 6:
      return "boolean";
    case 7:
      return "string4";
    case 20:
      return "stringex" + FormatInt(par.extStrLen);
    case 31:
      return "selector";
    case 32:
      return "ckSelector";
    default:
      break;
  }
  if (code >= 100) return (par.isCommand ? "command" : "enum") + FormatInt(code);
  return "unsupported";
}

int WriteParElement(const ParDatabase& db, const RecordIndex& index, const DBPARS& par,
                    pugi::xml_node element) {
  AddAttribute(element, "ipa", FormatInt(par.ipa));
  AddAttribute(element, "readonly", par.readOnly ? "yes" : "no");
  AddFieldAttribute(db, element, "name", par.name);
  AddAttribute(element, "typepar", TypeName(par.parType, par));
  AddAttribute(element, "typetarg", TypeName(par.typeTarg, par));
  AddFieldAttribute(db, element, "defval", par.defValStr);
  // The whole field must be "-1" for this. Such a parameter gets no menu child from that field,
  // since WriteParMenus skips ids of 0 and below.
  if (FieldText(par.menus) == "-1") AddAttribute(element, "hidden", "yes");
  AddAttribute(element, "scale", FormatReal(par.scale));
  AddAttribute(element, "offs", FormatReal(par.offs));
  SetOptionalText(db, element, "um", par.um);
  SetOptionalText(db, element, "descr", par.descr);
  SetOptionalText(db, element, "note", par.note);
  SetOptionalText(db, element, "form", par.form);
  // The reference and the literal limit are tested separately, so an element can carry ipamin,
  // min, both or neither; the same holds for the maximum.
  if (par.minIpa != -1) AddAttribute(element, "ipamin", FormatInt(par.minIpa));
  SetOptionalText(db, element, "min", par.min);
  if (par.maxIpa != -1) AddAttribute(element, "ipamax", FormatInt(par.maxIpa));
  SetOptionalText(db, element, "max", par.max);
  SetOptionalText(db, element, "shortdescr", par.shortDescr);
  const int write_order = index.WriteOrder(par.ipa);
  if (write_order != -1) AddAttribute(element, "writeorder", FormatInt(write_order));
  // The result is held back until the events are written, so a failed menu does not cost the
  // element its event attributes. Menus added before the failure stay in place.
  const int result = WriteParMenus(index, par, element);
  WriteParEvents(db, par, element);
  return result;
}

// If the first ENUM record of type 105 has the value 1, the element gets id 105, value 1 and that
// record's text; later records of the type are not written here.
int WriteCommand(const ParDatabase& db, const RecordIndex& index, int type,
                 pugi::xml_node commands) {
  pugi::xml_node command = commands.append_child("command");
  if (!command) return -2;
  const DBENUM* record = index.FirstEnum(type);
  AddAttribute(command, "id", FormatInt(type));
  if (record) {
    AddAttribute(command, "value", FormatInt(record->val));
    AddFieldAttribute(db, command, "descr", record->str);
  }
  return 0;
}

}  // namespace par2ztt
