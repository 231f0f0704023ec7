/*
 * Looks everything up in kBaudRates, so that index, rate and text keep one order.
 */
#include "downloader/baud_rates.h"

namespace kld58 {

int BaudRateForIndex(int baud_index) {
  if (baud_index < 0 || baud_index >= static_cast<int>(kBaudRates.size())) return 0;
  return kBaudRates[static_cast<std::size_t>(baud_index)];
}

int BaudIndexForRate(int rate) {
  for (std::size_t i = 0; i < kBaudRates.size(); ++i)
    if (kBaudRates[i] == rate) return static_cast<int>(i);
  return -1;
}

const std::vector<std::string>& BaudTexts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> list;
    for (int rate : kBaudRates) list.push_back(std::to_string(rate));
    return list;
  }();
  return texts;
}

}  // namespace kld58
