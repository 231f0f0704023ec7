#pragma once
// The status texts the dialogs and the command line tool show, by their
// string ids, and the dialog titles.

#include <string>

namespace nodeaddr {

inline constexpr int kMultipleNode = 28001;  // "ERROR: multiple node %i found !!!"
inline constexpr int kNodeItem = 28002;      // "Node %i"
inline constexpr int kNodeCfgOk = 28003;     // "Node %i CFG OK"
inline constexpr int kNodeError = 28004;     // "Node %i ERROR"
inline constexpr int kIpSyntaxError = 28005;
inline constexpr int kNetmaskSyntaxError = 28006;
inline constexpr int kGatewaySyntaxError = 28007;
inline constexpr int kNoNodeSelected = 28008;
inline constexpr int kDeviceDidNotReply = 28009;
inline constexpr int kConfigurationChanged = 28010;
inline constexpr int kInvalidNodeNumber = 28011;
inline constexpr int kConfigurationRead = 28012;
inline constexpr int kQteNode = 28013;  // kept with its text; no dialog shows it
inline constexpr int kErrorChanging = 28014;
inline constexpr int kVersion = 28015;
inline constexpr int kTimeoutError = 28016;
inline constexpr int kInvalidNetwork = 28017;

// The text of string `id`; the "%i" strings are formatted with `number`.
// An unknown id gives an empty text.
std::string Message(int id, int number = 0);

// " - 1.3.3.0": what every dialog's title gets once it has an adapter.
std::string VersionSuffix();

}  // namespace nodeaddr
