// The sound memory: files shared by path, the budget, eviction by priority, playing state and
// size, and the give-back of memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/CSndMemoryBlockPC.h"
#include "sound/CSndMemoryMgrPC.h"
#include "tests/sound/SndDataTest.h"

namespace {

// Adds nothing to SndDataTest, whose Restart, PutSized, Type, Memory, SoundFile, m_upEngine and
// kBudget drive these tests.
class SndMemoryTest : public SndDataTest {};

}  // namespace

// Each row loads the held files, then asks for one more file, and checks which held sources were
// released and how much memory is left.
TEST_F(SndMemoryTest, ALoadThatDoesNotFitEvictsByPriorityPlayingStateAndSize) {
    struct Held {
        const char* pcStem;
        uint32_t uiBytes;
        int iPriority;
        bool bPlaying;
        bool bPreloaded;  // loaded by its type, without a source
    };
    struct Case {
        const char* pcName;
        std::vector<Held> kHeld;
        uint32_t uiBytes;
        int iPriority;
        const char* pcPlayback;
        bool bOk;
        int iReleased;
        const char* pcReleased;  // the one file given up, when the order says which
    };
    // Rows rank eviction: lower priority goes before higher, idle before playing, larger before
    // smaller. Playing files and priority -1 files are not given up for a priority-5 load, a
    // preloaded file with no users frees nothing, and a file larger than the budget evicts
    // nothing.
    const Case akCases[] = {
        {"two idle files of equal priority: one gives way",
         {{"a", 3000000, 5, false, false}, {"b", 3000000, 5, false, false}}, 3000000, 5, "NORMAL", true, 1, nullptr},
        {"both playing: the load fails", {{"a", 3000000, 5, true, false}, {"b", 3000000, 5, true, false}}, 3000000, 5,
         "NORMAL", false, 0, nullptr},
        {"a higher priority stops a playing lower one", {{"low", 6000000, 1, true, false}}, 3000000, 2, "NORMAL", true, 1,
         "low"},
        {"lower priorities first, larger files first",
         {{"small", 1000000, 1, false, false}, {"large", 5000000, 1, false, false}, {"equal", 1000000, 5, false, false}},
         3000000, 5, "NORMAL", true, 1, "large"},
        {"larger than the budget: never loads, evicts nothing", {{"a", 3000000, 5, false, false}}, 9000000, 5, "NORMAL",
         false, 0, nullptr},
        {"streamed: loads without memory", {{"a", 3000000, 5, true, false}, {"b", 3000000, 5, true, false}}, 3000000, 5,
         "STREAMED", true, 0, nullptr},
        {"a preloaded file without users frees nothing", {{"pre", 6000000, 5, false, true}}, 3000000, 5, "NORMAL", false,
         0, nullptr},
        {"an idle file of priority -1 outranks priority 5", {{"top", 6000000, -1, false, false}}, 3000000, 5, "NORMAL",
         false, 0, nullptr},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        // Restart gives each row an empty memory manager and engine.
        Restart();
        std::vector<CVeskRCPtr<MemoryTestSource>> kSources;
        uint64_t ulHeld = 0;
        for (const Held& rkHeld : rkCase.kHeld) {
            PutSized(rkHeld.pcStem, rkHeld.uiBytes);
            CSndType* pkType = Type(rkHeld.pcStem, rkHeld.pcStem, rkHeld.iPriority, "NORMAL", rkHeld.bPreloaded);
            ASSERT_NE(pkType, nullptr);
            ulHeld += rkHeld.uiBytes;
            // Preloaded files have no source, but their bytes still count toward ulHeld.
            if (rkHeld.bPreloaded) continue;
            kSources.push_back(new MemoryTestSource(m_upEngine.get(), pkType));
            ASSERT_TRUE(kSources.back()->Acquire());
            // The playing flag is set after Acquire, so it is in place when the new load looks for
            // files to evict.
            kSources.back()->m_bPlaying = rkHeld.bPlaying;
        }
        ASSERT_EQ(Memory()->GetEntryCount(), static_cast<int>(rkCase.kHeld.size()));
        ASSERT_EQ(Memory()->GetFreeBytes(), kBudget - ulHeld);

        PutSized("new", rkCase.uiBytes);
        CVeskRCPtr<MemoryTestSource> spNew = new MemoryTestSource(m_upEngine.get(), Type("new", "new", rkCase.iPriority, rkCase.pcPlayback));
        EXPECT_EQ(spNew->Acquire(), rkCase.bOk);
        EXPECT_EQ(spNew->m_pkEntry != nullptr, rkCase.bOk);

        int iReleased = 0;
        uint64_t ulFreed = 0;
        // i walks every held file while s walks only kSources, which leaves the preloaded ones
        // out.
        for (size_t i = 0, s = 0; i < rkCase.kHeld.size(); ++i) {
            if (rkCase.kHeld[i].bPreloaded) {
                EXPECT_NE(Memory()->FindEntry(m_upEngine->FindType(rkCase.kHeld[i].pcStem)->GetFileName()), nullptr);
                continue;
            }
            const MemoryTestSource* pkSource = kSources[s++].Get();
            // m_iReleases counts the times the memory manager took the file away from this source.
            if (pkSource->m_iReleases == 0) continue;
            ++iReleased;
            ulFreed += rkCase.kHeld[i].uiBytes;
            EXPECT_FALSE(pkSource->IsActive());
            if (rkCase.pcReleased) {
                EXPECT_STREQ(rkCase.kHeld[i].pcStem, rkCase.pcReleased);
            }
        }
        EXPECT_EQ(iReleased, rkCase.iReleased);
        // Worked numbers for the first row: 6,000,000 held, 3,000,000 freed and 3,000,000 loaded
        // leave kBudget − 6,000,000; a streamed load subtracts nothing.
        const bool bTakesMemory = rkCase.bOk && std::strcmp(rkCase.pcPlayback, "STREAMED") != 0;
        EXPECT_EQ(Memory()->GetFreeBytes(), kBudget - ulHeld + ulFreed - (bTakesMemory ? rkCase.uiBytes : 0));
        if (rkCase.bOk) {
            ASSERT_NE(spNew->m_pkEntry, nullptr);
            // A file loaded into memory has one chunk and a streamed one has none; either way the
            // new source is its only user.
            EXPECT_EQ(spNew->m_pkEntry->m_kChunks.GetCount(), bTakesMemory ? 1 : 0);
            EXPECT_EQ(spNew->m_pkEntry->m_kUsers.GetCount(), 1);
        }
        // The new source is released before the held ones, so no release can start another
        // eviction.
        spNew = nullptr;
        kSources.clear();
    }
}

