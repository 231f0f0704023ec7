#include "testing/system.h"

#include <utility>

#include "base/environment.h"

namespace testkit {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(base::EnvironmentVariable(name_)) {
  SetEnv(name_, value);
}

ScopedEnv::~ScopedEnv() { SetEnv(name_, saved_); }

}  // namespace testkit
