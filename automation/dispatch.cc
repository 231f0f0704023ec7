#include "host/dispatch.h"

namespace automation {

std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

CallResult Dispatch::InvokeByName(std::string_view name, CallKind kind,
                                  std::span<const Variant> args) {
  DispId id = GetIdOfName(name);
  if (id == kUnknownDispId) {
    return CallResult::Error(CallStatus::kUnknownName,
                             std::string("unknown member ").append(Quote(name)));
  }
  return Invoke(id, kind, args);
}

CallResult Dispatch::Call(std::string_view name, std::span<const Variant> args) {
  return InvokeByName(name, CallKind::kMethod, args);
}

CallResult Dispatch::Call(std::string_view name, std::initializer_list<Variant> args) {
  return InvokeByName(name, CallKind::kMethod, std::span<const Variant>(args.begin(), args.size()));
}

CallResult Dispatch::Get(std::string_view name) {
  return InvokeByName(name, CallKind::kPropertyGet, {});
}

CallResult Dispatch::Put(std::string_view name, const Variant& value) {
  return InvokeByName(name, CallKind::kPropertyPut, std::span<const Variant>(&value, 1));
}

}  // namespace automation
