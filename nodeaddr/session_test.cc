// The dialogs' behaviour without widgets: sessions driven with datagrams,
// user actions and timer expiry.
#include <gtest/gtest.h>

#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/messages.h"
#include "nodeaddr/pwx_session.h"

namespace nodeaddr {
namespace {

using Timer = Effects::Timer;

const std::vector<Adapter> kAdapters{{"eth0", 0xC0A80005}, {"eth1", 0}};
const Mac kMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

MacRecord Record(std::uint8_t last, bool dhcp = false, bool bootp = false) {
  return {{192, 168, 0, last},
          {255, 255, 255, 0},
          {192, 168, 0, 1},
          {0, 0x11, 0x22, 0x33, 0x44, last},
          dhcp,
          bootp};
}

// All three parts matter: a fresh socket shuts out answers to the previous request, the datagram
// goes out on it, and the timer limits the wait.
bool IsRequest(const Effects& e) {
  return e.close_socket && !e.datagram.empty() && e.timer == Timer::kStart;
}

// ---- K40 and QTE --------------------------------------------------------

class MacListSessionTest : public ::testing::TestWithParam<Family> {
 protected:
  MacListSessionTest() : session_(GetParam()) {}
  // The codec follows the test parameter, so each test builds its datagrams in the same format as
  // the session it drives.
  const MacListCodec& codec() const { return GetParam() == Family::kQte ? kQteCodec : kK40Codec; }
  // A failed ASSERT returns from this helper only; the calling test would go on with an empty
  // list.
  void OpenWithReplies(std::initializer_list<MacRecord> records) {
    ASSERT_TRUE(IsRequest(session_.Open(kAdapters)));
    for (const MacRecord& r : records) session_.OnDatagram(BuildReadReply(codec(), r));
  }
  MacListSession session_;
};

TEST_P(MacListSessionTest, OpeningReadsOnTheFirstAdapter) {
  Effects e = session_.Open(kAdapters);
  EXPECT_TRUE(IsRequest(e));
  // The request does not depend on the adapter; the choice shows in BindAddress alone.
  EXPECT_EQ(e.datagram, BuildReadRequest(codec()));
  EXPECT_EQ(session_.BindAddress(), "192.168.0.5");
}

TEST_P(MacListSessionTest, NoAdapterOpensQuietlyAndRefreshFails) {
  EXPECT_TRUE(session_.Open({}).datagram.empty());
  EXPECT_EQ(session_.BindAddress(), "0.0.0.0");
  // Refresh runs into the same missing address as Open did, but this time the user asked for it,
  // so a message is due.
  EXPECT_TRUE(session_.Refresh().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kInvalidNetwork));
  EXPECT_TRUE(session_.combo_enabled());
}

TEST_P(MacListSessionTest, AdapterWithoutAddressFailsOnlyOnRefresh) {
  EXPECT_TRUE(session_.Open({{"dummy0", 0}, {"eth0", 1}}).datagram.empty());
  EXPECT_EQ(session_.status(), "");
  EXPECT_TRUE(session_.Refresh().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kInvalidNetwork));
  // Selecting only moves the index; it takes the next Refresh to send on the new adapter.
  session_.SelectAdapter(1);
  EXPECT_TRUE(IsRequest(session_.Refresh()));
  // The combo stays locked while the request waits for its answer or time-out.
  EXPECT_FALSE(session_.combo_enabled());
}

TEST_P(MacListSessionTest, RepliesAreListedInArrivalOrderDuplicatesToo) {
  // The list is addressed by position, not by MAC, so the repeated device 7 holds both index 0 and
  // index 2.
  OpenWithReplies({Record(7, true), Record(3), Record(7, true)});
  EXPECT_EQ(session_.items(), (std::vector<std::string>{"00:11:22:33:44:07", "00:11:22:33:44:03",
                                                        "00:11:22:33:44:07"}));
  session_.SelectDevice(1);
  EXPECT_EQ(session_.fields(), (AddressFields{"192.168.0.3", "255.255.255.0", "192.168.0.1"}));
  EXPECT_FALSE(session_.dhcp());
  session_.SelectDevice(2);
  EXPECT_TRUE(session_.dhcp());
  session_.SelectDevice(3);  // no such record: nothing changes
  EXPECT_EQ(session_.fields().ip, "192.168.0.7");
}

