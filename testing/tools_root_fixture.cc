/*
 * Creates the Catalog folder before each test and writes files through the scratch folder.
 */
#include "testing/tools_root_fixture.h"

namespace testkit {

void ToolsRootTest::SetUp() { std::filesystem::create_directories(root_ / "Catalog"); }

std::string ToolsRootTest::Write(const std::string& relative, const std::string& content) const {
  return scratch_.Write(relative, content);
}

}  // namespace testkit
