/*
 * Checks the little-endian byte reader over a block in memory and over a source fetched through a
 * caller's window buffer. A read past the end yields zeros and leaves the reader failed for good,
 * with nothing remaining. Array reads check their whole size once, before any element is read. The
 * streamed tests run one mix of reads through both kinds of reader and compare a log of every
 * value, position and failure. Further tests cover a source that delivers fewer bytes than
 * announced, and spans limited by the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskByteReader.h"

TEST(CVeskByteReaderTest, ReadsLittleEndianFieldsInOrder) {
    // The fields in turn: 01; 02 03; 04 05 06 07; FE FF FF FF as -2; and 00 00 80 3F as the float
    // 1.0.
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
    // After skipping 2, only 3 bytes are left for a 4-byte read.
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
        // Three words need 12 of the 10 bytes, so all three come back zero and later spans are
        // refused.
        EXPECT_FALSE(r.ReadU32Array(values, 3));
        EXPECT_EQ(values[0], 0u);
        EXPECT_EQ(values[2], 0u);
        EXPECT_EQ(r.TakeSpan(1), nullptr);
    }
}

namespace {

// The first `delivers` bytes of a text, in pieces as asked.
class StringSource final : public CVeskByteSource {
public:
    StringSource(const std::string& bytes, size_t delivers) : m_bytes(bytes), m_delivers(delivers) {}
    // Hands out at most what is left of the first m_delivers bytes, so a short prefix makes the
    // reader meet the end of the source early.
    size_t Fetch(void* out, size_t count) override {
        const size_t n = std::min(count, m_delivers - m_at);
        memcpy(out, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    // Held by reference, so the text must outlive the source.
    const std::string& m_bytes;
    size_t m_delivers;
    size_t m_at = 0;
};

// One pass of mixed reads, spans and skips, written down as text so that two readers can be
// compared read for read.
std::string Walk(CVeskByteReader& r) {
    std::string log;
    // Each value is logged with the position, remaining count and failure flag that follow it, so
    // two logs match only if every step does.
    auto note = [&](const std::string& what, uint64_t value) {
        log += what + "=" + std::to_string(value) + "@" + std::to_string(r.Position()) + "/" +
               std::to_string(r.Remaining()) + (r.Failed() ? "F " : " ");
    };
    note("u8", r.ReadU8());
    note("u32", r.ReadU32());
    note("u16", r.ReadU16());
    uint32_t values[9] = {};
    note("array", r.ReadU32Array(values, 9) ? values[0] ^ values[8] : 999);
    const uint8_t* span = r.TakeSpan(5);
    note("span", span ? span[0] + span[4] : 999);
    note("skip", r.Skip(23));
    note("check", r.CheckRemaining(12, 4));
    char bytes[13] = {};
    note("read", r.Read(bytes, 13) ? static_cast<uint8_t>(bytes[12]) : 999);
    note("f32", static_cast<uint64_t>(r.ReadF32()));
    note("i32", static_cast<uint32_t>(r.ReadI32()));
    while (!r.Failed()) note("u16", r.ReadU16());
    return log;
}

std::string Bytes(size_t n) {
    std::string s;
    // Byte i holds i * 7 + 3 cut to 8 bits, so neighbouring bytes differ.
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(i * 7 + 3);
    return s;
}

}  // namespace

TEST(CVeskByteReaderTest, AStreamedReaderReadsAsOneOverTheWholeDataWhateverItsWindow) {
    const std::string bytes = Bytes(100);
    // The fixed steps read, take or skip 92 bytes, so these sizes make the walk fail at different
    // steps.
    for (size_t size : {size_t(0), size_t(3), size_t(41), size_t(77), size_t(100)}) {
        CVeskByteReader whole(bytes.data(), size);
        const std::string expected = Walk(whole);
        // Windows of 5 to 40 bytes, most smaller than the 36-byte array read and the 23-byte skip.
        for (size_t window = 5; window <= 40; window += 5) {
            std::vector<char> buffer(window);
            StringSource source(bytes, size);
            CVeskByteReader streamed(source, size, buffer.data(), window);
            EXPECT_EQ(Walk(streamed), expected) << "size " << size << ", window " << window;
        }
    }
}

TEST(CVeskByteReaderTest, AStreamedSourceThatEndsEarlyFailsTheReadThatNeedsTheMissingBytes) {
    const std::string bytes = Bytes(64);
    std::vector<char> buffer(8);
    StringSource source(bytes, 20);
    CVeskByteReader r(source, 64, buffer.data(), buffer.size());
    // Counts are checked against the size the data was announced with.
    EXPECT_TRUE(r.CheckRemaining(64, 1));
    char out[20] = {};
    EXPECT_TRUE(r.Read(out, 18));
    // 18 of the 64 announced bytes are read, leaving 46, while the source has only 2 more to give.
    EXPECT_EQ(r.Remaining(), 46u);
    uint32_t values[2] = {7, 7};
    // Two words need 8 bytes but only 2 more arrive: the read fails, zeroes both words and leaves
    // nothing remaining.
    EXPECT_FALSE(r.ReadU32Array(values, 2));
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[1], 0u);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(r.ReadU8(), 0u);
}

TEST(CVeskByteReaderTest, AStreamedReaderHandsOutSpansUpToItsWindow) {
    const std::string bytes = Bytes(64);
    std::vector<char> buffer(8);
    StringSource source(bytes, bytes.size());
    CVeskByteReader r(source, bytes.size(), buffer.data(), buffer.size());
    EXPECT_EQ(r.ReadU8(), 3u);
    // After one byte, a span of 8 fills the whole window; 9 is more than the window holds, so that
    // span is refused and the reader fails.
    const uint8_t* span = r.TakeSpan(8);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(span), 8), bytes.substr(1, 8));
    EXPECT_EQ(r.TakeSpan(9), nullptr);
    EXPECT_TRUE(r.Failed());
}