TEST_P(MacListSessionTest, ForeignDatagramsStopTheTimerButAddNothing) {
  session_.Open(kAdapters);
  Bytes foreign = BuildReadReply(codec(), Record(1));
  // Three ways to fail the reply check: a wrong first byte, one byte too few and nothing at all.
  foreign[0] = 'X';
  Bytes shorter = BuildReadReply(codec(), Record(1));
  shorter.pop_back();
  for (const Bytes& d : {foreign, shorter, Bytes{}}) {
    Effects e = session_.OnDatagram(d);
    EXPECT_EQ(e.timer, Timer::kStop);
    // The socket stays open, so a proper reply that follows can still be listed.
    EXPECT_FALSE(e.close_socket);
    EXPECT_TRUE(session_.combo_enabled());
  }
  EXPECT_TRUE(session_.items().empty());
}

TEST_P(MacListSessionTest, TimeoutClosesTheSocket) {
  session_.Open(kAdapters);
  // Closing the socket ends the scan for good: replies that come later have nowhere to arrive. The
  // PWX session differs here.
  Effects e = session_.OnTimeout();
  EXPECT_TRUE(e.close_socket);
  EXPECT_EQ(e.timer, Timer::kStop);
  EXPECT_EQ(session_.status(), Message(kTimeoutError));
}

TEST_P(MacListSessionTest, ApplyChecksThenWritesAndReadsTheAnswer) {
  OpenWithReplies({Record(10)});
  // A listed device is not selected by itself, so there is no target for the write yet.
  EXPECT_TRUE(session_.ApplyChanges().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kNoNodeSelected));
  EXPECT_TRUE(session_.combo_enabled());

  session_.SelectDevice(0);
  // 300 does not fit in one part of a dotted address, so the check fails before a datagram is
  // built.
  session_.SetFields({"192.168.0.300", "255.255.255.0", ""});
  EXPECT_TRUE(session_.ApplyChanges().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kIpSyntaxError));

  session_.SetFields({"10.0.0.1", "255.255.255.0", ""});  // gateway defaults to the IP
  Effects e = session_.ApplyChanges();
  ASSERT_TRUE(IsRequest(e));
  // The default is written back into the edit box as well as sent.
  EXPECT_EQ(session_.fields().gateway, "10.0.0.1");
  MacWrite write = *ParseWriteRequest(codec(), e.datagram);
  // The MAC comes from the selected record, not from the typed texts; it is how the device
  // recognises a write meant for it even when its IP changes.
  EXPECT_EQ(write.mac, Record(10).mac);
  EXPECT_EQ(write.gateway, 0x0A000001u);
  EXPECT_FALSE(session_.combo_enabled());

  // Writing: only the exact write answer is success.
  session_.OnDatagram(BuildWriteReply(codec()));
  EXPECT_EQ(session_.status(), Message(kConfigurationChanged));
  // A read reply is valid in itself but, while a write is pending, counts as a failed change and
  // is not added to the list.
  session_.OnDatagram(BuildReadReply(codec(), Record(4)));
  EXPECT_EQ(session_.status(), Message(kErrorChanging));
  EXPECT_EQ(session_.items().size(), 1u);  // the list is not refreshed by a change
  // The time-out replaces whatever status the answers left behind.
  session_.OnTimeout();
  EXPECT_EQ(session_.status(), Message(kTimeoutError));
}

TEST_P(MacListSessionTest, FloodOfRepliesIsBounded) {
  session_.Open(kAdapters);
  Bytes reply = BuildReadReply(codec(), Record(1));
  // Since duplicates are listed too, identical replies would grow the list without end if the cap
  // did not hold. The test needs kMaxListedDevices to be no more than 10000.
  for (int i = 0; i < 10000; ++i) session_.OnDatagram(reply);
  EXPECT_EQ(session_.items().size(), kMaxListedDevices);
}

TEST_P(MacListSessionTest, OkNeedsAnIp) {
  session_.Open(kAdapters);
  Effects e;
  EXPECT_FALSE(session_.Ok(&e));
  EXPECT_EQ(e.timer, Timer::kStop);
  EXPECT_EQ(session_.status(), Message(kNoNodeSelected));
  // Ok only asks for a non-empty IP text; the empty netmask and gateway do not matter.
  session_.SetFields({"1.2.3.4", "", ""});
  EXPECT_TRUE(session_.Ok(&e));
}

