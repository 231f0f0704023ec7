#include "par2ztt/template_document.h"

#include <gtest/gtest.h>

#include "par2ztt/merge_auxiliary.h"
#include "par2ztt/par_element_writer.h"
#include "testing/par_files.h"
#include "testing/scratch_dir.h"

using pardb::DBPARS;

using outside::CKoXml;
using outside::kKoXmlOk;

namespace par2ztt {
namespace {

using testkit::LoadPar;
using testkit::ScratchDir;

// A small file that touches every section the template carries.
constexpr const char* kDemoPar = R"([VER]
DEMO 4 12
[MENU]
0 "All parameters" 0 0
3 Motor 1 0
4 Limits 2 3
[PAGE]
1 Overview main.htm 0 0
2 Detail detail.htm 1 1
[PAR]
1 3 Speed 2 1500 2 1 0 rpm "Motor speed" "" %d 0 P2 1000 "OnWrite=f1 access=3" Spd
2 -1 Max 2 3000 2 1.5 0.25 "" "" "" "" "" "" 3000
3 0.4 Mode 30.105 0 105 1 0 "" ""
[VAR]
9 3 Temp 5 0 5 1 0 C Temperature
[ENUM]
105 0 Stop
105 1 Run
[ALA]
1 Overcurrent
[PASSW]
1 secret "Service level"
[HELP]
3 Motor motor.chm "#motor"
[FW]
demo_412.s19
[SYS]
1 Save 1
[SYSCMD]
2 Reset 2 1.5 0 100
[SEQ]
2 1
1 2
[STR]
Unit mm 0
)";

// The expected output of kDemoPar, compared character by character, indentation included. Sorted
// by their first number, the SEQ records name parameter 2 and then 1, hence writeorder 0 for Max
// and 1 for Speed; Mode has no SEQ record and no such attribute. With no MENUPOS section, the menu
// orders are all -1. The type 30.105 of Mode shows up as command105, and its command takes value
// and text from the first ENUM record of id 105. Temp, from the VAR section, is read-only.
constexpr const char* kDemoTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- #DEFINE _PREFIX_ CustomApp_drive_4p12 -->
<devicetemplate>
  <deviceinfo caption="drive" name="drive" description="drive" version="4.12" deviceid="CustomApp_drive_4p12">
    <description>drive</description>
  </deviceinfo>
  <deviceconfig>
    <parameters>
      <par ipa="1" readonly="no" name="Speed" typepar="int" typetarg="int" defval="1000" scale="1.000000" offs="0.000000" um="rpm" descr="Motor speed" form="%d" min="0" ipamax="2" max="3000" shortdescr="Spd" writeorder="1" onbeforewrite="f1" access="3">
        <menu id="3" order="-1" />
      </par>
      <par ipa="2" readonly="no" name="Max" typepar="int" typetarg="int" defval="3000" hidden="yes" scale="1.500000" offs="0.250000" shortdescr="Max" writeorder="0" />
      <par ipa="3" readonly="no" name="Mode" typepar="command105" typetarg="command105" defval="" scale="1.000000" offs="0.000000" shortdescr="Mode">
        <menu id="4" order="-1" />
      </par>
      <par ipa="9" readonly="yes" name="Temp" typepar="float" typetarg="float" defval="" scale="1.000000" offs="0.000000" um="C" descr="Temperature" min="*" max="*" shortdescr="Temp">
        <menu id="3" order="-1" />
      </par>
    </parameters>
    <commands>
      <command id="105" value="0" descr="Stop" />
    </commands>
    <firmware shortDescr="demo_412.s19" />
    <enums>
      <enum id="105">
        <elem value="0" descr="Stop" />
        <elem value="1" descr="Run" />
      </enum>
    </enums>
    <menus>
      <menu id="0" name="All parameters" level="0">
        <menu id="3" name="Motor" level="1">
          <menu id="4" name="Limits" level="2" />
        </menu>
      </menu>
      <page id="1" title="Overview" level="0" source="main.htm">
        <page id="2" title="Detail" level="1" source="detail.htm" />
      </page>
    </menus>
    <alarms>
      <alarm code="1" descr="Overcurrent" />
    </alarms>
    <passwords>
      <password level="1" passw="secret" descr="Service level" />
    </passwords>
    <helps>
      <help menu="3" name="Motor" file="motor.chm" pos="#motor" />
    </helps>
    <syspars>
      <sys ipa="1" name="Save" type="1" val="1" />
      <sys ipa="2" name="Reset" type="2" val="1.500000" valdone="0.000000" waitdone="100" waittmo="0" />
    </syspars>
    <uservars>
      <var name="Unit" value="mm" />
    </uservars>
    <options />
  </deviceconfig>
  <networkconfig />
</devicetemplate>
)";

