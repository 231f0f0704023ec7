#pragma once
// Builds an object's Dispatch from its typed member functions, so that each
// automation class lists every member once (dispid, name, function) and the
// conversion of variant arguments and results is written in one place.
//
//   const DispatchTable<Foo>& Foo::Table() {
//     static const auto table = DispatchTable<Foo>()
//         .Method(1, "Load", &Foo::Load)
//         .Property(2, "Mask", &Foo::GetMask, &Foo::SetMask);
//     return table;
//   }
//   class Foo : public TableDispatch<Foo> { ... };
//
// Argument rules: an argument must hold the parameter's type, except that an
// empty variant passes as an empty string, a null dispatch or a null node
// (list), and the int32 0 passes as a null address.

#include <cstddef>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/ignore_case.h"
#include "host/dispatch.h"
#include "host/variant.h"

namespace automation {

// Conversion of one variant argument to the parameter type T: From fills
// `out` and returns true, or returns false when the variant does not fit.
template <class T>
struct Arg;

template <class T>
struct ExactArg {
  static bool From(const Variant& v, T& out) {
    const T* value = v.Get<T>();
    if (value) out = *value;
    return value != nullptr;
  }
};

template <class T>
struct NullableArg {
  static bool From(const Variant& v, T& out) {
    if (v.IsEmpty()) return true;  // `out` stays the empty or null value
    return ExactArg<T>::From(v, out);
  }
};

template <>
struct Arg<bool> : ExactArg<bool> {
  static constexpr std::string_view kName = "bool";
};
template <>
struct Arg<std::int32_t> : ExactArg<std::int32_t> {
  static constexpr std::string_view kName = "int32";
};
template <>
struct Arg<std::string> : NullableArg<std::string> {
  static constexpr std::string_view kName = "string";
};
template <>
struct Arg<DispatchPtr> : NullableArg<DispatchPtr> {
  static constexpr std::string_view kName = "dispatch";
};
template <>
struct Arg<Node> : NullableArg<Node> {
  static constexpr std::string_view kName = "node";
};
template <>
struct Arg<NodeList> : NullableArg<NodeList> {
  static constexpr std::string_view kName = "node list";
};
template <>
struct Arg<Address> {
  static constexpr std::string_view kName = "address";
  static bool From(const Variant& v, Address& out) {
    if (ExactArg<Address>::From(v, out)) return true;
    // A 32-bit number cannot hold an address on a 64-bit host; only 0 (no
    // address) is taken, so a stray number never becomes a pointer.
    const std::int32_t* number = v.Get<std::int32_t>();
    return number && *number == 0;
  }
};
template <>
struct Arg<Variant> {
  static constexpr std::string_view kName = "variant";
  static bool From(const Variant& v, Variant& out) {
    out = v;
    return true;
  }
};

// NotAvailable with "'Name' is not available: <reason>", for members that
// exist in every build but depend on a part that this one lacks. A member
// function may return it (members may return a CallResult of their own).
CallResult NotAvailable(std::string_view member, std::string_view reason);

namespace detail {

std::string ArgumentCountError(std::string_view member, std::size_t expected, std::size_t got);
std::string ArgumentTypeError(std::string_view member, std::size_t index, std::string_view expected,
                              const Variant& got);
CallResult FailedCall(std::string_view member, const std::exception* error);

// Converts the arguments, calls `call` with them and wraps its result.
template <class R, class... A, std::size_t... I, class F>
CallResult CallConverted(std::string_view member, std::span<const Variant> args, F&& call,
                         std::index_sequence<I...>) {
  if (args.size() != sizeof...(A)) {
    return CallResult::Error(CallStatus::kBadArgumentCount,
                             ArgumentCountError(member, sizeof...(A), args.size()));
  }
  std::tuple<A...> values;
  std::string error;
  ((error.empty() && !Arg<A>::From(args[I], std::get<I>(values))
        ? void(error = ArgumentTypeError(member, I, Arg<A>::kName, args[I]))
        : void()),
   ...);
  if (!error.empty()) return CallResult::Error(CallStatus::kTypeMismatch, error);
  try {
    if constexpr (std::is_void_v<R>) {
      call(std::get<I>(values)...);
      return CallResult::Success();
    } else if constexpr (std::is_same_v<R, CallResult>) {
      return call(std::get<I>(values)...);  // a member that says itself how the call went
    } else {
      return CallResult::Success(Variant(call(std::get<I>(values)...)));
    }
  } catch (const std::exception& e) {
    return FailedCall(member, &e);
  } catch (...) {
    return FailedCall(member, nullptr);
  }
}

}  // namespace detail

template <class T>
class DispatchTable {
 public:
  using Handler = std::function<CallResult(T&, std::span<const Variant>)>;

