#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskByteReader.h"

TEST(CVeskByteReaderTest, ReadsLittleEndianFieldsInOrder) {
    const std::string bytes("\x01\x02\x03\x04\x05\x06\x07\xFE\xFF\xFF\xFF\x00\x00\x80\x3F", 15);
    CVeskByteReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.ReadU8(), 1u);
    EXPECT_EQ(r.ReadU16(), 0x0302u);
    EXPECT_EQ(r.ReadU32(), 0x07060504u);
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_EQ(r.ReadF32(), 1.0f);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Failed());
}

TEST(CVeskByteReaderTest, AReadPastTheEndGivesZerosAndFailsForGood) {
    const std::string bytes("\x01\x02\x03\x04\x05", 5);
    CVeskByteReader r(bytes.data(), bytes.size());
    EXPECT_TRUE(r.Skip(2));
    EXPECT_EQ(r.ReadU32(), 0u);
    EXPECT_TRUE(r.Failed());
    // The three bytes still there are not handed out after the failure.
    EXPECT_EQ(r.ReadU8(), 0u);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Skip(1));
}

TEST(CVeskByteReaderTest, ArraysAreCheckedOnceAgainstWhatRemains) {
    const std::string bytes("\x01\x00\x02\x00\x03\x00\x00\x00\x80\x3F", 10);
    {
        CVeskByteReader r(bytes.data(), bytes.size());
        uint16_t values[3] = {};
        ASSERT_TRUE(r.ReadU16Array(values, 3));
        EXPECT_EQ(values[0], 1u);
        EXPECT_EQ(values[2], 3u);
        float f = 0;
        ASSERT_TRUE(r.ReadF32Array(&f, 1));
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(r.Remaining(), 0u);
    }
    {
        CVeskByteReader r(bytes.data(), bytes.size());
        // A count near the top of the range does not wrap the size check.
        EXPECT_FALSE(r.CheckRemaining(UINT64_MAX / 2, 4));
        EXPECT_TRUE(r.Failed());
    }
    {
        CVeskByteReader r(bytes.data(), bytes.size());
        uint32_t values[3] = {7, 7, 7};
        EXPECT_FALSE(r.ReadU32Array(values, 3));
        EXPECT_EQ(values[0], 0u);
        EXPECT_EQ(values[2], 0u);
        EXPECT_EQ(r.TakeSpan(1), nullptr);
    }
}
