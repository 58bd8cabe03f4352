// A wrong free ends the program through VeskLowLevelAbort, with the texts the logs have always
// shown, instead of corrupting the heap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"
#include "tests/support/TempDir.h"

namespace VeskHeapFreeCheckTestFile {

namespace {

using B = VeskHeapUsedBlock;

// Builds the exact abort text the logs are checked against: source name, the line in parentheses,
// the assertion message, then "Aborting..." on a line of its own. For example, AbortText("x", 7,
// "m") gives "x (7): Assertion fails: m\nAborting...\n".
std::string AbortText(const char* source, int line, const char* message) {
    return std::string(source) + " (" + std::to_string(line) + "): Assertion fails: " + message + "\nAborting...\n";
}

class VeskHeapFreeCheckDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeskLogResetForTests();
        // The default allocator exists before any child process starts.
        VeskMem::FreeObject(VeskMem::AllocObject(1));
    }
    void TearDown() override { VeskLogResetForTests(); }
    // Each death case leaves its text in both logs: the abort log holds it exactly, and Error.log
    // holds it with one more newline. The abort log is removed afterwards so that a later check
    // cannot pass on text an earlier child wrote.
    void ExpectLogged(const std::string& text) {
        EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"), text);
        EXPECT_EQ(ReadWholeFile("Error.log"), text + "\n");
        remove("VeskLowLevelAbort.log");
    }
    TempDir dir{true};
};

}  // namespace

// Both requests are larger than the 44 bytes the small pool serves, so they are ordinary blocks
// with a used bit. The first free clears that bit, and the second free is stopped on it.
TEST_F(VeskHeapFreeCheckDeathTest, DoubleFreeOfABlockOverFortyFourBytes) {
    const std::string text = AbortText(B::kUsedBlockSource, 112, "Used block is invalid: Used bit should be ON");
    void* sized = VeskMem::Alloc(100);
    VeskMem::Free(sized, 100);
    EXPECT_DEATH(VeskMem::Free(sized, 100), "Used bit should be ON");
    ExpectLogged(text);

    // A 45-byte unsized block takes the same check and must produce the same text as the sized
    // one.
    void* object = VeskMem::AllocObject(45);
    VeskMem::FreeObject(object);
    EXPECT_DEATH(VeskMem::FreeObject(object), "Used bit should be ON");
    ExpectLogged(text);
}

// Each corruption is written inside the death-test child only, so the parent's header stays whole
// and the block can be freed normally after the loop.
TEST_F(VeskHeapFreeCheckDeathTest, CorruptedHeaders) {
    struct Case {
        const char* name;
        uint32_t (*corrupt)(uint32_t word);
        const char* pattern;
        std::string text;
    };
    // The "all bits set" case also sets the used bit and every size bit, yet reports the wrong
    // heap ID, so the heap ID must be checked before the used bit and the size.
    const Case cases[] = {
        {"used bit cleared", [](uint32_t w) { return w & ~B::kUsed; }, "Used bit should be ON",
         AbortText(B::kUsedBlockSource, 112, "Used block is invalid: Used bit should be ON")},
        {"heap id changed", [](uint32_t w) { return w | (7u << B::kHeapIdShift); }, "wrong heap ID",
         AbortText(B::kFreeListSource, 75, "VeskHeap Free error: block contains wrong heap ID")},
        {"all bits set", [](uint32_t) { return 0xFFFFFFFFu; }, "wrong heap ID",
         AbortText(B::kFreeListSource, 75, "VeskHeap Free error: block contains wrong heap ID")},
        {"size zero", [](uint32_t w) { return w & ~B::kUnitsMask; }, "size is wrong",
         AbortText(B::kUsedBlockSource, 128, "Used block is invalid: size is wrong")},
        {"size past the chunks", [](uint32_t w) { return w | B::kUnitsMask; }, "size is wrong",
         AbortText(B::kUsedBlockSource, 128, "Used block is invalid: size is wrong")},
    };
    void* p = VeskMem::AllocObject(64);
    // The header word is read once, so each case corrupts the original word and the cases do not
    // build on one another.
    const uint32_t word = VeskHeap::ReadHeader(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                VeskHeap::WriteHeader(p, c.corrupt(word));
                VeskMem::FreeObject(p);
            },
            c.pattern);
        ExpectLogged(c.text);
    }
    VeskMem::FreeObject(p);
}