// Runs every TEST_P above once for each family and puts the family's name into the test name.
INSTANTIATE_TEST_SUITE_P(Families, MacListSessionTest,
                         ::testing::Values(Family::kK40, Family::kQte),
                         [](const auto& info) { return std::string(InfoOf(info.param).name); });

TEST(K40Session, TheExampleWrite) {
  MacListSession session(Family::kK40);
  session.Open(kAdapters);
  // The address in the record plays no part in the result, because SetFields replaces all three
  // texts before the write; only the MAC is carried over.
  MacRecord device = Record(0);
  device.mac = kMac;
  session.OnDatagram(BuildReadReply(kK40Codec, device));
  session.SelectDevice(0);
  session.SetFields({"192.168.0.10", "255.255.255.0", "192.168.0.1"});
  Bytes expected{'K',  '4',  '0',  'W',  0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x0A, 0x00, 0xA8,
                 0xC0, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0xA8, 0xC0, 0x27, 0,    0,    0};
  EXPECT_EQ(session.ApplyChanges().datagram, expected);
}

TEST(QteSession, OptionsExcludeEachOtherAndTravelInTheWrite) {
  MacListSession session(Family::kQte);
  session.Open(kAdapters);
  // A device may report both options at once, and the session shows them as reported; the
  // exclusion applies to clicks.
  session.OnDatagram(BuildReadReply(kQteCodec, Record(9, true, true)));  // flags 00 00 00 18
  session.SelectDevice(0);
  EXPECT_TRUE(session.dhcp());
  EXPECT_TRUE(session.bootp());
  // Offset 22 is the first option byte. With both options set it is 0x3F; with BOOTP alone, at the
  // end of this test, it is 0x2F, so DHCP accounts for the bit 0x10.
  EXPECT_EQ(session.ApplyChanges().datagram[22], 0x3F);

  // Both boxes must be cleared first, or the clicks below would start from the two ticks the
  // device reported.
  session.ClickDhcp(false);
  session.ClickBootp(false);
  session.ClickDhcp(true);
  session.ClickBootp(true);  // DHCP is ticked: BOOTP stays clear
  EXPECT_TRUE(session.dhcp());
  EXPECT_FALSE(session.bootp());
  // Once DHCP is cleared, the click on BOOTP that was refused before takes effect.
  session.ClickDhcp(false);
  session.ClickBootp(true);
  EXPECT_TRUE(session.bootp());
  EXPECT_EQ(session.ApplyChanges().datagram[22], 0x2F);
}

// ---- What the dialogs show ----------------------------------------------

TEST(DialogView, TitleStatusAndSocketErrors) {
  const std::string kBindError = "cannot bind UDP port 502 on eth0: Address already in use";
  struct Case {
    const char* name;
    std::vector<Adapter> adapters;
    bool refresh;
    std::string socket_error;
    DialogView expected;
  };
  // Each row gives the adapters, whether a refresh follows, the socket error passed in and the
  // whole view expected from them.
  const Case cases[] = {
      {"no adapter: the form's title alone", {}, false, "", {"", "", true, {}}},
      {"an adapter: the title with the version",
       kAdapters,
       false,
       "",
       {" - 1.3.3.0", "", true, {}}},
      {"a refresh waits with the adapters locked",
       kAdapters,
       true,
       "",
       {" - 1.3.3.0", "", false, {}}},
      {"a socket error shows while the session is silent",
       kAdapters,
       false,
       kBindError,
       {" - 1.3.3.0", kBindError, true, {}}},
      {"the session's own status wins",
       {},
       true,
       kBindError,
       {"", Message(kInvalidNetwork), true, {}}},
  };
  for (const Case& c : cases) {
    MacListSession session(Family::kK40);
    session.Open(c.adapters);
    // The refresh has to come after Open, which supplies the adapters; with none it fails and sets
    // the status that the last row expects.
    if (c.refresh) session.Refresh();
    // Comparing whole views also catches a change in a part that a row is not about.
    EXPECT_EQ(session.CommonView(c.socket_error), c.expected) << c.name;
  }
}

