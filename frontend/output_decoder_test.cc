#include "frontend/output_decoder.h"

#include <gtest/gtest.h>

#include "frontend/run_report.h"

namespace frontend {
namespace {

// The text of `chunks` fed one after the other, with the end of output.
std::string DecodeAll(const std::vector<std::string>& chunks) {
  OutputDecoder decoder;
  std::string text;
  for (const std::string& chunk : chunks) text += decoder.Decode(chunk);
  return text + decoder.Finish();
}

TEST(OutputDecoder, JoinsPiecesAndKeepsCharactersWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string text;
  };
  const Case cases[] = {
      {"a line split across reads",
       {"par2ztt - Conv", "ersion started\n"},
       "par2ztt - Conversion started\n"},
      {"CRLF and CR split from LF", {"a\r\nb\r", "\nc\n"}, "a\nb\nc\n"},
      {"two-byte character split",
       {"Stra\xC3",
        "\xA4"
        "e\n"},
       "Stra\xC3\xA4"
       "e\n"},
      {"three-byte character in three reads", {"\xE2", "\x82", "\xAC"}, "\xE2\x82\xAC"},
      {"four-byte character split 1+3", {"x\xF0", "\x9F\x98\x80"}, "x\xF0\x9F\x98\x80"},
      {"four-byte character split 3+1", {"\xF0\x9F\x98", "\x80y"}, "\xF0\x9F\x98\x80y"},
      {"empty reads change nothing", {"", "a", "", "\xC3", "", "\xA4"}, "a\xC3\xA4"},
      {"invalid bytes become U+FFFD",
       {"a\xFF", "b\x80\n"},
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\n"},
      // Each byte of a broken character shows as one U+FFFD, as everywhere
      // in the suite.
      {"a character never finished", {"a\xE2\x82"}, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a broken character before a new one",
       {"\xE2\x82", "\xC3\xA4"},
       "\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA4"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.chunks), c.text) << c.name;
}

TEST(OutputDecoder, GivesOutOnlyWholeCharacters) {
  // One byte at a time: nothing is shown of a character until it is whole.
  const std::string text = "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
  OutputDecoder decoder;
  std::string shown;
  for (char byte : text) {
    shown += decoder.Decode(std::string(1, byte));
    EXPECT_EQ(shown, text.substr(0, shown.size()));
    EXPECT_TRUE(shown.size() == 0 || shown.size() == 2 || shown.size() == 5 || shown.size() == 9)
        << shown.size();
  }
  EXPECT_EQ(shown, text);
}

TEST(RunReport, ClosesTheOutputWithHowTheConverterEnded) {
  struct Case {
    std::string output;
    bool ended_by_signal;
    int code;
    std::string closing;
  };
  const Case cases[] = {
      {"done\n", false, 0, "par2ztt succeeded with exit code 0\n"},
      {"", false, 0, "par2ztt succeeded with exit code 0\n"},
      {"Open error 1\n\n", false, 2, "par2ztt failed with exit code 2\n"},
      // Output that stops inside a line (or a character) gets its line end.
      {"no line end", false, 3, "\npar2ztt failed with exit code 3\n"},
      {"cut \xC3", false, 254, "\xEF\xBF\xBD\npar2ztt failed with exit code 254\n"},
      {"\r", true, 9, "par2ztt failed: ended by signal 9\n"},
  };
  for (const Case& c : cases) {
    OutputDecoder decoder;
    decoder.Decode(c.output);
    EXPECT_EQ(EndOfRunText(decoder, c.ended_by_signal, c.code), c.closing) << c.output;
  }
}

}  // namespace
}  // namespace frontend
