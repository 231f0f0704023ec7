#pragma once
// The address tool's automation interface as a host sees it: the typed C++
// interface of the object that the NodeAddr library creates for the ProgID
// below. Every method shows one device family's modal dialog and returns
// when it has closed. The same members are reachable by name through
// automation::Dispatch:
//
//   dispid  member                 dispid  member
//   1       NodeAddr_ctl500()      6       NodeAddr_QTE_menu(cmd)
//   2       NodeAddr_pwx(node)     7       NodeAddr_QTE()
//   3       Init(intf)             8       NodeAddr_K40()
//   4       NodeAddr_ctl500_menu   9       NodeAddr_K40_menu(cmd)
//   5       NodeAddr_pwx_menu(cmd)
//
// By name, a method without an address to return gives an empty variant,
// and `cmd` is an int32 (its value is not used).

#include <cstdint>
#include <optional>
#include <string>

#include "host/dispatch.h"
#include "host/export.h"

namespace nodeaddr {

inline constexpr const char* kNodeAddrProgId = "NodeAddr.NodeAddrIntf.1";

class DT_API INodeAddrIntf : public automation::Dispatch {
 public:
  // The IP text shown in the dialog when it ended with OK; nullopt when it
  // was cancelled. The CTL500 dialog has no OK, so it never gives one.
  virtual std::optional<std::string> NodeAddr_ctl500() = 0;
  // The dialog opens with `nodeNumber` in its node number box.
  virtual std::optional<std::string> NodeAddr_pwx(std::int32_t nodeNumber) = 0;
  // Always 1; `intf` is not used.
  virtual std::int32_t Init(automation::DispatchPtr intf) = 0;
  // The same dialogs, returning nothing; `cmd` is not used.
  virtual void NodeAddr_ctl500_menu(std::uint32_t cmd) = 0;
  virtual void NodeAddr_pwx_menu(std::uint32_t cmd) = 0;
  virtual void NodeAddr_QTE_menu(std::uint32_t cmd) = 0;
  virtual std::optional<std::string> NodeAddr_QTE() = 0;
  virtual std::optional<std::string> NodeAddr_K40() = 0;
  virtual void NodeAddr_K40_menu(std::uint32_t cmd) = 0;
};

}  // namespace nodeaddr
