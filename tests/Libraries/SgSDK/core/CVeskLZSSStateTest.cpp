#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "Libraries/SgSDK/core/CVeskLZSSState.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "tests/support/LzssInstructionSets.h"

namespace {

// Supplies the packed bytes from memory; like a file, it answers short only at the end.
class MemoryState : public CVeskLZSSState {
public:
    explicit MemoryState(std::string packed, int window = kDefaultWindowSize)
        : CVeskLZSSState(window), m_packed(std::move(packed)) {}
    int ReadRaw(void* buffer, int count) override {
        ++m_calls;
        const int n = std::min(count, static_cast<int>(m_packed.size() - m_pos));
        memcpy(buffer, m_packed.data() + m_pos, static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return n;
    }

    int m_calls = 0;

private:
    std::string m_packed;
    size_t m_pos = 0;
};

std::string ReadAll(CVeskLZSSState& s, int piece) {
    std::string out;
    std::string buffer(static_cast<size_t>(piece), '\0');
    int n;
    while ((n = s.Read(buffer.data(), piece)) > 0) out.append(buffer, 0, static_cast<size_t>(n));
    return out;
}

void Put(std::string& s, std::initializer_list<int> bytes) {
    for (int b : bytes) s += static_cast<char>(b);
}

// A random stream within the encoder's limits, with codes of every kind: mostly literals, so
// that the stream is several input buffers long.
std::string RandomStream(unsigned seed, size_t outputLength) {
    std::mt19937 rng(seed);
    std::string stream;
    size_t p = 0;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Copies short, now and then of the longest kind.
    auto copyLength = [&](int most) { return pick(0, 9) == 0 ? pick(4, most) : pick(4, std::min(most, 40)); };
    while (p < outputLength) {
        const int kind = pick(0, 15);
        if (kind <= 10 || p < 1100) {
            const int b = pick(0, 255);
            if (b >= 248) Put(stream, {255});
            Put(stream, {b});
            p += 1;
        } else if (kind == 11) {
            Put(stream, {250, pick(0, 255)});
            p += 3;
        } else if (kind == 12) {
            if (pick(0, 9) == 0) {
                const int n = pick(256, 1024);
                Put(stream, {253, pick(0, 255), n & 0xFF, n >> 8});
                p += static_cast<size_t>(n);
            } else {
                const int n = copyLength(255);
                Put(stream, {254, pick(0, 255), n});
                p += static_cast<size_t>(n);
            }
        } else if (kind <= 14) {
            const int d = pick(4, 1023);
            const int n = copyLength(std::min(255, d));
            if (d <= 255) {
                Put(stream, {251, d, n});
            } else {
                Put(stream, {252, d & 0xFF, d >> 8, n});
            }
            p += static_cast<size_t>(n);
        } else {
            const int d = pick(1, 1000);
            const int n = copyLength(std::min(255, 1023 - d));
            if (d <= 255) {
                Put(stream, {249, d, n});
            } else {
                Put(stream, {248, d & 0xFF, d >> 8, n});
            }
            p += static_cast<size_t>(n);
        }
    }
    return stream;
}

std::string DecodeWhole(const std::string& stream, size_t room) {
    std::string out(room, '\0');
    const int n = CVeskLzssCodec().Decode(out.data(), static_cast<int>(room), stream.data(), static_cast<int>(stream.size()));
    EXPECT_GE(n, 0);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

class CVeskLZSSStateTest : public ::testing::Test {
protected:
    void TearDown() override { SgSystemState::ResetForTests(); }
};

}  // namespace

TEST_F(CVeskLZSSStateTest, DeliversWhatTheWholeDecoderGivesInAnyPieces) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string stream = RandomStream(seed, 400000);
        // The whole decoder's answer with the baseline instructions, against both kinds here.
        CVeskLzssCodec::UseInstructionSet(CVeskLzssCodec::InstructionSetCount() - 1);
        const std::string expected = DecodeWhole(stream, 402000);
        ForEachLzssInstructionSet([&] {
            ASSERT_GT(stream.size(), 3u * 17408u);
            // Pieces of many sizes, small and large against the buffers; the stream is several input
            // buffers long.
            for (int piece : {1, 1000, 17000, 50000}) {
                if (piece == 1 && seed > 1) continue;  // slow under the sanitizers
                MemoryState s(stream);
                EXPECT_TRUE(ReadAll(s, piece) == expected) << "seed " << seed << " piece " << piece;
                EXPECT_FALSE(s.IsDamaged());
                EXPECT_GT(s.m_calls, 2);
            }
        });
    }
}

TEST_F(CVeskLZSSStateTest, RefusesCodesBeyondTheWindowOrTheBytesDecoded) {
    const std::string prefix(1100, 'q');  // more than a window decoded before the bad code
    const struct {
        const char* what;
        std::string head;
        std::string code;
        bool last = false;  // the code ends the stream
    } cases[] = {
        {"forward copy before the first byte", "abc", std::string("\xFB\x04\x04", 3)},
        {"forward copy of distance 0", "abcd", std::string("\xFB\x00\x04", 3)},
        {"forward copy a window back", prefix, std::string("\xFC\x00\x04\x04", 4)},
        {"mirrored copy reaching before the first byte", "abcd", std::string("\xF9\x02\x04", 3)},
        {"mirrored copy reaching a window back", prefix, std::string("\xF8\xF0\x03\x20", 4)},
        {"run longer than the window", "ab", std::string("\xFD" "c\x01\x04", 4)},
        {"literal escape cut off", "ab", std::string("\xFF", 1), true},
        {"run cut off", "ab", std::string("\xFE" "c", 2), true},
        {"copy cut off", "abcdef", std::string("\xFC\x01", 2), true},
    };
    for (const auto& c : cases) {
        // What follows the bad code is never delivered.
        const std::string stream = c.head + c.code + (c.last ? "" : "tail");
        MemoryState s(stream);
        EXPECT_EQ(ReadAll(s, 7), c.head) << c.what;
        EXPECT_TRUE(s.IsDamaged()) << c.what;
        char b;
        EXPECT_EQ(s.Read(&b, 1), 0) << c.what;
    }
}