  template <class R, class... A>
  DispatchTable& Method(DispId id, std::string_view name, R (T::*fn)(A...)) {
    Add(id, name).method = Bind<R, A...>(name, fn);
    return *this;
  }
  template <class R, class... A>
  DispatchTable& Method(DispId id, std::string_view name, R (T::*fn)(A...) const) {
    Add(id, name).method = Bind<R, A...>(name, fn);
    return *this;
  }
  template <class R, class A>
  DispatchTable& Property(DispId id, std::string_view name, R (T::*get)() const,
                          void (T::*put)(A)) {
    Entry& entry = Add(id, name);
    entry.get = Bind<R>(name, get);
    entry.put = Bind<void, A>(name, put);
    return *this;
  }
  // A member that keeps its dispid and name but answers NotAvailable with
  // "'Name' is not available: <reason>".
  DispatchTable& Unavailable(DispId id, std::string_view name, std::string_view reason) {
    Add(id, name).method = [result = NotAvailable(name, reason)](T&, std::span<const Variant>) {
      return result;
    };
    return *this;
  }

  DispId IdOfName(std::string_view name) const {
    for (const Entry& entry : entries_) {
      if (base::EqualsIgnoreCase(entry.name, name)) return entry.id;
    }
    return kUnknownDispId;
  }

  // Method calls on a property read it when no argument is given, as script
  // hosts do.
  CallResult Invoke(T& object, DispId id, CallKind kind, std::span<const Variant> args) const {
    const Entry* entry = Find(id);
    if (!entry) {
      return CallResult::Error(CallStatus::kUnknownId,
                               std::string("no member with dispid ").append(std::to_string(id)));
    }
    const Handler* handler = nullptr;
    switch (kind) {
      case CallKind::kMethod:
        handler = entry->method ? &entry->method : (args.empty() ? &entry->get : nullptr);
        break;
      case CallKind::kPropertyGet:
        handler = &entry->get;
        break;
      case CallKind::kPropertyPut:
        handler = &entry->put;
        break;
    }
    if (!handler || !*handler) {
      return CallResult::Error(CallStatus::kWrongKind,
                               Quote(entry->name) + " cannot be " + KindVerb(kind));
    }
    return (*handler)(object, args);
  }

 private:
  struct Entry {
    DispId id;
    std::string name;
    Handler method, get, put;
  };

  Entry& Add(DispId id, std::string_view name) {
    entries_.push_back(Entry{id, std::string(name), {}, {}, {}});
    return entries_.back();
  }

  const Entry* Find(DispId id) const {
    for (const Entry& entry : entries_) {
      if (entry.id == id) return &entry;
    }
    return nullptr;
  }

  static const char* KindVerb(CallKind kind) {
    switch (kind) {
      case CallKind::kMethod:
        return "called";
      case CallKind::kPropertyGet:
        return "read";
      case CallKind::kPropertyPut:
        return "written";
    }
    return "used";
  }

  template <class R, class... A, class Fn>
  static Handler Bind(std::string_view name, Fn fn) {
    return [member = std::string(name), fn](T& object, std::span<const Variant> args) {
      return detail::CallConverted<R, std::decay_t<A>...>(
          member, args, [&](auto&&... values) { return (object.*fn)(values...); },
          std::index_sequence_for<A...>{});
    };
  }

  std::vector<Entry> entries_;
};

// Implements Dispatch for T through T::Table(); Base lets a class also derive
// from its typed interface (which itself derives from Dispatch).
template <class T, class Base = Dispatch>
class TableDispatch : public Base {
 public:
  DispId GetIdOfName(std::string_view name) const override { return T::Table().IdOfName(name); }
  CallResult Invoke(DispId id, CallKind kind, std::span<const Variant> args) override {
    return T::Table().Invoke(static_cast<T&>(*this), id, kind, args);
  }
};

}  // namespace automation
