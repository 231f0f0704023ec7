// The converter's output as text for the output box. par2ztt writes UTF-8
// (its messages are ASCII, file names are passed through as the file system
// gives them), and the pipe delivers it in pieces of any size: a character
// split between two reads is held back until it is whole, bytes that are not
// UTF-8 show as U+FFFD, and carriage returns are dropped so that "\r\n" and
// "\n" both end a line.
#pragma once

#include <string>
#include <string_view>

namespace frontend {

class OutputDecoder {
 public:
  // The text (UTF-8) of `bytes` together with what was held back before;
  // an unfinished character at the end is held back.
  std::string Decode(std::string_view bytes);
  // At the end of the output: what is still held back, as U+FFFD.
  std::string Finish();
  // Whether the text given out so far is empty or ends with a line end.
  bool AtLineStart() const { return at_line_start_; }

 private:
  std::string Emit(std::string_view complete);

  std::string pending_;
  bool at_line_start_ = true;
};

}  // namespace frontend
