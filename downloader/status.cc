/*
 * Turns a status code into its display text with a single switch over string literals, so the
 * pointer returned stays valid for the whole run and the caller must not free it.
 */
#include "downloader/status.h"

namespace kld58 {

const char* StatusText(StatusCode code) {
  switch (code) {
    case kStatusBoot:
      return "Sending Boot file...";
    case kStatusResync:
      return "Syncronizing again...";
    case kStatusLoader:
      return "Sending Loader file...";
    case kStatusStartLoader:
      return "Starting Loader...";
    case kStatusClearOffsets:
      return "Clearing FLASH offsets...";
    case kStatusErase:
      return "Erasing FLASH...";
    case kStatusApplication:
      return "Sending Application file...";
    case kStatusCheck:
      return "Checking FLASH...";
    case kStatusSerialError:
      return "Serial line error";
    case kStatusBootFileError:
      return "Error reading boot file";
    case kStatusLoaderFileError:
      return "Error in Loader file.";
    case kStatusClearFailed:
      return "Failed clearing FLASH offsets.";
    case kStatusEraseFailed:
      return "Failed erasing FLASH.";
    case kStatusApplicationFileError:
      return "Error in Application file.";
    case kStatusTimeout:
      return "Timeout error.";
    case kStatusDone:
      return "All done";
    case kStatusCheckFailed:
      return "Failed checking FLASH";
    case kStatusAborted:
      return "Aborted by user";
    // Reached by values that have no case above, such as 1, -4 or -5 cast to StatusCode. A caller
    // has to test for null before building a string from the result.
    default:
      return nullptr;
  }
}

}  // namespace kld58
