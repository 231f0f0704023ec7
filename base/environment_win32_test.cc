// Environment variables on Windows come from the wide environment, so a
// value outside the ANSI code page arrives as UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/environment.h"

namespace base {
namespace {

TEST(EnvironmentWin32, ValuesArriveAsUtf8) {
  const struct {
    std::optional<std::wstring> value;  // nullopt: not set
    std::optional<std::string> expected;
  } cases[] = {
      {L"Z:\\Tools\\Gr\u00fc\u00dfe \u65e5\u672c",
       "Z:\\Tools\\Gr\xc3\xbc\xc3\x9f"
       "e \xe6\x97\xa5\xe6\x9c\xac"},
      {L"", ""},
      {std::nullopt, std::nullopt},
      // Longer than the first buffer.
      {std::wstring(1000, L'x'), std::string(1000, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.value_or("(not set)").substr(0, 40));
    ASSERT_TRUE(
        SetEnvironmentVariableW(L"DT_ENVIRONMENT_TEST", c.value ? c.value->c_str() : nullptr));
    EXPECT_EQ(EnvironmentVariable("DT_ENVIRONMENT_TEST"), c.expected);
  }
}

}  // namespace
}  // namespace base