std::string BuildFrom(const ScratchDir& dir, const std::string& par_text,
                      const std::string& base_name = "drive") {
  auto db = LoadPar(dir, par_text);
  if (!db) return "";
  const DescribedVersion described = DescribeVersion(*db, "drive.par");
  EXPECT_TRUE(described) << described.Message();
  const DeviceVersion& version = described.version;
  CKoXml doc("version='1.0' encoding='UTF-8'");
  EXPECT_EQ(BuildTemplateDocument(*db, base_name, version, &doc), 0);
  return doc.ToString();
}

// The text of the `section` element (e.g. "commands") of a template, so a
// test can look at the part it is about.
std::string Section(const std::string& xml, const std::string& section) {
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  // A missing section gives an empty node, which prints nothing, so the result is then an empty
  // string.
  pugi::xml_node node = doc.document_element().child("deviceconfig").child(section.c_str());
  std::ostringstream out;
  // Raw format has no indentation or line breaks and closes empty elements with `/>` without a
  // blank before it, unlike the indented text in kDemoTemplate.
  node.print(out, "", pugi::format_raw);
  return out.str();
}

TEST(BuildTemplateDocument, EverySectionInTemplateOrder) {
  ScratchDir dir;
  EXPECT_EQ(BuildFrom(dir, kDemoPar), kDemoTemplate);
}

// The par elements are built while the template is stored; what an
// auxiliary file adds to `parameters` must still follow them.
TEST(BuildTemplateDocument, AuxiliaryParametersFollowTheFilesParameters) {
  ScratchDir dir;
  auto db =
      LoadPar(dir, "[VER]\nA 1 0\n[PAR]\n1 0 P1 2 0 2 1 0 \"\" \"\"\n2 0 P2 2 0 2 1 0 \"\" \"\"\n");
  ASSERT_TRUE(db);
  const DescribedVersion described = DescribeVersion(*db, "drive.par");
  ASSERT_TRUE(described) << described.Message();
  const DeviceVersion& version = described.version;
  CKoXml doc("version='1.0' encoding='UTF-8'");
  ASSERT_EQ(BuildTemplateDocument(*db, "drive", version, &doc), 0);
  CKoXml aux;
  ASSERT_EQ(aux.LoadString("<devicetemplate><deviceconfig><parameters origin='aux'>"
                           "<par ipa='99'/></parameters></deviceconfig></devicetemplate>"),
            kKoXmlOk);
  MergeAuxiliary(doc.Document().document_element(), aux.Document().document_element());

  pugi::xml_document written;
  ASSERT_TRUE(written.load_string(doc.ToString().c_str()));
  const pugi::xml_node parameters =
      written.document_element().child("deviceconfig").child("parameters");
  EXPECT_STREQ(parameters.attribute("origin").value(), "aux");
  std::string ipas;
  for (pugi::xml_node par : parameters.children("par"))
    ipas += par.attribute("ipa").value() + std::string(" ");
  EXPECT_EQ(ipas, "1 2 99 ");
}

