/*
 * Turns the record lists of a parameter database into pugixml elements. The flat lists share
 * WriteRecords, which takes the count and get methods of one list and a callback that fills each
 * element; enums have their own loop because several records can share an element. Menus and pages
 * go through WriteTree, whose callback creates the element of a node and looks its record up in
 * the RecordIndex. Text fields go through AddFieldAttribute or AddTextAttribute to become UTF-8,
 * while numbers are formatted first.
 */
#include "par2ztt/record_list_writers.h"

#include <functional>
#include <utility>
#include <vector>

#include "par2ztt/record_text.h"
#include "par2ztt/text_util.h"
#include "par2ztt/xml_write.h"

using pardb::DBALARM;
using pardb::DBENUM;
using pardb::DBHELP;
using pardb::DBMENU;
using pardb::DBPAGE;
using pardb::DBPASSWORD;
using pardb::DBSTR;
using pardb::DBSYS;
using pardb::DBSYSCMD;
using pardb::ParDatabase;
using pardb::TreeNode;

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
  // Each entry pairs an element with the first node of a chain still to be written under it. An
  // empty tree gives a null node, for which the inner loop writes nothing.
  std::vector<std::pair<pugi::xml_node, const TreeNode*>> pending{{parent, first}};
  while (!pending.empty()) {
    auto [element, node] = pending.back();
    pending.pop_back();
    // The siblings of a chain are finished before any child chain is opened. With menu 0 holding
    // 3, which holds 4, the stack yields the chains starting at 0, 3 and 4 in turn, each under the
    // element made for its parent.
    for (; node && node->m_bMenu; node = node->m_pNext) {
      pugi::xml_node child = write(element, *node);
      if (!child) return -2;
      if (node->m_pChild) pending.emplace_back(child, node->m_pChild);
    }
  }
  return 0;
}

// One `name` element under `parent` per record of a list, in file order,
// filled by `fill`; -2 as soon as an element cannot be created.
template <typename Record, typename Fill>
int WriteRecords(const ParDatabase& db, int (ParDatabase::*count)() const,
                 bool (ParDatabase::*get)(int, Record&) const, pugi::xml_node parent,
                 const char* name, const Fill& fill) {
  // One record object is reused for the whole list, so `fill` must not keep a reference to it.
  Record record{};
  for (int i = 0; i < (db.*count)(); ++i) {
    // A record that cannot be read is skipped before an element is created, so it leaves no empty
    // element behind.
    if (!(db.*get)(i, record)) continue;
    pugi::xml_node element = parent.append_child(name);
    if (!element) return -2;
    fill(element, record);
  }
  return 0;
}

}  // namespace

int WriteEnums(const ParDatabase& db, pugi::xml_node enums) {
  pugi::xml_node open;
  int open_id = 0;
  DBENUM record{};
  for (int i = 0; i < db.NumEnums(); ++i) {
    if (!db.GetEnum(i, record)) continue;
    // The empty handle opens the first enum even when its id is 0, the starting value of open_id.
    // Only the current run is remembered: ids 100, 100, 101, 100 give three elements, two of them
    // with id 100.
    if (!open || record.id != open_id) {
      open = enums.append_child("enum");
      if (!open) return -2;
      open_id = record.id;
      AddAttribute(open, "id", FormatInt(record.id));
    }
    pugi::xml_node elem = open.append_child("elem");
    if (!elem) return -2;
    AddAttribute(elem, "value", FormatInt(record.val));
    AddFieldAttribute(db, elem, "descr", record.str);
  }
  return 0;
}

int WriteMenus(const ParDatabase& db, const RecordIndex& index, pugi::xml_node menus) {
  WriteTree(menus, db.m_pMenuTree.get(), [&](pugi::xml_node parent, const TreeNode& node) {
    pugi::xml_node menu = parent.append_child("menu");
    // The empty handle is what tells WriteTree to stop the walk.
    if (!menu) return menu;
    AddAttribute(menu, "id", FormatInt(node.m_nId));
    // The tree supplies the nesting and the index the texts. A node whose id has no record still
    // gets its element, with an empty name and level 0, so that its children have a parent.
    const DBMENU* record = index.FirstMenu(node.m_nId);
    AddTextAttribute(db, menu, "name", record ? FieldText(record->name) : std::string_view());
    AddAttribute(menu, "level", FormatInt(record ? record->level : 0));
    return menu;
  });
  if (db.NumPages() > 0) {
    // This walk starts at the same parent after the menu walk has ended, so top-level pages follow
    // the top-level menus.
    WriteTree(menus, db.m_pPageTree.get(), [&](pugi::xml_node parent, const TreeNode& node) {
      pugi::xml_node page = parent.append_child("page");
      if (!page) return page;
      AddAttribute(page, "id", FormatInt(node.m_nId));
      const DBPAGE* record = index.FirstPage(node.m_nId);
      AddTextAttribute(db, page, "title", record ? FieldText(record->title) : std::string_view());
      AddAttribute(page, "level", FormatInt(record ? record->level : 0));
      AddTextAttribute(db, page, "source", record ? FieldText(record->source) : std::string_view());
      return page;
    });
  }
  return 0;
}

