/*
 * Tests engine lifetime: that a shutdown followed by a fresh startup works, that the per-test leak
 * check catches both a live engine object and an unfreed heap block, and that the test reset
 * restores start-up settings such as the name copy mode and the stream loader table.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/support/TestIsolation.h"

TEST(SgEngineStartup, CanBeRepeatedAfterShutdown) {
    // The runner has started the engine; a shutdown and a second start must be harmless.
    SgEngineShutdown();
    SgEngineStartup();
    SUCCEED();
}

// The failures that the check the shared main makes after every test would report now.
std::string LeakReport(const std::map<std::string, long long>& kBefore) {
    ::testing::TestPartResultArray kResults;
    {
        ::testing::ScopedFakeTestPartResultReporter kReporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &kResults);
        // The fake reporter captures the check's failures instead of letting them fail this test.
        TestExpectCountsAsBefore(kBefore);
    }
    std::string kReport;
    // Messages are joined without a separator; callers only search the text.
    for (int i = 0; i < kResults.size(); ++i) kReport += kResults.GetTestPartResult(i).message();
    return kReport;
}

TEST(SgEngineIsolation, ALeakedEngineObjectOrHeapBlockFailsTheTest) {
    const std::map<std::string, long long> kBefore = TestTakeCounts();
    SgNode* pkLeaked = new SgNode;
    // AddRef gives the node a reference, which keeps it counted as live until the Release below.
    pkLeaked->AddRef();
    EXPECT_NE(LeakReport(kBefore).find("live engine objects"), std::string::npos);
    pkLeaked->Release();
    void* pBlock = VeskMem::Alloc(100);
    const std::string kBlockReport = LeakReport(kBefore);
    EXPECT_NE(kBlockReport.find("bytes held in heap 0"), std::string::npos);
    // A heap block on its own is not reported as a live engine object.
    EXPECT_EQ(kBlockReport.find("live engine objects"), std::string::npos);
    VeskMem::Free(pBlock, 100);
    // With both freed, the counts match the snapshot and nothing is reported.
    EXPECT_EQ(LeakReport(kBefore), "");
}

TEST(SgEngineIsolation, TheResetPutsTheStartUpStateBack) {
    // Both calls change global state that a test could leave behind, and the reset has to undo
    // each of them.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_SUFFIX);
    SgStream::FreeTables();
    SgEngineResetForTests();
    EXPECT_EQ(SgObject::GetNameCopyMode(), SgObject::NAME_COPY_NONE);
    // The SgNode loader can be found again after FreeTables.
    EXPECT_NE(SgStream::FindLoader("SgNode"), nullptr);
}