TEST_F(SndMemoryTest, TypesOfOneFileShareItsEntryAndReleasesHonourTheUnloadFlag) {
    PutSized("shared", 2000000);
    PutSized("kept", 1000000);
    PutSized("third", 500000);
    CSndType* pkFirst = Type("First", "shared", 5);
    CSndType* pkSecond = Type("Second", "SHARED", 5);
    // The last false turns off the unload flag, so Kept's file stays loaded after its last user
    // goes.
    CSndType* pkKept = Type("Kept", "kept", 5, "NORMAL", false, false);
    CSndType* pkThird = Type("Third", "third", 5);
    // Paths are kept as written: the two stems differ only in case, so name them alike.
    ASSERT_NE(pkFirst->GetFileName(), pkSecond->GetFileName());
    // Alike shares First's file with priority 3, yet the entry keeps 5 from the type that loaded
    // it.
    CSndType* pkAlike = Type("Alike", "shared", 3);

    CVeskRCPtr<MemoryTestSource> spFirst = new MemoryTestSource(m_upEngine.get(), pkFirst);
    CVeskRCPtr<MemoryTestSource> spAlike = new MemoryTestSource(m_upEngine.get(), pkAlike);
    CVeskRCPtr<MemoryTestSource> spKept = new MemoryTestSource(m_upEngine.get(), pkKept);
    CVeskRCPtr<MemoryTestSource> spThird = new MemoryTestSource(m_upEngine.get(), pkThird);
    for (MemoryTestSource* pkSource : {spFirst.Get(), spAlike.Get(), spKept.Get(), spThird.Get()}) ASSERT_TRUE(pkSource->Acquire());
    EXPECT_EQ(spFirst->m_pkEntry, spAlike->m_pkEntry) << "one entry for one file";
    EXPECT_EQ(spFirst->m_pkEntry->m_kUsers.GetCount(), 2);
    EXPECT_EQ(spFirst->m_pkEntry->m_iPriority, 5) << "the priority of the type that loaded it";
    // A second Acquire by the same source adds no second user.
    ASSERT_TRUE(spFirst->Acquire());
    EXPECT_EQ(spFirst->m_pkEntry->m_kUsers.GetCount(), 2) << "a source is a user once";
    EXPECT_EQ(Memory()->GetEntryCount(), 3);
    // 2,000,000 + 1,000,000 + 500,000 = 3,500,000 in use across three entries.
    EXPECT_EQ(Memory()->GetFreeBytes(), kBudget - 3500000u);

    // With the unload flag the file stays while a user remains and goes with the last one.
    spFirst = nullptr;
    EXPECT_EQ(Memory()->GetEntryCount(), 3);
    spAlike = nullptr;
    EXPECT_EQ(Memory()->GetEntryCount(), 2);
    // Without it the file stays loaded with no users, until its type goes.
    spKept = nullptr;
    ASSERT_EQ(Memory()->GetEntryCount(), 2);
    EXPECT_EQ(Memory()->FindEntry(pkKept->GetFileName())->m_kUsers.GetCount(), 0);
    // With the shared file gone, kept and third still hold 1,000,000 + 500,000 = 1,500,000.
    EXPECT_EQ(Memory()->GetFreeBytes(), kBudget - 1500000u);
    spThird = nullptr;
    // The chunks came back out of order: the free pool is still one block.
    EXPECT_EQ(Memory()->GetFreeBlocks().GetCount(), 1);
    // Kept now has no users, so unloading its type frees its file and the pool is one block of the
    // whole budget.
    m_upEngine->UnloadTypes();
    EXPECT_EQ(Memory()->GetEntryCount(), 0) << "a type that goes unloads its file when nobody uses it";
    ASSERT_EQ(Memory()->GetFreeBlocks().GetCount(), 1);
    EXPECT_EQ(Memory()->GetFreeBlocks()[0]->m_uiSize, static_cast<uint32_t>(kBudget));
}

