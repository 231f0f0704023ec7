// Splits one record line of a text database into its field texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace outside {

// Fields are separated by runs of the characters in `separators`. When the
// set holds a double quote, a field that starts with one is quoted: it runs to
// the next lone double quote, and "" inside stands for one. A double quote
// elsewhere ends the field like any separator. Fails when a quoted field is
// not closed, with the column (from 1, in `line`) where it opens; the caller
// knows the file and the line.
base::Result SplitRecordLine(std::string_view line, std::string_view separators,
                             std::vector<std::string>* fields);

}  // namespace outside