int WriteAlarms(const ParDatabase& db, pugi::xml_node alarms) {
  return WriteRecords(db, &ParDatabase::NumAlarms, &ParDatabase::GetAlarm, alarms, "alarm",
                      [&](pugi::xml_node alarm, const DBALARM& record) {
                        AddAttribute(alarm, "code", FormatInt(record.code));
                        AddFieldAttribute(db, alarm, "descr", record.descr);
                      });
}

int WritePasswords(const ParDatabase& db, pugi::xml_node passwords) {
  return WriteRecords(db, &ParDatabase::NumPasswords, &ParDatabase::GetPassword, passwords,
                      "password", [&](pugi::xml_node password, const DBPASSWORD& record) {
                        AddAttribute(password, "level", FormatInt(record.level));
                        AddFieldAttribute(db, password, "passw", record.pasw);
                        AddFieldAttribute(db, password, "descr", record.descr);
                      });
}

int WriteHelps(const ParDatabase& db, pugi::xml_node helps) {
  return WriteRecords(db, &ParDatabase::NumHelps, &ParDatabase::GetHelp, helps, "help",
                      [&](pugi::xml_node help, const DBHELP& record) {
                        AddAttribute(help, "menu", FormatInt(record.menu));
                        AddFieldAttribute(db, help, "name", record.name);
                        AddFieldAttribute(db, help, "file", record.file);
                        AddFieldAttribute(db, help, "pos", record.pos);
                      });
}

int WriteSysPars(const ParDatabase& db, pugi::xml_node syspars) {
  // SYSCMD records count only beside SYS records: a file with SYSCMD alone leaves the section
  // empty.
  if (db.NumSys() == 0) return 0;
  const int result = WriteRecords(db, &ParDatabase::NumSys, &ParDatabase::GetSys, syspars, "sys",
                                  [&](pugi::xml_node sys, const DBSYS& record) {
                                    AddAttribute(sys, "ipa", FormatInt(record.ipa));
                                    AddFieldAttribute(db, sys, "name", record.name);
                                    AddAttribute(sys, "type", FormatInt(record.type));
                                    // A SYS element carries the fixed value 1, whereas a SYSCMD
                                    // element takes its `val` from the record.
                                    AddAttribute(sys, "val", "1");
                                  });
  // Both lists write `sys` elements into the same parent, so a failure in the first must end the
  // section before the second adds to it.
  if (result != 0) return result;
  return WriteRecords(db, &ParDatabase::NumSysCmd, &ParDatabase::GetSysCmd, syspars, "sys",
                      [&](pugi::xml_node sys, const DBSYSCMD& record) {
                        AddAttribute(sys, "ipa", FormatInt(record.ipa));
                        AddFieldAttribute(db, sys, "name", record.name);
                        AddAttribute(sys, "type", FormatInt(record.type));
                        // Values are written as reals and waits as integers: a record with 1.5, 0,
                        // 100 and 0 gives val 1.500000, valdone 0.000000, waitdone 100 and waittmo
                        // 0.
                        AddAttribute(sys, "val", FormatReal(record.val));
                        AddAttribute(sys, "valdone", FormatReal(record.valDone));
                        AddAttribute(sys, "waitdone", FormatInt(record.waitDone));
                        AddAttribute(sys, "waittmo", FormatInt(record.waitTmo));
                      });
}

int WriteUserVars(const ParDatabase& db, pugi::xml_node uservars) {
  return WriteRecords(db, &ParDatabase::NumStrs, &ParDatabase::GetStr, uservars, "var",
                      [&](pugi::xml_node var, const DBSTR& record) {
                        AddFieldAttribute(db, var, "name", record.name);
                        AddFieldAttribute(db, var, "value", record.val);
                      });
}

}  // namespace par2ztt
