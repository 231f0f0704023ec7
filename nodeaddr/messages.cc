/*
 * Holds the texts in one table and finds them by a linear search on the id, filling in a number
 * where the text has a place for it.
 */
#include "nodeaddr/messages.h"

namespace nodeaddr {

namespace {

struct Entry {
  int id;
  const char* text;
};

constexpr Entry kStrings[] = {
    {kMultipleNode, "ERROR: multiple node %i found !!!"},
    {kNodeItem, "Node %i"},
    {kNodeCfgOk, "Node %i CFG OK"},
    {kNodeError, "Node %i ERROR"},
    {kIpSyntaxError, "IP Syntax error"},
    {kNetmaskSyntaxError, "Netmask Syntax error"},
    {kGatewaySyntaxError, "Gateway Syntax error"},
    {kNoNodeSelected, "No Node selected"},
    {kDeviceDidNotReply, "ERROR: device did not reply"},
    {kConfigurationChanged, "Configuration successfully changed"},
    {kInvalidNodeNumber, "Invalid node number (must be 1..99)"},
    {kConfigurationRead, "Configuration successfully read"},
    {kQteNode, "QTE Node %i"},
    {kErrorChanging, "ERROR changing configuration"},
    {kVersion, "1.3.3.0"},
    {kTimeoutError,
     "ERROR: timeout Error. Target(s) not found. Check Network interface selection."},
    {kInvalidNetwork, "ERROR: Invalid network. Select another one"},
};

}  // namespace

std::string Message(int id, int number) {
  for (const Entry& entry : kStrings) {
    if (entry.id != id) continue;
    std::string text = entry.text;
    // This is a plain replacement of the first %i, not printf formatting: Message(kNodeItem, 3)
    // gives "Node 3". A text without the mark ignores the number.
    std::size_t at = text.find("%i");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
  }
  return {};
}

// The version is taken from the table, so changing its row changes this suffix too.
std::string VersionSuffix() { return " - " + Message(kVersion); }

}  // namespace nodeaddr
