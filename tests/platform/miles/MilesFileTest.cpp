// The layer's file functions over the registered callbacks, on an in-memory file table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/miles/Miles.h"
#include "tests/platform/miles/MilesTestFiles.h"

namespace {

// The byte pattern is i * 7 + 3 wrapped to 8 bits, so a shifted or partial read differs from
// Bytes(1000). For example, byte 0 is 3 and byte 37 is 262 mod 256 = 6.
std::vector<uint8_t> Bytes(size_t uiCount) {
    std::vector<uint8_t> kBytes(uiCount);
    for (size_t i = 0; i < uiCount; ++i) kBytes[i] = uint8_t(i * 7 + 3);
    return kBytes;
}

// Each case builds its own file table. The missing-file case has size 0, so no file is put and the
// size query returns 0.
TEST(MilesFiles, SizesAndReadsAsATable) {
    struct Case {
        const char* szName;
        std::function<void(MilesTestFiles&)> fnPrepare;  // after the size was taken
        uint32_t uiSize;
        bool bReads;
    };
    const std::vector<Case> kCases = {
        {"a 1000-byte file", [](MilesTestFiles&) {}, 1000, true},
        {"a missing file", [](MilesTestFiles&) {}, 0, false},
        {"a file that shrank after its size was taken", [](MilesTestFiles& rk) { rk.Shrink("a.wav", 600); }, 1000,
         false},
        {"a file that grew after its size was taken", [](MilesTestFiles& rk) { rk.Put("a.wav", Bytes(1200)); }, 1000,
         false},
        {"a file whose reads fail part of the way", [](MilesTestFiles& rk) { rk.FailReadsFrom("a.wav", 512); }, 1000,
         false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        MilesTestFiles kFiles;
        if (kCase.uiSize) kFiles.Put("a.wav", Bytes(1000));
        const uint32_t uiSize = AIL_file_size("a.wav");
        EXPECT_EQ(uiSize, kCase.uiSize);
        // Changes land between the size query and the read. The read must notice a file that
        // shrank, grew or failed part way and return null, rather than a partial buffer or bytes
        // beyond the caller's size.
        kCase.fnPrepare(kFiles);
        // The caller's buffer is as large as the size it took, or one byte for a missing file.
        std::vector<uint8_t> kBuffer(std::max<uint32_t>(uiSize, 1), 0xEE);
        void* pRead = AIL_file_read("a.wav", kBuffer.data(), uiSize);
        if (kCase.bReads) {
            EXPECT_EQ(pRead, kBuffer.data());
            EXPECT_EQ(kBuffer, Bytes(1000));
        } else {
            EXPECT_EQ(pRead, nullptr);
        }
        // Every path, including each failure, must close the file it opened.
        EXPECT_EQ(kFiles.OpenCount(), 0u) << "a file was left open";
    }
}

// No callbacks are registered here. Size is 0, a read returns null and leaves the buffer
// untouched, and a stream cannot open.
TEST(MilesFiles, WithoutCallbacksEveryFileFunctionFailsCleanly) {
    const std::vector<uint8_t> kBuffer(16);
    std::vector<uint8_t> kCopy = kBuffer;
    EXPECT_EQ(AIL_file_size("a.wav"), 0u);
    EXPECT_EQ(AIL_file_read("a.wav", kCopy.data(), uint32_t(kCopy.size())), nullptr);
    EXPECT_EQ(kCopy, kBuffer);
    ASSERT_NE(AIL_startup(), 0);
    MilesDriver* pkDriver = AIL_open_digital_driver(22050, 16, 2, 0);
    ASSERT_NE(pkDriver, nullptr);
    EXPECT_EQ(AIL_open_stream(pkDriver, "a.wav", 0), nullptr);

    // A partial set counts as none: the layer would otherwise call through a null function.
    const auto Open = [](const char*, uintptr_t* puiHandle) -> uint32_t {
        *puiHandle = 1;
        return 1;
    };
    // Only open is given, so the same three calls must still fail.
    AIL_set_file_callbacks(Open, nullptr, nullptr, nullptr);
    EXPECT_EQ(AIL_file_size("a.wav"), 0u);
    EXPECT_EQ(AIL_file_read("a.wav", kCopy.data(), uint32_t(kCopy.size())), nullptr);
    EXPECT_EQ(AIL_open_stream(pkDriver, "a.wav", 0), nullptr);
    AIL_shutdown();
}

}  // namespace
