/*
 * Checks that multi-byte numbers are read and written high byte first, and that a failed read is
 * final: it fixes the error code and offset, and later reads return empty values.
 */
#include "app/platform/byte_reader.h"

#include <gtest/gtest.h>

#include "app/platform/byte_writer.h"

namespace orlivo {
namespace {

TEST(ByteReader, ReadsBigEndianNumbersOfEveryWidth) {
  Bytes bytes = {0xFE, 0x12, 0x34, 0xFE, 0xBB, 0x01, 0x02, 0x03, 0x04};
  ByteReader r(bytes);
  EXPECT_EQ(r.s8(), -2);
  EXPECT_EQ(r.u16(), 0x1234);
  // 0xFEBB is 65211 unsigned, and 65211 - 65536 gives -325.
  EXPECT_EQ(r.s16(), -325);
  EXPECT_EQ(r.u32(), 0x01020304u);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, FirstShortReadStopsEverythingAndKeepsItsOffset) {
  Bytes bytes = {0x01, 0x02, 0x03};
  ByteReader r(bytes);
  r.u16("first word");
  EXPECT_EQ(r.u16("second word"), 0);
  EXPECT_EQ(r.u8("a byte that is there"), 0) << "reads after an error must fail too";
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error()->code, ErrorCode::kTruncated);
  // The offset is where the short read began, not the end of the input at 3.
  EXPECT_EQ(r.error()->offset, 2u);
  EXPECT_EQ(r.error()->values, std::vector<std::string>{"second word"});
}

TEST(ByteReader, NameFieldsAreStrictUtf8WithoutNul) {
  Bytes good = ByteWriter().nameField("SUB", 10).take();
  ByteReader r(good);
  EXPECT_EQ(r.utf8Name(10), "SUB");

  // 0xC3 opens a two-byte character that 0x28 cannot continue; the error names the field's start,
  // not the bad byte.
  Bytes bad = {0x41, 0xC3, 0x28, 0, 0, 0, 0, 0, 0, 0};
  ByteReader r2(bad);
  EXPECT_EQ(r2.utf8Name(10), "");
  ASSERT_FALSE(r2.ok());
  EXPECT_EQ(r2.error()->code, ErrorCode::kMalformedText);
  EXPECT_EQ(r2.error()->offset, 0u);
}

TEST(ByteWriter, NumbersKeepTheirLowBits) {
  // 70000 is 0x11170, so 0x1170 remains.
  EXPECT_EQ(ByteWriter().u8(-1).u8(256 + 7).u16(-325).u16(70000).take(),
            (Bytes{0xFF, 0x07, 0xFE, 0xBB, 0x11, 0x70}));
}

}  // namespace
}  // namespace orlivo