TEST(DialogView, EachFamilyShowsItsOwnControls) {
  MacListSession qte(Family::kQte);
  qte.Open(kAdapters);
  qte.OnDatagram(BuildReadReply(kQteCodec, Record(9, /*dhcp=*/true, /*bootp=*/false)));
  qte.SelectDevice(0);
  AddressFields nine{"192.168.0.9", "255.255.255.0", "192.168.0.1"};
  // The reply has unlocked the adapters, and selecting index 0 has filled the fields, ticked DHCP
  // and made the write available.
  EXPECT_EQ(qte.View(""), (MacListView{{" - 1.3.3.0", "", true, nine},
                                       {"00:11:22:33:44:09"},
                                       0,
                                       /*dhcp=*/true,
                                       /*bootp=*/false,
                                       /*apply_enabled=*/true}));

  Ctl500Session ctl500;
  ctl500.Open(kAdapters);
  Ctl500Packet answer{static_cast<std::uint8_t>(Ctl500Command::kReadAnswer),
                      kMac,
                      3,
                      0xC0A8000A,
                      0xFFFFFF00,
                      0xC0A80001};
  ctl500.OnDatagram(BuildCtl500Packet(answer));
  // The same answer again marks node 3 as duplicate, even though MAC and address are equal. That
  // sets the status and turns the change button off in the view below.
  ctl500.OnDatagram(BuildCtl500Packet(answer));
  ctl500.SelectItem(0);
  AddressFields ten{"192.168.0.10", "255.255.255.0", "192.168.0.1"};
  EXPECT_EQ(ctl500.View(""), (Ctl500View{{" - 1.3.3.0", Message(kMultipleNode, 3), true, ten},
                                         {"Node 3"},
                                         0,
                                         /*change_enabled=*/false}));

  PwxSession pwx;
  pwx.Open(kAdapters);
  pwx.SetNodeNumber("5");
  pwx.Get();
  // While the answer is pending, adapters and buttons are locked and only the typed node number
  // shows.
  EXPECT_EQ(pwx.View(""), (PwxView{{" - 1.3.3.0", "", false, {}}, "5", "", "", false}));
  // The answer fills the fields, the MAC and the version 7; the node number box keeps the 5 that
  // was typed.
  pwx.OnDatagram(BuildPwxGetAnswer({{10, 1, 2, 3}, {255, 0, 0, 0}, {10, 0, 0, 1}, kMac, 7}));
  EXPECT_EQ(
      pwx.View(""),
      (PwxView{
          {" - 1.3.3.0", Message(kConfigurationRead), true, {"10.1.2.3", "255.0.0.0", "10.0.0.1"}},
          "5",
          "00-11-22-33-44-55",
          "7",
          true}));
}

// ---- CTL500 -------------------------------------------------------------

Bytes Ctl500Answer(Ctl500Command command, std::uint8_t node, std::uint32_t ip = 0xC0A8000A) {
  // Every answer carries the same MAC, so these tests tell devices apart by node number alone. The
  // default address is 192.168.0.10.
  Ctl500Packet p{static_cast<std::uint8_t>(command), kMac, node, ip, 0xFFFFFF00, 0xC0A80001};
  return BuildCtl500Packet(p);
}

class Ctl500SessionTest : public ::testing::Test {
 protected:
  // Each test starts with the opening read pending. A failed ASSERT in SetUp keeps the test body
  // from running.
  void SetUp() override {
    Effects e = session_.Open(kAdapters);
    ASSERT_TRUE(IsRequest(e));
    ASSERT_EQ(e.datagram, BuildCtl500ReadRequest());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Ctl500Item& item : session_.items()) texts.push_back(item.text);
    return texts;
  }
  Ctl500Session session_;
};

TEST_F(Ctl500SessionTest, ReadAnswerShowsTheNode) {
  EXPECT_EQ(session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, 3)).timer, Timer::kStop);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Node 3"});
  session_.SelectItem(0);
  EXPECT_EQ(session_.fields(), (AddressFields{"192.168.0.10", "255.255.255.0", "192.168.0.1"}));
  // A node heard once may be changed; a second answer from it would take that away.
  EXPECT_TRUE(session_.change_enabled());
  EXPECT_EQ(session_.status(), "");
}

TEST_F(Ctl500SessionTest, NodesAreListedInAscendingOrderAnyNumber) {
  // The answers arrive out of order on purpose, and the numbers reach from 0 to 200 to show that
  // neither a small range nor a non-zero number is assumed.
  for (std::uint8_t node : {200, 15, 16, 0}) {
    session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, node));
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Node 0", "Node 15", "Node 16", "Node 200"}));
  // Index 3 is node 200, which answered first: positions follow the sorted list, not the arrival.
  session_.SelectItem(3);
  EXPECT_EQ(session_.fields().ip, "192.168.0.10");
}