TEST_F(SndMemoryTest, AFileThatCannotBeReadWholeLoadsNothingAndTakesNoMemory) {
    struct Case {
        const char* pcName;
        uint64_t ulBytesAtRead;  // the file's size when it is read; 0: gone
    };
    // The size is taken when the type is read; the file is then cut to 1000 bytes or removed
    // before any source loads it.
    const Case akCases[] = {{"cut after its size was taken", 1000}, {"removed after its size was taken", 0}};
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        PutSized("cut", 4000);
        CSndType* pkType = Type("Cut", "cut", 5);
        ASSERT_EQ(pkType->GetFileSize(), 4000u);
        if (rkCase.ulBytesAtRead) {
            std::filesystem::resize_file(SoundFile("cut"), rkCase.ulBytesAtRead);
        } else {
            std::filesystem::remove(SoundFile("cut"));
        }
        CVeskRCPtr<MemoryTestSource> spSource = new MemoryTestSource(m_upEngine.get(), pkType);
        EXPECT_FALSE(spSource->Acquire());
        EXPECT_EQ(spSource->m_pkEntry, nullptr);
        EXPECT_EQ(Memory()->GetEntryCount(), 0);
        EXPECT_EQ(Memory()->GetFreeBytes(), static_cast<uint64_t>(kBudget));
        spSource = nullptr;
        // Restart between rows, so the next row's PutSized and Type start from empty memory.
        Restart();
    }

    // A file missing from the start has no size and never loads, not even by preloading.
    CSndType* pkMissing = Type("Missing", "missing", 5, "NORMAL", true);
    EXPECT_EQ(pkMissing->GetFileSize(), 0u);
    CVeskRCPtr<MemoryTestSource> spMissing = new MemoryTestSource(m_upEngine.get(), pkMissing);
    EXPECT_FALSE(spMissing->Acquire());
    EXPECT_EQ(Memory()->GetEntryCount(), 0);
    EXPECT_EQ(Memory()->GetFreeBytes(), static_cast<uint64_t>(kBudget));
}

TEST_F(SndMemoryTest, ALoadedFileHoldsTheFilesBytesAndAPreloadHasNoUser) {
    // Arbitrary bytes, used to check that the chunk holds the file's contents byte for byte.
    const std::string kBytes = "RIFF----WAVEfmt the file's own bytes";
    std::filesystem::create_directories(game + "/data/Sound");
    ASSERT_TRUE(WriteWholeFile(SoundFile("bytes"), kBytes));
    // With preload on, the file is loaded as the type is read, and the entry has no user.
    CSndType* pkType = Type("Bytes", "bytes", 5, "NORMAL", true);
    CSndMemoryEntry* pkEntry = Memory()->FindEntry(pkType->GetFileName());
    ASSERT_NE(pkEntry, nullptr) << "preloaded when the type was read";
    EXPECT_EQ(pkEntry->m_kUsers.GetCount(), 0);
    ASSERT_EQ(pkEntry->m_kChunks.GetCount(), 1);
    ASSERT_EQ(pkEntry->m_kChunks[0]->m_uiSize, kBytes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(pkEntry->m_kChunks[0]->m_pData), kBytes.size()), kBytes);

    // A second list naming the same file does not load it again.
    Type("Again", "bytes", 5, "NORMAL", true);
    EXPECT_EQ(Memory()->GetEntryCount(), 1);
}

TEST(CSndMemoryMgrPC, ANegativeBudgetTakesTheDefaultAsOneFreeBlock) {
    CSndMemoryMgrPC kMemory(nullptr);
    // A budget of -1 takes the default 0x40000000, which is 1,073,741,824 bytes in a single free
    // block.
    ASSERT_TRUE(kMemory.Initialize(-1));
    EXPECT_EQ(kMemory.GetBudget(), 0x40000000);
    ASSERT_EQ(kMemory.GetFreeBlocks().GetCount(), 1);
    EXPECT_EQ(kMemory.GetFreeBlocks()[0]->m_uiSize, 0x40000000u);
    // Initializing again with 8388608 replaces the pool with one free block of that size.
    ASSERT_TRUE(kMemory.Initialize(8388608));
    ASSERT_EQ(kMemory.GetFreeBlocks().GetCount(), 1);
    EXPECT_EQ(kMemory.GetFreeBlocks()[0]->m_uiSize, 8388608u);
}