TEST(BuildTemplateDocument, MenuMembershipsFromMenuPosAndMenusText) {
  ScratchDir dir;
  const std::string xml = BuildFrom(dir, R"([VER]
A 1 0
[MENU]
0 Root 0 0
7 Seven 1 0
8 Eight 1 0
[PAR]
10 "" P10 2 0 2 1 0 "" ""
12 8.-1.0.7 P12 2 0 2 1 0 "" ""
[MENUPOS]
7 10
7 12
8 12
)");
  // MENUPOS memberships come first, with their order: in menu 7 parameter 10 has order 0 and
  // parameter 12 order 1, and in menu 8 parameter 12 has order 0. The menus text `8.-1.0.7`
  // follows in its own sequence with order -1; its parts -1 and 0 give no element. Memberships
  // found in both places are written twice.
  EXPECT_EQ(Section(xml, "parameters"),
            "<parameters>"
            "<par ipa=\"10\" readonly=\"no\" name=\"P10\" typepar=\"int\" typetarg=\"int\" "
            "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P10\">"
            "<menu id=\"7\" order=\"0\"/></par>"
            "<par ipa=\"12\" readonly=\"no\" name=\"P12\" typepar=\"int\" typetarg=\"int\" "
            "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P12\">"
            "<menu id=\"7\" order=\"1\"/><menu id=\"8\" order=\"0\"/>"
            "<menu id=\"8\" order=\"-1\"/><menu id=\"7\" order=\"-1\"/></par>"
            "</parameters>");
}