TEST_F(Ctl500SessionTest, DuplicateNodeNumber) {
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, 3));
  session_.SelectItem(0);
  // Typed text that no device sent, so that its loss with the next answer can be seen.
  session_.SetFields({"edited", "", ""});
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, 3, 0xC0A8000B));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Node 3"});
  EXPECT_EQ(session_.status(), Message(kMultipleNode, 3));
  EXPECT_EQ(session_.selected_index(), -1);  // every answer clears the view
  EXPECT_EQ(session_.fields().ip, "");
  session_.SelectItem(0);
  EXPECT_FALSE(session_.change_enabled());
  EXPECT_EQ(session_.fields().ip, "192.168.0.11");
}

TEST_F(Ctl500SessionTest, ChangeConfirmedAndRefused) {
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, 3));
  // The second node is there to be refused later, while node 3 gets the confirmation.
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kReadAnswer, 4));
  session_.SelectItem(0);
  session_.SetFields({"192.168.0.20", "255.255.255.0", ""});
  Effects e = session_.ApplyChanges();
  ASSERT_TRUE(IsRequest(e));
  Ctl500Packet change = *ParseCtl500Packet(e.datagram);
  EXPECT_EQ(change.command, 0x03);
  EXPECT_EQ(change.node, 3);
  EXPECT_EQ(change.mac, kMac);
  EXPECT_EQ(change.ip, 0xC0A80014u);
  EXPECT_EQ(change.gateway, 0xC0A80014u);  // the IP as default gateway

  // A confirmation updates the stored address and marks the entry, but unlike a repeated read
  // answer it brings no multiple-node message.
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kChangeConfirmed, 3, 0xC0A80014));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Node 3 CFG OK", "Node 4"}));
  EXPECT_EQ(session_.status(), "");
  session_.SelectItem(0);
  EXPECT_EQ(session_.fields().ip, "192.168.0.20");
  EXPECT_FALSE(session_.change_enabled());  // marked duplicate until the next refresh

  // The refusal carries the address 0, which makes it visible below that the session does not take
  // the address over from it.
  session_.OnDatagram(Ctl500Answer(Ctl500Command::kChangeRefused, 4, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Node 3 CFG OK", "Node 4 ERROR"}));
  // Node 4 had already answered the read, so the refusal counts as a second answer from the same
  // number.
  EXPECT_EQ(session_.status(), Message(kMultipleNode, 4));
  session_.SelectItem(1);
  EXPECT_EQ(session_.fields().ip, "192.168.0.10");  // a refusal keeps what was read

  session_.Refresh();
  // A refresh drops the records along with the list, and with them the duplicate marks.
  EXPECT_TRUE(session_.items().empty());
  EXPECT_FALSE(session_.node(3).has_value());
}

TEST_F(Ctl500SessionTest, MalformedPacketsNeitherStopTheTimerNorList) {
  Bytes answer = Ctl500Answer(Ctl500Command::kReadAnswer, 3);
  // The length must match exactly, so one byte less and one byte more are both rejected.
  Bytes shorter(answer.begin(), answer.end() - 1), longer = answer, foreign = answer;
  longer.push_back(0);
  foreign[0] = 0x74;
  // A read request is no answer either, so the session's own broadcast coming back would add
  // nothing.
  for (const Bytes& d : {shorter, longer, foreign, BuildCtl500ReadRequest()}) {
    Effects e = session_.OnDatagram(d);
    // The wait goes on, unlike in the K40 and QTE sessions, where a foreign datagram stops the
    // timer.
    EXPECT_EQ(e.timer, Timer::kKeep);
  }
  EXPECT_TRUE(session_.items().empty());
  session_.OnTimeout();
  EXPECT_EQ(session_.status(), Message(kTimeoutError));
}

TEST_F(Ctl500SessionTest, ApplyWithoutSelection) {
  // The opening read is still pending here; without a selection the attempt fails and unlocks the
  // adapters.
  EXPECT_TRUE(session_.ApplyChanges().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kNoNodeSelected));
  EXPECT_TRUE(session_.combo_enabled());
}

// ---- PWX ----------------------------------------------------------------

