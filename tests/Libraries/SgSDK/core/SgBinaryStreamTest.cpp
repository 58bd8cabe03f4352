/*
 * Checks SgBinaryStream::ReadLine through StringStream, which serves a fixed string in reads of at
 * most the size asked for. ReadLine's result counts the bytes taken from the stream, dropped
 * carriage returns and the line feed included, while the buffer gets only the text and a
 * terminator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Libraries/SgSDK/core/SgBinaryStream.h"

namespace {

class StringStream : public SgBinaryStream {
public:
    explicit StringStream(std::string data) : m_data(std::move(data)) {}
    bool IsGood() const override { return true; }
    size_t Read(void* p, size_t n) override {
        const size_t k = std::min(n, m_data.size() - m_pos);
        memcpy(p, m_data.data() + m_pos, k);
        m_pos += k;
        return k;
    }
    size_t Write(const void*, size_t) override { return 0; }

private:
    std::string m_data;
    size_t m_pos = 0;
};

}  // namespace

TEST(SgBinaryStream, ReadLineDropsCarriageReturnsAndConsumesTheLineFeed) {
    StringStream s("abc\r\ndef");
    char buf[16];
    // 5 is a, b, c, the carriage return and the line feed; once the data is used up, 0 comes back.
    EXPECT_EQ(s.ReadLine(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(s.ReadLine(buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(s.ReadLine(buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
}

TEST(SgBinaryStream, ReadLineStopsAtTheBufferSize) {
    StringStream s("abcdef\n");
    char buf[4];
    EXPECT_EQ(s.ReadLine(buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "abc");
    char tiny[1] = {'x'};
    EXPECT_EQ(s.ReadLine(tiny, 1), 0u);
    EXPECT_STREQ(tiny, "");
}
