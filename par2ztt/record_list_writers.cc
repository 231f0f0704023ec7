#include "par2ztt/record_list_writers.h"

#include <functional>
#include <utility>
#include <vector>

#include "par2ztt/record_text.h"
#include "par2ztt/text_util.h"
#include "par2ztt/xml_write.h"

namespace par2ztt {

namespace {

// Writes the element for one menu (or page) node under `parent`; returns the
// new element, or an empty handle when it cannot be created.
using NodeWriter = std::function<pugi::xml_node(pugi::xml_node parent, const TreeNode& node)>;

// Walks a menu or page tree from `first` and its siblings down. A parameter
// node ends its sibling chain: menus are inserted before any parameter, so
// every reachable menu comes before it. An explicit stack instead of
// recursion keeps long sibling chains and deep trees off the call stack; the
// document order is the same because each element only receives its own
// children, in chain order.
int WriteTree(pugi::xml_node parent, const TreeNode* first, const NodeWriter& write) {
  std::vector<std::pair<pugi::xml_node, const TreeNode*>> pending{{parent, first}};
  while (!pending.empty()) {
    auto [element, node] = pending.back();
    pending.pop_back();
    for (; node && node->m_bMenu; node = node->m_pNext) {
      pugi::xml_node child = write(element, *node);
      if (!child) return -2;
      if (node->m_pChild) pending.emplace_back(child, node->m_pChild);
    }
  }
  return 0;
}

}  // namespace

int WriteEnums(const ParDatabase& db, pugi::xml_node enums) {
  pugi::xml_node open;
  int openId = 0;
  DBENUM record{};
  for (int i = 0; i < db.NumEnums(); ++i) {
    if (!db.GetEnum(i, record)) continue;
    if (!open || record.id != openId) {
      open = enums.append_child("enum");
      if (!open) return -2;
      openId = record.id;
      AddAttribute(open, "id", FormatInt(record.id));
    }
    pugi::xml_node elem = open.append_child("elem");
    if (!elem) return -2;
    AddAttribute(elem, "value", FormatInt(record.val));
    AddAttribute(elem, "descr", Utf8Field(db, record.str));
  }
  return 0;
}

int WriteMenus(const ParDatabase& db, const RecordIndex& index, pugi::xml_node menus) {
  WriteTree(menus, db.m_pMenuTree.get(), [&](pugi::xml_node parent, const TreeNode& node) {
    pugi::xml_node menu = parent.append_child("menu");
    if (!menu) return menu;
    AddAttribute(menu, "id", FormatInt(node.m_nId));
    const DBMENU* record = index.FirstMenu(node.m_nId);
    AddAttribute(menu, "name", record ? Utf8Field(db, record->name) : std::string());
    AddAttribute(menu, "level", FormatInt(record ? record->level : 0));
    return menu;
  });
  if (db.NumPages() > 0) {
    WriteTree(menus, db.m_pPageTree.get(), [&](pugi::xml_node parent, const TreeNode& node) {
      pugi::xml_node page = parent.append_child("page");
      if (!page) return page;
      AddAttribute(page, "id", FormatInt(node.m_nId));
      const DBPAGE* record = index.FirstPage(node.m_nId);
      AddAttribute(page, "title", record ? Utf8Field(db, record->title) : std::string());
      AddAttribute(page, "level", FormatInt(record ? record->level : 0));
      AddAttribute(page, "source", record ? Utf8Field(db, record->source) : std::string());
      return page;
    });
  }
  return 0;
}

int WriteAlarms(const ParDatabase& db, pugi::xml_node alarms) {
  DBALARM record{};
  for (int i = 0; i < db.NumAlarms(); ++i) {
    if (!db.GetAlarm(i, record)) continue;
    pugi::xml_node alarm = alarms.append_child("alarm");
    if (!alarm) return -2;
    AddAttribute(alarm, "code", FormatInt(record.code));
    AddAttribute(alarm, "descr", Utf8Field(db, record.descr));
  }
  return 0;
}

int WritePasswords(const ParDatabase& db, pugi::xml_node passwords) {
  DBPASSWORD record{};
  for (int i = 0; i < db.NumPasswords(); ++i) {
    if (!db.GetPassword(i, record)) continue;
    pugi::xml_node password = passwords.append_child("password");
    if (!password) return -2;
    AddAttribute(password, "level", FormatInt(record.level));
    AddAttribute(password, "passw", Utf8Field(db, record.pasw));
    AddAttribute(password, "descr", Utf8Field(db, record.descr));
  }
  return 0;
}

int WriteHelps(const ParDatabase& db, pugi::xml_node helps) {
  DBHELP record{};
  for (int i = 0; i < db.NumHelps(); ++i) {
    if (!db.GetHelp(i, record)) continue;
    pugi::xml_node help = helps.append_child("help");
    if (!help) return -2;
    AddAttribute(help, "menu", FormatInt(record.menu));
    AddAttribute(help, "name", Utf8Field(db, record.name));
    AddAttribute(help, "file", Utf8Field(db, record.file));
    AddAttribute(help, "pos", Utf8Field(db, record.pos));
  }
  return 0;
}

int WriteSysPars(const ParDatabase& db, pugi::xml_node syspars) {
  if (db.NumSys() == 0) return 0;
  DBSYS sysRecord{};
  for (int i = 0; i < db.NumSys(); ++i) {
    if (!db.GetSys(i, sysRecord)) continue;
    pugi::xml_node sys = syspars.append_child("sys");
    if (!sys) return -2;
    AddAttribute(sys, "ipa", FormatInt(sysRecord.ipa));
    AddAttribute(sys, "name", Utf8Field(db, sysRecord.name));
    AddAttribute(sys, "type", FormatInt(sysRecord.type));
    AddAttribute(sys, "val", "1");
  }
  DBSYSCMD command{};
  for (int i = 0; i < db.NumSysCmd(); ++i) {
    if (!db.GetSysCmd(i, command)) continue;
    pugi::xml_node sys = syspars.append_child("sys");
    if (!sys) return -2;
    AddAttribute(sys, "ipa", FormatInt(command.ipa));
    AddAttribute(sys, "name", Utf8Field(db, command.name));
    AddAttribute(sys, "type", FormatInt(command.type));
    AddAttribute(sys, "val", FormatReal(command.val));
    AddAttribute(sys, "valdone", FormatReal(command.valDone));
    AddAttribute(sys, "waitdone", FormatInt(command.waitDone));
    AddAttribute(sys, "waittmo", FormatInt(command.waitTmo));
  }
  return 0;
}

int WriteUserVars(const ParDatabase& db, pugi::xml_node uservars) {
  DBSTR record{};
  for (int i = 0; i < db.NumStrs(); ++i) {
    if (!db.GetStr(i, record)) continue;
    pugi::xml_node var = uservars.append_child("var");
    if (!var) return -2;
    AddAttribute(var, "name", Utf8Field(db, record.name));
    AddAttribute(var, "value", Utf8Field(db, record.val));
  }
  return 0;
}

}  // namespace par2ztt
