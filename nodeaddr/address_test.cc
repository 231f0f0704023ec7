#include "nodeaddr/address.h"

#include <gtest/gtest.h>

#include "nodeaddr/family.h"
#include "nodeaddr/messages.h"

namespace nodeaddr {
namespace {

// `dotted` is compared only when `ok` is true, so failing rows leave it empty.
struct ParseCase {
  const char* text;
  bool ok;
  Ip4 dotted;
};

TEST(ParseAddress, AcceptsFourNumbersUpTo255) {
  // The row with 0000000255 needs its leading zeros stripped before the length limit applies, and
  // the long run of nines must be refused without overflowing an int.
  const ParseCase cases[] = {
      {"192.168.0.10", true, {192, 168, 0, 10}},
      {"0.0.0.0", true, {0, 0, 0, 0}},
      {"255.255.255.255", true, {255, 255, 255, 255}},
      {"1..2.3.4", true, {1, 2, 3, 4}},  // empty fields are skipped
      {".1.2.3.4.", true, {1, 2, 3, 4}},
      {"010.001.0000000255.7", true, {10, 1, 255, 7}},
      {"192.168.1.300", false, {}},
      {"192.168.1", false, {}},
      {"192.168.1.1.1", false, {}},
      {"192.168.1.x", false, {}},
      {"192.168.1.1a", false, {}},
      {"192.168.1.-1", false, {}},  // a sign is no digit
      {"192.168.1. 1", false, {}},
      {"192.168.1.99999999999999999999", false, {}},
      {"", false, {}},
      {"...", false, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Ip4> dotted = ParseAddress(c.text, ByteOrder::kDotted);
    // ASSERT, not EXPECT: the lines below dereference the optional. A mismatch ends the whole
    // test, so later rows do not run.
    ASSERT_EQ(dotted.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(*dotted, c.dotted);
    Ip4 reversed{c.dotted[3], c.dotted[2], c.dotted[1], c.dotted[0]};
    EXPECT_EQ(*ParseAddress(c.text, ByteOrder::kReversed), reversed);
  }
}

TEST(IsValidNetmask, OnesFromTheTopOnly) {
  // Both extremes, no ones and all ones, count as netmasks. The last row has only three numbers
  // and fails in the parse, before any bit is looked at.
  const std::pair<const char*, bool> cases[] = {
      {"255.255.255.0", true},   {"255.0.255.0", false},   {"0.0.0.0", true},
      {"255.255.255.255", true}, {"255.255.0.255", false}, {"255.255.255.254", true},
      {"128.0.0.0", true},       {"0.0.0.1", false},       {"255.255.255", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidNetmask(text), valid) << text;
}

TEST(IsValidGateway, InsideTheHostRange) {
  struct Case {
    const char *ip, *mask, *gateway;
    bool valid;
  };
  const Case cases[] = {
      {"192.168.0.10", "255.255.255.0", "192.168.0.1", true},
      {"192.168.0.10", "255.255.255.0", "192.168.0.254", true},
      {"192.168.0.10", "255.255.255.0", "192.168.0.0", false},    // network address
      {"192.168.0.10", "255.255.255.0", "192.168.0.255", false},  // broadcast address
      {"192.168.0.10", "255.255.255.0", "192.168.1.1", false},
      {"10.0.0.1", "255.255.255.0", "10.0.0.1", true},  // the IP as its own gateway
      {"10.0.0.1", "255.255.255.0", "0.0.0.0", false},
      {"10.0.0.1", "255.255.255.255", "10.0.0.1", false},  // no host range
      {"10.0.0.1", "0.0.0.0", "200.1.1.1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidGateway(c.ip, c.mask, c.gateway), c.valid) << c.ip << " " << c.gateway;
  }
}

TEST(CheckAddresses, ChecksInOrderAndFillsTheGatewayDefault) {
  struct Case {
    const char *ip, *mask, *gateway, *gateway_default;
    int message;
    const char* gateway_after;
  };
  // Rows with several bad inputs pin the order of the checks. The second row shows that a
  // filled-in default stays in `gateway` even when it is then refused.
  const Case cases[] = {
      {"10.0.0.1", "255.255.255.0", "", "10.0.0.1", 0, "10.0.0.1"},
      {"10.0.0.1", "255.255.255.0", "", "0.0.0.0", kGatewaySyntaxError, "0.0.0.0"},
      {"10.0.0.300", "255.255.0.255", "x", "", kIpSyntaxError, "x"},  // IP first
      {"10.0.0.1", "255.255.0.255", "x", "", kNetmaskSyntaxError, "x"},
      {"10.0.0.1", "255.255.0", "10.0.0.2", "", kNetmaskSyntaxError, "10.0.0.2"},
      {"10.0.0.1", "255.255.255.0", "10.0.0.x", "", kGatewaySyntaxError, "10.0.0.x"},
      {"10.0.0.1", "255.255.255.0", "10.0.0.255", "", kGatewaySyntaxError, "10.0.0.255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " '" + c.gateway + "'");
    // A fresh copy for each row, because CheckAddresses may write to it.
    std::string gateway = c.gateway;
    CheckedAddresses result = CheckAddresses(c.ip, c.mask, gateway, c.gateway_default);
    EXPECT_EQ(result.message_id, c.message);
    EXPECT_EQ(gateway, c.gateway_after);
  }
  std::string gateway = "192.168.0.1";
  CheckedAddresses ok = CheckAddresses("192.168.0.10", "255.255.255.0", gateway, "");
  // 192 is C0, 168 is A8 and 10 is 0A, with the first number in the top byte.
  EXPECT_EQ(ok.ip, 0xC0A8000Au);
  EXPECT_EQ(ok.netmask, 0xFFFFFF00u);
  EXPECT_EQ(ok.gateway, 0xC0A80001u);
}

TEST(Mac, ParsesEitherCaseAndFormatsUpperCase) {
  Mac mac{0x00, 0x11, 0x22, 0xaa, 0xBb, 0xff};
  EXPECT_EQ(ParseMac("00:11:22:aa:BB:ff"), mac);
  EXPECT_EQ(ParseMac("00-11-22-AA-bb-FF"), mac);
  EXPECT_EQ(FormatMac(mac, ':'), "00:11:22:AA:BB:FF");
  EXPECT_EQ(FormatMac(mac, '-'), "00-11-22-AA-BB-FF");
  // Only the text ending in "5g" has the required 17 characters and gets as far as the digit
  // check; the others fail on length.
  for (const char* bad : {"00:11:22:33:44", "00:11:22:33:44:5g", "0011:22:33:44:55:66", ""}) {
    EXPECT_FALSE(ParseMac(bad)) << bad;
  }
}

TEST(Messages, TextsAndTitle) {
  EXPECT_EQ(Message(kMultipleNode, 3), "ERROR: multiple node 3 found !!!");
  EXPECT_EQ(Message(kNodeCfgOk, 12), "Node 12 CFG OK");
  EXPECT_EQ(Message(kTimeoutError),
            "ERROR: timeout Error. Target(s) not found. Check Network interface selection.");
  EXPECT_EQ(VersionSuffix(), " - 1.3.3.0");
  // An id that has no text gives an empty string.
  EXPECT_EQ(Message(1), "");
}

// Command line names are read without regard to ASCII case, and only whole.
TEST(FamilyByName, IgnoresCaseOfWholeNames) {
  EXPECT_EQ(FamilyByName("CTL500"), Family::kCtl500);
  EXPECT_EQ(FamilyByName("Qte"), Family::kQte);
  EXPECT_EQ(FamilyByName("k4"), std::nullopt);
  EXPECT_EQ(FamilyByName("k40x"), std::nullopt);
  EXPECT_EQ(FamilyByName("\xcbk40"), std::nullopt);
}

}  // namespace
}  // namespace nodeaddr
