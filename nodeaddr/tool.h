#pragma once
// The nodeaddr command line tool: lists devices, reads and changes their
// addresses, pipeable (results on standard output, one device a line, tab
// separated; status texts on standard error).
//
// Exit codes: 0 done, 1 no answer or a refused change, 2 usage error or an
// address check failed.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "nodeaddr/request_channel.h"

namespace nodeaddr {

inline constexpr int kExitDone = 0;
inline constexpr int kExitNoAnswer = 1;
inline constexpr int kExitUsage = 2;

// The "dialog" command: the family's name, the node number argument (pwx,
// may be empty), the adapter the dialog opens on (empty: the first) and the
// network options. The runner gives the exit code.
struct DialogRequest {
  std::string family;
  std::string node_number;
  std::string interface_name;
  NetworkOptions network;
};
using DialogRunner = std::function<int(const DialogRequest&, std::ostream& out, std::ostream& err)>;

// `args` without the program name. `dialog` may be empty: the dialog
// command then says it is not available in this build.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const DialogRunner& dialog = {});

}  // namespace nodeaddr
