/*
 * Tests the logging functions. The first message of a run empties Error.log and Debug.log,
 * Debug.log is closed after each hundredth message, a log that cannot be opened loses its
 * messages, and debugger output goes through a replaceable sink. The tests also check that
 * VeskLowLevelAbort writes its text to three logs and ends the process. Each test works in its own
 * temporary folder and resets the log state before and after, so every test starts as a fresh run.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Debug.h"
#include "tests/support/TempDir.h"

namespace {

// Each test runs in its own working folder, as a fresh run of the program.
class VeskLogTest : public ::testing::Test {
protected:
    // The reset in both places makes the next message count as the first of a run.
    void SetUp() override { VeskLogResetForTests(); }
    void TearDown() override { VeskLogResetForTests(); }
    // The logs are opened by relative name, so they are created inside this folder.
    TempDir dir{true};
};

int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += (c == '\n');
    return n;
}

}  // namespace

TEST_F(VeskLogTest, FirstMessageOfARunEmptiesBothLogs) {
    WriteWholeFile("Error.log", "old error\n");
    WriteWholeFile("Debug.log", "old debug\n");
    // The abort log is not emptied at the start of a run; the last check of this test confirms it.
    WriteWholeFile("VeskLowLevelAbort.log", "kept\n");

    VeskErrorLog("first");
    VeskErrorLog("second");
    VeskDebugLog("alpha");
    // The files are read only after shutdown, when every line written so far is expected to be
    // there.
    VeskLogShutdown();
    EXPECT_EQ(ReadWholeFile("Error.log"), "first\nsecond\n");
    EXPECT_EQ(ReadWholeFile("Debug.log"), "alpha\n");

    // A second run starts both logs afresh.
    VeskLogResetForTests();
    // After the reset this message counts as a run's first again and empties the old contents.
    VeskErrorLog("next run");
    VeskDebugLog("beta");
    VeskLogShutdown();
    EXPECT_EQ(ReadWholeFile("Error.log"), "next run\n");
    EXPECT_EQ(ReadWholeFile("Debug.log"), "beta\n");
    EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"), "kept\n");
}

TEST_F(VeskLogTest, DebugLogIsClosedEveryHundredMessagesAndKeepsAllLines) {
    for (int i = 1; i <= 250; ++i) {
        VeskDebugLog(("line " + std::to_string(i)).c_str());
        if (i == 100 || i == 200) {
            // Closed after the 100th and 200th: the file holds every line so far.
            const std::string text = ReadWholeFile("Debug.log");
            // Lines are counted by '\n', so after the 100th message the count is 100.
            EXPECT_EQ(CountLines(text), i);
        }
    }
    VeskLogShutdown();
    const std::string text = ReadWholeFile("Debug.log");
    EXPECT_EQ(CountLines(text), 250);
    EXPECT_EQ(text.substr(0, 7), "line 1\n");
    EXPECT_NE(text.find("line 101\nline 102\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 9), "line 250\n");
}

TEST_F(VeskLogTest, UnopenableLogsLoseTheMessageSilently) {
    // A folder in the way of the file name makes every open fail.
    ASSERT_EQ(mkdir("Error.log", 0755), 0);
    ASSERT_EQ(mkdir("Debug.log", 0755), 0);
    VeskErrorLog("lost");
    VeskDebugLog("lost");
    VeskDebugLog("lost too");
    // The only requirement is that logging returns without crashing.
    SUCCEED();
}

TEST_F(VeskLogTest, DebuggerOutputIsTheMessageThenALineEnd) {
    std::string seen;
    Win32SetDebugOutputSink(
        [](const char* text, void* ctx) { *static_cast<std::string*>(ctx) += std::string("[") + text + "]"; },
        &seen);
    VeskDebuggerLog("hello");
    Win32SetDebugOutputSink(nullptr, nullptr);
    // The message and its line end arrive as two separate sink calls, hence "[hello]" followed by
    // "[\n]".
    EXPECT_EQ(seen, "[hello][\n]");
}

TEST_F(VeskLogTest, AbortWithoutBreakFlag) {
    EXPECT_FALSE(VeskGetAbortWithoutBreak());
    VeskSetAbortWithoutBreak(true);
    EXPECT_TRUE(VeskGetAbortWithoutBreak());
    VeskSetAbortWithoutBreak(false);
    EXPECT_FALSE(VeskGetAbortWithoutBreak());
}

using VeskLogDeathTest = VeskLogTest;

TEST_F(VeskLogDeathTest, AbortWritesTheTextToAllThreeLogsAndEndsTheProgram) {
    struct Case {
        const char* message;
        const char* source;
        int line;
        std::string expected;
    };
    // The expected text cuts both the 200-character message and the 120-character source to 80
    // characters each.
    const std::string long200(200, 'm');
    const std::string longSource(120, 's');
    const Case cases[] = {
        {nullptr, "a/b", 12, "a/b (12): Assertion fails: ??\nAborting...\n"},
        {"x", nullptr, 3, "?? (3): Assertion fails: x\nAborting...\n"},
        {long200.c_str(), longSource.c_str(), 75,
         std::string(80, 's') + " (75): Assertion fails: " + std::string(80, 'm') + "\nAborting...\n"},
    };
    // Both flag values must still write the logs and end the process.
    for (bool withoutBreak : {true, false}) {
        for (const Case& c : cases) {
            // The abort log is appended to across runs, so it is removed first to make each case's
            // expected text stand alone.
            remove("VeskLowLevelAbort.log");
            remove("Error.log");
            remove("Debug.log");
            EXPECT_DEATH(
                {
                    VeskSetAbortWithoutBreak(withoutBreak);
                    VeskLowLevelAbort(c.message, c.source, c.line);
                },
                "Assertion fails");
            EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"), c.expected);
            // Error.log and Debug.log each get one more line end after the abort text.
            EXPECT_EQ(ReadWholeFile("Error.log"), c.expected + "\n");
            EXPECT_EQ(ReadWholeFile("Debug.log"), c.expected + "\n");
        }
    }
}

TEST_F(VeskLogDeathTest, AbortLogIsAppendedAcrossRuns) {
    for (int run = 0; run < 2; ++run) {
        // Each death runs in a child process, while the parent reads the file afterwards; the line
        // numbers 0 and 1 tell the two entries apart.
        EXPECT_DEATH(VeskLowLevelAbort("boom", "a/b", run), "Assertion fails: boom");
    }
    EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"),
              "a/b (0): Assertion fails: boom\nAborting...\na/b (1): Assertion fails: boom\nAborting...\n");
}
