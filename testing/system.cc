/*
 * Restores environment variables at the end of a scope and probes a folder for working symbolic
 * links.
 */
#include "testing/system.h"

#include <system_error>
#include <utility>

#include "base/environment.h"

namespace testkit {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(base::EnvironmentVariable(name_)) {
  SetEnv(name_, value);
}

ScopedEnv::~ScopedEnv() { SetEnv(name_, saved_); }

std::string SymlinksUnavailable(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / ".symlink-probe";
  std::error_code error;
  std::filesystem::create_symlink("target", probe, error);
  if (error) return "no symbolic links can be made here: " + error.message();
  // The target need not exist, since is_symlink looks at the link itself.
  const bool made = std::filesystem::is_symlink(probe, error);
  std::filesystem::remove(probe, error);
  return made ? "" : "no symbolic links can be made here: the link made is not there";
}

}  // namespace testkit