TEST(BuildTemplateDocument, HiddenOnlyForExactlyMinusOneAndMenuOrderOfFirstRecord) {
  struct Case {
    const char* what;
    const char* menus;
    const char* menu_pos;  // MENUPOS records
    const char* expected;  // the par element from its defval attribute on
  };
  // Only the exact text `-1` sets the hidden attribute; as a part of a longer text, -1 is just
  // skipped. Menu 3 has no MENU record in these files and still gets its element. In the last case
  // the records 10, 5, 5 of menu 7 stand at 0, 1, 2, and both records of parameter 5 report 1.
  const Case cases[] = {
      {"-1 hides", "-1", "",
       "defval=\"\" hidden=\"yes\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P\"/>"},
      {"-1.3 does not hide", "-1.3", "",
       "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P\">"
       "<menu id=\"3\" order=\"-1\"/></par>"},
      {"-1.0 does not hide", "-1.0", "",
       "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P\"/>"},
      {"-10 does not hide", "-10", "",
       "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P\"/>"},
      // The walk stops at the first record of the menu for this parameter.
      {"listed twice in one menu", "0", "7 10\n7 5\n7 5\n",
       "defval=\"\" scale=\"1.000000\" offs=\"0.000000\" shortdescr=\"P\">"
       "<menu id=\"7\" order=\"1\"/><menu id=\"7\" order=\"1\"/></par>"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // The menus text becomes the second field of parameter 5, and the MENUPOS records close the
    // file, so an empty string leaves that section without records.
    const std::string xml =
        BuildFrom(dir, std::string("[VER]\nA 1 0\n[MENU]\n0 Root 0 0\n7 Seven 1 0\n[PAR]\n5 ") +
                           c.menus + " P 2 0 2 1 0 \"\" \"\"\n[MENUPOS]\n" + c.menu_pos);
    EXPECT_EQ(Section(xml, "parameters"),
              std::string("<parameters><par ipa=\"5\" readonly=\"no\" name=\"P\" typepar=\"int\" "
                          "typetarg=\"int\" ") +
                  c.expected + "</parameters>")
        << c.what;
  }
}

TEST(BuildTemplateDocument, ListSectionsFromSmallFiles) {
  struct Case {
    const char* what;
    const char* records;
    const char* section;
    const char* expected;
  };
  // In the command case the types are 106, 105, 106 and 105, the numbers after the dot, so two
  // commands remain, 106 first. Type 106 has two ENUM records, and the first one, 0 Off, supplies
  // its value and text.
  const Case cases[] = {
      {"ids not consecutive give separate enums", "[ENUM]\n100 0 a\n100 1 b\n101 0 c\n100 2 d\n",
       "enums",
       "<enums><enum id=\"100\"><elem value=\"0\" descr=\"a\"/><elem value=\"1\" descr=\"b\"/>"
       "</enum><enum id=\"101\"><elem value=\"0\" descr=\"c\"/></enum>"
       "<enum id=\"100\"><elem value=\"2\" descr=\"d\"/></enum></enums>"},
      {"system commands without system parameters", "[SYSCMD]\n2 Reset 2 1 0 10\n", "syspars",
       "<syspars/>"},
      {"one command per type, in order of first use",
       "[PAR]\n1 0 A 30.106 0 2 1 0 \"\" \"\"\n2 0 B 30.105 0 2 1 0 \"\" \"\"\n"
       "3 0 C 30.106 0 2 1 0 \"\" \"\"\n4 0 D 31.105 0 2 1 0 \"\" \"\"\n"
       "[ENUM]\n105 7 Go\n106 0 Off\n106 1 On\n",
       "commands",
       "<commands><command id=\"106\" value=\"0\" descr=\"Off\"/>"
       "<command id=\"105\" value=\"7\" descr=\"Go\"/></commands>"},
      {"a command type without ENUM record gets only its id",
       "[PAR]\n1 0 A 30.107 0 2 1 0 \"\" \"\"\n[ENUM]\n105 7 Go\n", "commands",
       "<commands><command id=\"107\"/></commands>"},
      {"no firmware record", "", "firmware", "<firmware/>"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // The VER record is there for BuildFrom, which reports a failure when DescribeVersion finds no
    // usable version.
    const std::string xml = BuildFrom(dir, std::string("[VER]\nA 1 0\n") + c.records);
    EXPECT_EQ(Section(xml, c.section), c.expected) << c.what;
  }
}

TEST(BuildTemplateDocument, WriteOrderIsTheLastSortedSeqPosition) {
  ScratchDir dir;
  const std::string xml = BuildFrom(dir, R"([VER]
A 1 0
[PAR]
5 0 P5 2 0 2 1 0 "" ""
6 0 P6 2 0 2 1 0 "" ""
[SEQ]
30 5
10 5
20 7
)");
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  const pugi::xml_node pars = doc.document_element().child("deviceconfig").child("parameters");
  // Sorted by their first number, the SEQ records name 5, 7, 5 at positions 0, 1, 2. The last one
  // for parameter 5 counts, so 2 is expected. The record for 7 takes up a position although the
  // file has no such parameter.
  EXPECT_STREQ(pars.find_child_by_attribute("ipa", "5").attribute("writeorder").value(), "2");
  // Without a SEQ record the attribute is missing altogether, rather than written as -1.
  EXPECT_FALSE(pars.find_child_by_attribute("ipa", "6").attribute("writeorder"));
}

TEST(BuildTemplateDocument, TextsBecomeUtf8AndControlBytesAreLeftOut) {
  ScratchDir dir;
  // In Windows-1252 the byte FC is a u with umlaut and 80 the euro sign, which become two and
  // three bytes in UTF-8. The 01 byte must vanish, and `<` and `&` must come out escaped.
  const std::string xml = BuildFrom(dir, "[VER]\nA 1 0\n[ALA]\n1 \"K\xFChler \x80 <&>\x01\"\n");
  EXPECT_EQ(Section(xml, "alarms"),
            "<alarms><alarm code=\"1\" descr=\"K\xC3\xBChler \xE2\x82\xAC &lt;&amp;>\"/>"
            "</alarms>");
}

TEST(BuildTemplateDocument, DeepMenuChainIsWrittenWhole) {
  // Each menu is the parent of the next: the template nests as deep as the
  // chain is long, and every menu must still be written.
  constexpr int kMenus = 5000;
  std::string par = "[VER]\nA 1 0\n[MENU]\n0 Root 0 0\n";
  // The last field of a MENU record is the parent: record 1 names 0, record 2 names 1, and so on
  // up to 4999.
  for (int id = 1; id < kMenus; ++id) {
    par += std::to_string(id) + " M" + std::to_string(id) + " 1 " + std::to_string(id - 1) + "\n";
  }
  ScratchDir dir;
  const std::string xml = BuildFrom(dir, par);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  int depth = 0;
  // Each step goes to the first child menu, and the empty handle below the last one ends the loop.
  // Depth starts at 0, like the ids, so it equals the id at each level and the number of menus at
  // the end.
  for (pugi::xml_node menu = doc.document_element().child("deviceconfig").child("menus");
       (menu = menu.child("menu")); ++depth) {
    ASSERT_EQ(menu.attribute("id").as_int(), depth);
  }
  EXPECT_EQ(depth, kMenus);
}

TEST(DescribeVersion, VersionNameAndTextPerRecordKind) {
  struct Case {
    const char* records;
    const char* name;
    const char* text;
    const char* device_id;
  };
  const Case cases[] = {
      {"[VER]\nDEMO 4 12\n", "DEMO", "4.12", "CustomApp_My-Drive_4p12"},
      {"[VERN]\n1234 2 3\n", "1234", "2.3", "CustomApp_My-Drive_2p3"},
      // Two VER records and one VERN: the VERN record counts.
      {"[VER]\nA 1 1\nB 2 2\n[VERN]\n77 5 6\n", "77", "5.6", "CustomApp_My-Drive_5p6"},
      {"[VERSION]\n\"Rel 4.12 beta\"\n", "Rel 4.12 beta", "Rel 4.12 beta",
       "CustomApp_My-Drive_Rel4p12beta"},
      // An extended version wins over a VER record, as in par2zte.
      {"[VERSION]\nX1.2\n[VER]\nA 1 1\n", "X1.2", "X1.2", "CustomApp_My-Drive_X1p2"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    auto db = LoadPar(dir, c.records);
    ASSERT_TRUE(db) << c.records;
    const DescribedVersion described = DescribeVersion(*db, "x.par");
    ASSERT_TRUE(described) << c.records;
    const DeviceVersion& version = described.version;
    EXPECT_EQ(version.name, c.name);
    EXPECT_EQ(version.text, c.text);
    EXPECT_EQ(DeviceId("My - Drive", version), c.device_id);
  }
}

TEST(DescribeVersion, FileWithoutUsableVersionIsRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"[FW]\nfw.s19\n", "x.par: no version record (VER, VERN or VERSION)"},
      // Two VER records are not "no version record": the message names them.
      {"[VER]\nA 1 1\nB 2 2\n",
       "x.par: 2 VER records, but the version must stand in exactly one VER, VERN or VERSION "
       "record"},
  };
  for (const auto& [records, message] : cases) {
    ScratchDir dir;
    auto db = LoadPar(dir, records);
    ASSERT_TRUE(db) << records;
    const DescribedVersion described = DescribeVersion(*db, "x.par");
    EXPECT_FALSE(described) << records;
    EXPECT_EQ(described.Message(), message);
  }
}

TEST(MakeIdentifier, KeepsOnlyIdentifierCharacters) {
  // Blanks, path characters and bytes outside ASCII are dropped without a substitute. In `a--b-
  // -c` the dropped blank brings two hyphens together, and these must shrink to one as well.
  const std::pair<std::string, std::string> cases[] = {
      {"CustomApp_My Drive_4p12", "CustomApp_MyDrive_4p12"},
      {"a.b-c_D9", "a.b-c_D9"},
      {"x\xE4\xC3\xA9y/\\:*?\"<>|", "xy"},
      // "--" cannot stand in the XML comment that carries the identifier.
      {"a--b- -c", "a-b-c"},
      {"", ""},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(MakeIdentifier(text), id) << text;
}

TEST(TypeName, EveryCodeGroup) {
  DBPARS par{};
  // Code 20 takes its length from this field, hence `stringex16` below.
  par.extStrLen = 16;
  const std::pair<int, std::string> plain[] = {
      {0, "virtual"},      {1, "short"},        {2, "int"},          {3, "unsignedShort"},
      {4, "unsignedInt"},  {5, "float"},        {6, "boolean"},      {7, "string4"},
      {20, "stringex16"},  {31, "selector"},    {32, "ckSelector"},  {105, "enum105"},
      {8, "unsupported"},  {21, "unsupported"}, {30, "unsupported"}, {99, "unsupported"},
      {-1, "unsupported"},
  };
  for (const auto& [code, name] : plain) EXPECT_EQ(TypeName(code, par), name) << code;
  // The flag changes only the prefix here: code 105 was `enum105` in the table above.
  par.isCommand = true;
  EXPECT_EQ(TypeName(105, par), "command105");
}

}  // namespace
}  // namespace par2ztt