TEST_F(VeskHeapFreeCheckDeathTest, AHeapIdWithoutAHandle) {
    // A heap used under an id that the heap table does not hold.
    VeskHeap heap(DefaultParams(1 << 20));
    // Allocating under id 31 succeeds; only the free checks the id against the table and aborts.
    void* p = heap.AllocUnits(2, 31);
    ASSERT_NE(p, nullptr);
    EXPECT_DEATH(heap.FreeBlock(p, 31), "heapID is wrong");
    ExpectLogged(AbortText(B::kUsedBlockSource, 120, "Used block is invalid: heapID is wrong"));
}

// Every pointer here must get the same "not in this heap" text: memory from malloc, a pointer 4
// bytes into a live block, both ends of the default heap's region, and a slot of another heap.
TEST_F(VeskHeapFreeCheckDeathTest, PointersThatAreNoBlockOfAnyHeap) {
    const std::string text = AbortText(B::kFreeListSource, 80, "VeskHeap Free error: block is not in this heap");
    void* fromRunTime = malloc(64);
    EXPECT_DEATH(VeskMem::FreeObject(fromRunTime), "block is not in this heap");
    ExpectLogged(text);
    // The failing free happened only in the child, so the parent still owns the malloc block and
    // returns it with free.
    free(fromRunTime);

    uint8_t* p = static_cast<uint8_t*>(VeskMem::AllocObject(64));
    EXPECT_DEATH(VeskMem::FreeObject(p + 4), "block is not in this heap");
    ExpectLogged(text);
    VeskMem::FreeObject(p);

    // The ends of the default heap's region, both 16-byte aligned: below the first block's data,
    // and the first byte after its chunks.
    const VeskHeap* heap = VeskHeapTable::Get()->GetDefaultHeap();
    const VeskHeapChunkInfo newest = heap->GetChunkInfo(0);
    // Chunk 0's offset plus its size gives the first byte past that chunk.
    for (uint8_t* q : {heap->GetBase() + 16, heap->GetBase() + newest.m_uiOffset + newest.m_uiSize}) {
        EXPECT_DEATH(VeskMem::FreeObject(q), "block is not in this heap");
        ExpectLogged(text);
    }

    // A small slot of another heap.
    TestHeap other;
    void* slot = other.handle.Alloc(8);
    // A sized 8-byte free through VeskMem goes to the default heap, which must reject a slot lying
    // in the other heap's region.
    EXPECT_DEATH(VeskMem::Free(slot, 8), "block is not in this heap");
    ExpectLogged(text);
    other.handle.Free(slot, 8);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer sees the heap's own bytes as poisoned: freed data and the header after a block.
TEST(VeskHeapPoisonDeathTest, UseAfterFreeAndOverrunAreReported) {
    // Volatile keeps the reads and writes through these pointers in place, so the sanitizer sees
    // each access.
    volatile uint8_t* freed = static_cast<uint8_t*>(VeskMem::AllocObject(100));
    VeskMem::FreeObject(const_cast<uint8_t*>(freed));
    EXPECT_DEATH((void)freed[50], "use-after-poison");

    volatile uint8_t* slot = static_cast<uint8_t*>(VeskMem::Alloc(24));
    // Keeping a second slot live stops the pool from returning its pages when slot is freed, so
    // the read at slot[8] hits pooled bytes that are still poisoned.
    volatile uint8_t* keep = static_cast<uint8_t*>(VeskMem::Alloc(24));
    VeskMem::Free(const_cast<uint8_t*>(slot), 24);
    EXPECT_DEATH((void)slot[8], "use-after-poison");
    VeskMem::Free(const_cast<uint8_t*>(keep), 24);

    volatile uint8_t* p = static_cast<uint8_t*>(VeskMem::AllocObject(60));  // 4 units, 60 usable
    p[59] = 1;
    // A 60-byte object fills its 4 units, so p[60] is the first byte of the next block's header.
    EXPECT_DEATH(p[60] = 1, "use-after-poison");
    VeskMem::FreeObject(const_cast<uint8_t*>(p));
}
#endif

}  // namespace VeskHeapFreeCheckTestFile
