#include "frontend/output_decoder.h"

#include <algorithm>

#include "base/encoding.h"

namespace frontend {
namespace {

// Bytes of a UTF-8 sequence that starts with `lead`; 0 when `lead` cannot
// start one (a continuation byte or an invalid byte).
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// How many bytes at the end of `text` start a character that is not
// complete yet.
size_t UnfinishedTail(std::string_view text) {
  for (size_t back = 1; back <= std::min<size_t>(3, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return SequenceLength(byte) > back ? back : 0;
  }
  return 0;
}

}  // namespace

std::string OutputDecoder::Decode(std::string_view bytes) {
  pending_.append(bytes);
  const size_t complete = pending_.size() - UnfinishedTail(pending_);
  std::string text = Emit(std::string_view(pending_).substr(0, complete));
  pending_.erase(0, complete);
  return text;
}

std::string OutputDecoder::Finish() {
  std::string text = Emit(pending_);
  pending_.clear();
  return text;
}

std::string OutputDecoder::Emit(std::string_view complete) {
  std::string text = base::ToUtf8(complete, /*is_utf8=*/true);
  std::erase(text, '\r');
  if (!text.empty()) at_line_start_ = text.back() == '\n';
  return text;
}

}  // namespace frontend