TEST_F(CVeskLZSSStateTest, LargeReadsStopAtDamageAndKeepTheRestOfTheBuffer) {
    // Sound codes for several buffers, then a damaged code (a copy from a window back) or a code cut
    // off by the end of the stream, read in pieces larger and smaller than the buffers.
    const std::string sound = RandomStream(9, 120000);
    const std::string expected = DecodeWhole(sound, 122000);
    constexpr char kMarker = '\x5A';
    for (const std::string& bad : {std::string("\xFC\x00\x04\x04tail", 8), std::string("\xFD" "c", 2)}) {
        ForEachLzssInstructionSet([&] {
            for (int piece : {100, 70000, 300000}) {
                MemoryState s(sound + bad);
                std::string got;
                std::string buffer(static_cast<size_t>(piece), kMarker);
                int n;
                while ((n = s.Read(buffer.data(), piece)) > 0) {
                    got.append(buffer, 0, static_cast<size_t>(n));
                    // Nothing past the bytes delivered is written.
                    ASSERT_EQ(buffer.find_first_not_of(kMarker, static_cast<size_t>(n)), std::string::npos) << piece;
                    std::fill(buffer.begin(), buffer.end(), kMarker);
                }
                EXPECT_TRUE(got == expected) << piece;
                EXPECT_TRUE(s.IsDamaged()) << piece;
            }
        });
    }
}

TEST_F(CVeskLZSSStateTest, LongLiteralRunsCrossTheBuffers) {
    // Literal runs longer than the buffers, between stretches of codes of every kind.
    std::string literals(40000, '\0');
    for (size_t i = 0; i < literals.size(); ++i) literals[i] = static_cast<char>(i * 7 % 241);
    const std::string stream = RandomStream(5, 30000) + literals + RandomStream(6, 30000) + literals;
    CVeskLzssCodec::UseInstructionSet(CVeskLzssCodec::InstructionSetCount() - 1);
    const std::string expected = DecodeWhole(stream, 200000);
    ForEachLzssInstructionSet([&] {
        for (int piece : {1000, 65536}) {
            MemoryState s(stream);
            EXPECT_TRUE(ReadAll(s, piece) == expected) << piece;
            EXPECT_FALSE(s.IsDamaged());
        }
    });
}

TEST_F(CVeskLZSSStateTest, CopiesAtTheLimitsOfTheWindowAreSound) {
    std::string head;
    for (int i = 0; i < 1100; ++i) head += static_cast<char>(i % 247);
    std::string stream = head;
    Put(stream, {252, 1023 & 0xFF, 1023 >> 8, 255});  // the farthest forward copy
    Put(stream, {248, 1000 & 0xFF, 1000 >> 8, 22});   // distance plus length 1,022
    Put(stream, {251, 0, 0});                         // empty copies write nothing
    Put(stream, {254, 'r', 0});
    const std::string expected = DecodeWhole(stream, 2000);
    MemoryState s(stream);
    EXPECT_EQ(ReadAll(s, 5), expected);
    EXPECT_FALSE(s.IsDamaged());
}

TEST_F(CVeskLZSSStateTest, BuffersComeFromSharedCachesAndGoBack) {
    SgSystemState& state = SgSystemState::Get();
    {
        MemoryState a("abc");
        MemoryState b("def");
        ASSERT_TRUE(a.HasBuffers());
        EXPECT_EQ(state.m_spLzssInputBuffers->GetBufferSize(), 1024u + 16384u + 1u);
        EXPECT_EQ(state.m_spLzssOutputBuffers->GetBufferSize(), 2u * 1024u + 16384u + 1u);
        EXPECT_EQ(ReadAll(a, 10), "abc");
        EXPECT_EQ(ReadAll(b, 10), "def");
    }
    SgPointer<SgMemCache> input = state.m_spLzssInputBuffers;
    EXPECT_EQ(input->GetCount(), 2);
    EXPECT_EQ(state.m_spLzssOutputBuffers->GetCount(), 2);
    {
        MemoryState c("ghi");
        EXPECT_EQ(input->GetCount(), 1);
        // Another window size gets caches of its own; the old ones live on with their holders.
        MemoryState small("jkl", 64);
        EXPECT_EQ(state.m_spLzssInputBuffers->GetBufferSize(), 64u + 16384u + 1u);
        EXPECT_EQ(ReadAll(small, 2), "jkl");
        EXPECT_EQ(ReadAll(c, 2), "ghi");
    }
    EXPECT_EQ(input->GetCount(), 2);
    EXPECT_EQ(input->GetRefCount(), 1u);  // only this test still holds it
    EXPECT_EQ(state.m_spLzssInputBuffers->GetCount(), 1);
}
