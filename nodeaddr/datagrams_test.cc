// Byte-exact datagrams of the four families.
#include <gtest/gtest.h>

#include "nodeaddr/ctl500_datagrams.h"
#include "nodeaddr/mac_list_datagrams.h"
#include "nodeaddr/pwx_datagrams.h"

namespace nodeaddr {
namespace {

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// Leaves out the terminating null, which is not part of a tag on the wire.
Bytes Text(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

const Mac kMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Pins the write layout byte by byte: the addresses are given as numbers and must appear lowest
// byte first, while the MAC keeps its order.
TEST(MacListDatagrams, K40WriteRequest) {
  MacWrite write{kMac, 0xC0A8000A, 0xFFFFFF00, 0xC0A80001, false, false};
  EXPECT_EQ(BuildWriteRequest(kK40Codec, write), Concat({Text("K40W"),
                                                         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
                                                         {0x0A, 0x00, 0xA8, 0xC0},
                                                         {0x00, 0xFF, 0xFF, 0xFF},
                                                         {0x01, 0x00, 0xA8, 0xC0},
                                                         {0x27, 0, 0, 0}}));
  write.dhcp = true;
  write.bootp = true;  // K40 devices have no BOOTP option
  // 0x27 with the DHCP bit 0x10 gives 0x37. Had the BOOTP bit 0x08 leaked in, the byte would be
  // 0x3F.
  EXPECT_EQ(BuildWriteRequest(kK40Codec, write)[22], 0x37);
  // The parser must turn the reversed bytes back into the same number.
  EXPECT_EQ(ParseWriteRequest(kK40Codec, BuildWriteRequest(kK40Codec, write))->ip, 0xC0A8000Au);
}

TEST(MacListDatagrams, QteWriteFlags) {
  struct Case {
    bool dhcp, bootp;
    std::uint8_t flags;
  };
  // The four cases cover both option bits over the base 0x27: adding 0x10 gives 0x37, adding 0x08
  // gives 0x2F, and both give 0x3F.
  for (Case c : {Case{false, false, 0x27}, Case{true, false, 0x37}, Case{false, true, 0x2F},
                 Case{true, true, 0x3F}}) {
    Bytes out = BuildWriteRequest(kQteCodec, {kMac, 1, 2, 3, c.dhcp, c.bootp});
    ASSERT_EQ(out.size(), 26u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Text("QteW"));
    // The flags sit in the first of their four bytes here, at offset 22, whereas a read reply has
    // them in the last, at offset 25.
    EXPECT_EQ(Bytes(out.begin() + 22, out.end()), (Bytes{c.flags, 0, 0, 0}));
  }
}

// Replies carry addresses in dotted order, unlike write requests, so the bytes can be compared
// with the Ip4 values directly.
TEST(MacListDatagrams, ReadReplies) {
  Bytes reply = Concat({Text("K40R"),
                        {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
                        {192, 168, 0, 10},
                        {255, 255, 255, 0},
                        {192, 168, 0, 1},
                        {0, 0, 0, 0x10}});
  std::optional<MacRecord> record = ParseReadReply(kK40Codec, reply);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->mac, kMac);
  EXPECT_EQ(record->ip, (Ip4{192, 168, 0, 10}));
  EXPECT_EQ(record->netmask, (Ip4{255, 255, 255, 0}));
  EXPECT_EQ(record->gateway, (Ip4{192, 168, 0, 1}));
  EXPECT_TRUE(record->dhcp);
  // Building from the parsed record must restore the input, which holds because the other flag
  // bytes are zero.
  EXPECT_EQ(BuildReadReply(kK40Codec, *record), reply);

  // The flag sits in the last byte: 10 00 00 00 is DHCP off.
  Bytes high_byte = reply;
  high_byte[22] = 0x10;
  high_byte[25] = 0;
  EXPECT_FALSE(ParseReadReply(kK40Codec, high_byte)->dhcp);

  Bytes qte = reply;
  std::copy_n("QteR", 4, qte.begin());
  // 0x18 is 0x10 and 0x08 together, so both options must be reported.
  qte[25] = 0x18;
  EXPECT_TRUE(ParseReadReply(kQteCodec, qte)->dhcp);
  EXPECT_TRUE(ParseReadReply(kQteCodec, qte)->bootp);
  EXPECT_FALSE(ParseReadReply(kK40Codec, qte));  // another family's tag

  // One byte too few or too many is rejected even though the tag matches.
  Bytes shorter(reply.begin(), reply.end() - 1), longer = reply;
  longer.push_back(0);
  EXPECT_FALSE(ParseReadReply(kK40Codec, shorter));
  EXPECT_FALSE(ParseReadReply(kK40Codec, longer));
  EXPECT_EQ(BuildReadRequest(kK40Codec), Text("K40R"));
  EXPECT_EQ(BuildReadRequest(kQteCodec), Text("QteR"));
  EXPECT_TRUE(IsWriteReply(kQteCodec, Text("QteW")));
  EXPECT_FALSE(IsWriteReply(kQteCodec, Text("QteWx")));
}

TEST(Ctl500Datagrams, ReadRequestAndAnswer) {
  const Bytes header{0x73, 0xDB, 0x67, 0x88, 0x55, 0xAA};
  EXPECT_EQ(BuildCtl500ReadRequest(), Concat({header, {0x01, 0x00}}));

  Bytes answer = Concat({header,
                         {0x02, 0x00},
                         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
                         {3, 0},
                         {0x0A, 0x00, 0xA8, 0xC0},
                         {0x00, 0xFF, 0xFF, 0xFF},
                         {0x01, 0x00, 0xA8, 0xC0}});
  std::optional<Ctl500Packet> packet = ParseCtl500Packet(answer);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->command, 0x02);
  EXPECT_EQ(packet->node, 3);
  EXPECT_EQ(packet->mac, kMac);
  EXPECT_EQ(packet->ip, 0xC0A8000Au);  // 192.168.0.10
  EXPECT_EQ(packet->netmask, 0xFFFFFF00u);
  EXPECT_EQ(packet->gateway, 0xC0A80001u);

  // Only the command differs between this answer and a change request, so rebuilding the packet
  // checks the other offsets too.
  packet->command = 0x03;
  Bytes change = answer;
  change[6] = 0x03;
  EXPECT_EQ(BuildCtl500Packet(*packet), change);

  // Changes the last signature byte while the size stays right, so only the signature test can
  // reject it.
  Bytes foreign = answer;
  foreign[5] = 0xAB;
  EXPECT_FALSE(ParseCtl500Packet(foreign));
  EXPECT_FALSE(ParseCtl500Packet(Bytes(answer.begin(), answer.end() - 1)));
  Bytes longer = answer;
  longer.push_back(0);
  EXPECT_FALSE(ParseCtl500Packet(longer));
}

TEST(PwxDatagrams, Requests) {
  EXPECT_EQ(BuildPwxGetRequest(7), Concat({Text("PWQETHGET "), {0x0A, 0x07}}));
  // PWX requests send addresses highest byte first, so 0x0A010203 appears as 0A 01 02 03, the
  // opposite of the CTL500 order.
  PwxRequest set{true, 5, 0x0A010203, 0xFF000000, 0x0A000001};
  Bytes bytes = BuildPwxSetRequest(set);
  EXPECT_EQ(bytes, Concat({Text("PWQETHSET "),
                           {0x0A, 0x05},
                           {0x0A, 0x01, 0x02, 0x03},
                           {0xFF, 0x00, 0x00, 0x00},
                           {0x0A, 0x00, 0x00, 0x01}}));
  std::optional<PwxRequest> parsed = ParsePwxRequest(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->set);
  EXPECT_EQ(parsed->gateway, 0x0A000001u);
  EXPECT_FALSE(ParsePwxRequest(BuildPwxGetRequest(7))->set);
}

TEST(PwxDatagrams, Answers) {
  PwxConfig config{{10, 1, 2, 3}, {255, 0, 0, 0}, {10, 0, 0, 1}, kMac, 42};
  Bytes answer = BuildPwxGetAnswer(config);
  EXPECT_EQ(answer, Concat({Text("PWQETHGET "),
                            {10, 1, 2, 3, 255, 0, 0, 0, 10, 0, 0, 1},
                            {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 42}}));
  std::optional<PwxConfig> parsed = ParsePwxGetAnswer(answer);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->mac, kMac);
  EXPECT_EQ(parsed->firmware, 42);
  // The full answer is 29 bytes: a 10-byte tag, three addresses of 4, a MAC of 6 and the firmware
  // byte. The parser must refuse 28 and 30.
  EXPECT_FALSE(ParsePwxGetAnswer(Bytes(answer.begin(), answer.end() - 1)));
  answer.push_back(0);
  EXPECT_FALSE(ParsePwxGetAnswer(answer));
  EXPECT_TRUE(IsPwxSetAnswer(Text("PWQETHSET ")));
  // The trailing space belongs to the tag.
  EXPECT_FALSE(IsPwxSetAnswer(Text("PWQETHSET")));
  EXPECT_FALSE(IsPwxSetAnswer(Text("PWQETHGET ")));
}

}  // namespace
}  // namespace nodeaddr
