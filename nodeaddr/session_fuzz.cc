// Arbitrary bytes drive every family's session: the first byte of each
// chunk picks an action (datagram, time-out, refresh, select, apply, ...),
// the rest is the datagram or the argument.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/pwx_session.h"

namespace nodeaddr {
namespace {

const std::vector<Adapter> kAdapters{{"eth0", 0x0A000001}, {"eth1", 0}};

void Drive(Session& session, const std::uint8_t* data, std::size_t size) {
  session.Open(kAdapters);
  std::size_t at = 0;
  // A chunk needs its two header bytes, action and length; a single byte left at the end is
  // dropped. The condition also keeps size - at - 2 from wrapping below zero.
  while (at + 2 <= size) {
    std::uint8_t action = data[at];
    // At most 39 bytes, cut to what is left: a length byte of 45 asks for 5, and gets 3 if only 3
    // remain.
    std::size_t length = std::min<std::size_t>(data[at + 1] % 40, size - at - 2);
    ByteView chunk(data + at + 2, length);
    at += 2 + length;
    std::string text(chunk.begin(), chunk.end());
    // An empty chunk stands for the index -1.
    int number = length ? chunk[0] : -1;
    switch (action % 8) {
      case 0:
      case 1:
        session.OnDatagram(chunk);
        break;
      case 2:
        session.OnTimeout();
        break;
      case 3:
        // Gives -1, 0, 1 or 2; with two adapters the first and last are out of range and must be
        // ignored.
        session.SelectAdapter(number % 3);
        break;
      case 4:
        session.SetFields({text, "255.255.255.0", ""});
        break;
      default:
        if (auto* list = dynamic_cast<MacListSession*>(&session)) {
          if (action % 8 == 5) list->SelectDevice(number);
          if (action % 8 == 6) list->ApplyChanges();
          if (action % 8 == 7) list->Refresh();
          // The clicks follow each of the actions 5 to 7, with bits 0 and 1 of the number as the
          // ticks; -1 sets both.
          list->ClickBootp(number & 1);
          list->ClickDhcp(number & 2);
        } else if (auto* ctl = dynamic_cast<Ctl500Session*>(&session)) {
          if (action % 8 == 5) ctl->SelectItem(number);
          if (action % 8 == 6) ctl->ApplyChanges();
          if (action % 8 == 7) ctl->Refresh();
        } else if (auto* pwx = dynamic_cast<PwxSession*>(&session)) {
          pwx->SetNodeNumber(text);
          if (action % 8 == 6) pwx->Set();
          if (action % 8 == 7) pwx->Get();
        }
    }
  }
}

// A session of the family the first byte picks, driven by the rest.
void DriveAnyFamily(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Session> session;
  // Reading data[0] needs at least one byte, which the entry point checks.
  switch (data[0] % 4) {
    case 0:
      session = std::make_unique<MacListSession>(Family::kK40);
      break;
    case 1:
      session = std::make_unique<MacListSession>(Family::kQte);
      break;
    case 2:
      session = std::make_unique<Ctl500Session>();
      break;
    default:
      session = std::make_unique<PwxSession>();
  }
  Drive(*session, data + 1, size - 1);
}

}  // namespace
}  // namespace nodeaddr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) nodeaddr::DriveAnyFamily(data, size);
  return 0;
}
