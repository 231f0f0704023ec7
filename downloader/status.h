// Status codes of a download and their texts: the one table that the dialog
// and the command line tool both show, so a user sees the same words in each.
#pragma once

namespace kld58 {

// Codes reported while a download runs. Codes below zero end the download
// (the link is closed at once); 1, -4 and -5 are not used.
enum StatusCode : int {
  kStatusBoot = 0,
  kStatusResync = 2,
  kStatusLoader = 3,
  kStatusStartLoader = 4,
  kStatusClearOffsets = 5,
  kStatusErase = 6,
  kStatusApplication = 7,
  kStatusCheck = 8,
  kStatusSerialError = -1,
  kStatusBootFileError = -2,
  kStatusLoaderFileError = -3,
  kStatusClearFailed = -6,
  kStatusEraseFailed = -7,
  kStatusApplicationFileError = -8,
  kStatusTimeout = -9,
  kStatusDone = -10,
  kStatusCheckFailed = -11,
  kStatusAborted = -100,
};

// The status line text for `code`, or nullptr for a code that has none (the
// status line then keeps its text; a negative code still ends the download).
const char* StatusText(StatusCode code);

// True for every code that ends a download, "All done" included.
inline bool EndsDownload(StatusCode code) { return code < 0; }

// Text shown when the user confirms the power prompt, before the first report.
inline constexpr char kSynchronizingText[] = "Synchronizing with the drive...";
// Text of a kind-2 report; %d is the count of firmware data bytes sent.
inline constexpr char kFirmwareBytesFormat[] = "Sending Firmware file - %d bytes";

}  // namespace kld58
