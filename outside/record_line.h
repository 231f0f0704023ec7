// Splits one record line of a text database into its field texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outside {

// Fields are separated by runs of the characters in `separators`. When the
// set holds a double quote, a field that starts with one is quoted: it runs to
// the next lone double quote, and "" inside stands for one. A double quote
// elsewhere ends the field like any separator. False with `reason` when a
// quoted field is not closed; `column` (from 1) then says where it opens.
bool SplitRecordLine(std::string_view line, std::string_view separators,
                     std::vector<std::string>* fields, std::string* reason, int* column = nullptr);

}  // namespace outside