class PwxSessionTest : public ::testing::Test {
 protected:
  // Opening sends nothing in this family, since each request names one node and no number has been
  // typed yet.
  void SetUp() override { EXPECT_TRUE(session_.Open(kAdapters).datagram.empty()); }
  PwxSession session_;
};

TEST_F(PwxSessionTest, NodeNumberMustBe1To99) {
  // The nearest values outside the range, then an empty text and one that is no number.
  for (const char* bad : {"0", "100", "", "x"}) {
    session_.SetNodeNumber(bad);
    EXPECT_TRUE(session_.Get().datagram.empty()) << bad;
    EXPECT_TRUE(session_.Set().datagram.empty()) << bad;
    EXPECT_EQ(session_.status(), Message(kInvalidNodeNumber)) << bad;
  }
  session_.SetNodeNumber("99");
  EXPECT_EQ(session_.Get().datagram, BuildPwxGetRequest(99));
  // The buttons lock only once a request really goes out, not after the refused numbers above.
  EXPECT_FALSE(session_.buttons_enabled());
}

TEST_F(PwxSessionTest, NoAddressNoRequest) {
  session_.SelectAdapter(1);
  // The node number is valid, so the missing adapter address is the only reason left for the
  // failure.
  session_.SetNodeNumber("5");
  EXPECT_TRUE(session_.Get().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kInvalidNetwork));
}

TEST_F(PwxSessionTest, SetSendsTheExampleAndAnEmptyGatewayFails) {
  session_.SetNodeNumber("5");
  session_.SetFields({"10.1.2.3", "255.0.0.0", "10.0.0.1"});
  Effects e = session_.Set();
  ASSERT_TRUE(IsRequest(e));
  EXPECT_EQ(e.datagram, BuildPwxSetRequest({true, 5, 0x0A010203, 0xFF000000, 0x0A000001}));
  EXPECT_EQ(session_.OnDatagram(BuildPwxSetAnswer()).timer, Timer::kStop);
  EXPECT_EQ(session_.status(), Message(kConfigurationChanged));
  EXPECT_TRUE(session_.buttons_enabled());

  session_.SetFields({"10.0.0.1", "255.255.255.0", ""});
  EXPECT_TRUE(session_.Set().datagram.empty());
  EXPECT_EQ(session_.status(), Message(kGatewaySyntaxError));
  EXPECT_EQ(session_.fields().gateway, "0.0.0.0");
  EXPECT_TRUE(session_.combo_enabled());
}

TEST_F(PwxSessionTest, GetAnswerOfWrongLengthIsIgnoredLateAnswerStillShown) {
  session_.SetNodeNumber("5");
  session_.Get();
  Bytes answer = BuildPwxGetAnswer({{10, 1, 2, 3}, {255, 0, 0, 0}, {10, 0, 0, 1}, kMac, 7});
  Bytes shorter(answer.begin(), answer.end() - 1), longer = answer;
  longer.push_back(0);
  for (const Bytes& d : {shorter, longer, BuildPwxSetAnswer()}) {
    // Neither a wrong length nor the answer to a set request ends the wait for a get.
    EXPECT_EQ(session_.OnDatagram(d).timer, Timer::kKeep);
  }
  Effects timeout = session_.OnTimeout();
  EXPECT_FALSE(timeout.close_socket);  // this family keeps listening
  EXPECT_EQ(session_.status(), Message(kDeviceDidNotReply));

  // The open socket lets an answer through after the time-out, and it replaces the message and
  // fills the fields as if it had come in time.
  session_.OnDatagram(answer);
  EXPECT_EQ(session_.status(), Message(kConfigurationRead));
  EXPECT_EQ(session_.fields(), (AddressFields{"10.1.2.3", "255.0.0.0", "10.0.0.1"}));
  EXPECT_EQ(session_.mac(), "00-11-22-33-44-55");
  // The version byte 7 is shown as a decimal number.
  EXPECT_EQ(session_.firmware_version(), "7");
}

TEST_F(PwxSessionTest, OkWithEmptyIpStays) {
  Effects e;
  // The check is the one all families share, so the wording about a selected node appears here
  // too, although there is no list.
  EXPECT_FALSE(session_.Ok(&e));
  EXPECT_EQ(session_.status(), Message(kNoNodeSelected));
}

}  // namespace
}  // namespace nodeaddr
