/*
 * Maps a status code to its fixed text through a single switch. The texts are string literals, so
 * a caller may keep the pointer and must not free it.
 */
#include "downloader/status.h"

namespace kld58 {

const char* StatusText(int code) {
  switch (code) {
    case StatusBoot:
      return "Sending Boot file...";
    case StatusResync:
      return "Syncronizing again...";
    case StatusLoader:
      return "Sending Loader file...";
    case StatusStartLoader:
      return "Starting Loader...";
    case StatusClearOffsets:
      return "Clearing FLASH offsets...";
    case StatusErase:
      return "Erasing FLASH...";
    // The dialog test compares several of these texts letter by letter, so a change of wording
    // here has to be made there too.
    case StatusApplication:
      return "Sending Application file...";
    case StatusCheck:
      return "Checking FLASH...";
    case StatusSerialError:
      return "Serial line error";
    case StatusBootFileError:
      return "Error reading boot file";
    case StatusLoaderFileError:
      return "Error in Loader file.";
    case StatusClearFailed:
      return "Failed clearing FLASH offsets.";
    case StatusEraseFailed:
      return "Failed erasing FLASH.";
    case StatusApplicationFileError:
      return "Error in Application file.";
    case StatusTimeout:
      return "Timeout error.";
    case StatusDone:
      return "All done";
    case StatusCheckFailed:
      return "Failed checking FLASH";
    case StatusAborted:
      return "Aborted by user";
    // The parameter is a plain int, so unused codes such as 1 or -4 land here; test for null
    // before building a string from the result.
    default:
      return nullptr;
  }
}

}  // namespace kld58
