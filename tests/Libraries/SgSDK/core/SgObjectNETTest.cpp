/*
 * Tests the named-object layer: the singly linked extra-data chain and controller list an object
 * holds, the byte layout of its records, how names and chains load back from scene bytes,
 * equality, cloning and viewer strings. Records are added at the head of the chain and controllers
 * at the head of the list, and several tests read those orders back through the Chain helper.
 * Files are built with SgSceneFileWriter and read with SgLoadSceneBytes, which can only build the
 * test classes because the fixture registers their loaders. Clone reads the process-wide name copy
 * mode, so TearDown puts it back to none after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgObjectNET.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"
#include "tests/Libraries/SgSDK/support/TestNamedObject.h"

namespace SgObjectNETTestFile {

namespace {

class SgObjectNETTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestNamedObject::RegisterLoader();
        TestController::RegisterLoader();
    }
    void TearDown() override { SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE); }
};

// Copies each viewer line into a std::string before SgDeleteViewerStrings frees the originals, so
// the returned lines outlive them.
std::vector<std::string> ViewerStrings(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// Walks from the head through GetNext, so the vector's order is the chain's order.
std::vector<SgExtraData*> Chain(const SgObjectNET& kObject) {
    std::vector<SgExtraData*> kChain;
    for (SgExtraData* pkExtra = kObject.GetExtraData(); pkExtra; pkExtra = pkExtra->GetNext())
        kChain.push_back(pkExtra);
    return kChain;
}

}  // namespace

TEST_F(SgObjectNETTest, ExtraDataChainIsNewestFirstAndRemovalReleasesOnce) {
    SgPointer<TestNamedObject> spOwner = new TestNamedObject("owner");
    SgPointer<SgExtraData> spA = new SgStringExtraData("a");
    SgPointer<SgExtraData> spB = new SgStringExtraData("b");
    SgPointer<SgExtraData> spC = new SgStringExtraData("c");
    spOwner->AddExtraData(spA);
    // A null record is skipped: the chain still holds three.
    spOwner->AddExtraData(nullptr);
    spOwner->AddExtraData(spB);
    spOwner->AddExtraData(spC);
    EXPECT_EQ(Chain(*spOwner), (std::vector<SgExtraData*>{spC, spB, spA}));
    // Two references: the test's pointer and the chain's.
    EXPECT_EQ(spB->GetRefCount(), 2u);

    // Not in the chain: nothing changes.
    SgPointer<SgExtraData> spStranger = new SgStringExtraData("x");
    // Removing a record that is not in the chain, or null, changes nothing and touches no count.
    spOwner->RemoveExtraData(spStranger);
    spOwner->RemoveExtraData(nullptr);
    EXPECT_EQ(Chain(*spOwner), (std::vector<SgExtraData*>{spC, spB, spA}));
    EXPECT_EQ(spStranger->GetRefCount(), 1u);

    spOwner->RemoveExtraData(spB);
    EXPECT_EQ(Chain(*spOwner), (std::vector<SgExtraData*>{spC, spA}));
    // Removal drops the chain's reference once and unlinks the record; removing the head, C, works
    // the same way.
    EXPECT_EQ(spB->GetRefCount(), 1u);
    EXPECT_EQ(spB->GetNext(), nullptr);
    spOwner->RemoveExtraData(spC);
    EXPECT_EQ(Chain(*spOwner), (std::vector<SgExtraData*>{spA}));
    EXPECT_EQ(spC->GetRefCount(), 1u);
    EXPECT_EQ(spC->GetNext(), nullptr);
}

// SetTarget puts each controller at the head of its target's list.
TEST_F(SgObjectNETTest, ControllersByTypeAndRemoval) {
    SgPointer<TestNamedObject> spOwner = new TestNamedObject;
    SgPointer<TestController> spFirst = new TestController;
    SgPointer<TestController> spSecond = new TestController;
    spFirst->SetTarget(spOwner);
    spSecond->SetTarget(spOwner);
    EXPECT_EQ(spOwner->GetControllers(), spSecond);
    // The lookup matches by kind: a TestController is found through the SgTimeController type, and
    // the first match from the head is returned.
    EXPECT_EQ(spOwner->GetControllerByType(&SgTimeController::ms_RTTI), spSecond);
    EXPECT_EQ(spOwner->GetControllerByType(&SgExtraData::ms_RTTI), nullptr);

    // RemoveController returns the controller it removed, or null when given null or one not in
    // the list.
    EXPECT_EQ(spOwner->RemoveController(nullptr), nullptr);
    SgPointer<TestController> spStranger = new TestController;
    EXPECT_EQ(spOwner->RemoveController(spStranger), nullptr);
    EXPECT_EQ(spOwner->RemoveController(spFirst), spFirst);
    EXPECT_EQ(spOwner->GetControllers(), spSecond);
    EXPECT_EQ(spSecond->GetNext(), nullptr);
    // After removal only the test's pointer holds the first controller, and the second, now alone,
    // has no next.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
}

// Each record is written as its class name string and a ~0u word, then its fields in order;
// GetSize counts the payload written after the size word.
TEST_F(SgObjectNETTest, RecordsAreWrittenFieldByField) {
    SgStringExtraData kText("0123456789");
    // Ten characters plus a 4-byte length make 14; an empty text has size 0 yet still writes a
    // zero length word.
    EXPECT_EQ(kText.GetSize(), 14u);
    EXPECT_EQ(SgRecordBytes(kText),
              SgBytesString("SgStringExtraData") + SgBytesU32(~0u) + SgBytesU32(14) + SgBytesString("0123456789"));
    SgStringExtraData kEmpty;
    EXPECT_EQ(kEmpty.GetSize(), 0u);
    EXPECT_EQ(SgRecordBytes(kEmpty),
              SgBytesString("SgStringExtraData") + SgBytesU32(~0u) + SgBytesU32(0) + SgBytesU32(0));

    // A plain record writes its size and then the raw bytes, with no length of their own; a null
    // block writes size 0 and nothing more.
    SgExtraData kNothing(nullptr, 0);
    EXPECT_EQ(SgRecordBytes(kNothing), SgBytesString("SgExtraData") + SgBytesU32(~0u) + SgBytesU32(0));
    SgExtraData kBlock("xyz", 3);
    EXPECT_EQ(SgRecordBytes(kBlock), SgBytesString("SgExtraData") + SgBytesU32(~0u) + SgBytesU32(3) + "xyz");

    SgVertWeightsExtraData kWeights;
    const float afWeights[] = {0.5f, -2.0f};
    kWeights.SetWeights(afWeights, 2);
    // The weights record refuses raw data, so its size stays 0; its weights follow as a 16-bit
    // count and the floats.
    EXPECT_FALSE(kWeights.SetData("ab", 2));
    EXPECT_EQ(SgRecordBytes(kWeights), SgBytesString("SgVertWeightsExtraData") + SgBytesU32(~0u) + SgBytesU32(0) +
                                           SgBytesU16(2) + SgBytesF32(0.5f) + SgBytesF32(-2.0f));

    // An unnamed object writes a zero name length followed by two ~0u words.
    TestNamedObject kUnnamed;
    EXPECT_EQ(SgRecordBytes(kUnnamed),
              SgBytesString("TestNamedObject") + SgBytesU32(0) + SgBytesU32(~0u) + SgBytesU32(~0u));
}

TEST_F(SgObjectNETTest, NameLengthBelowOneReadsAsNoName) {
    // The file is built by hand so the name length can be any value; read as signed 32-bit
    // numbers, 0x80000000 and 0xFFFFFFFF are negative, and all three must load with no name rather
    // than fail.
    for (const uint32_t uiLength : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        const std::string kFile = std::string("Vantrel File Format\n") + SgBytesU32(SgStream::NEWEST_VERSION) +
                                  SgBytesU32(1) + SgBytesString("TestNamedObject") + SgBytesU32(uiLength) +
                                  SgBytesU32(~0u) + SgBytesU32(~0u) + SgBytesU32(1) + SgBytesU32(0);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kFile)) << uiLength;
        auto* pkObject = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkObject, nullptr);
        EXPECT_EQ(pkObject->GetName(), nullptr);
    }
}

// The chain mixes a binary record holding NUL bytes, an empty record, a text and a weights record;
// the binary one is also the only record of a second object, so it must be written once and both
// loaded objects linked to it.
TEST_F(SgObjectNETTest, ExtraDataOfNamedObjectsSurvivesARoundTrip) {
    SgPointer<TestNamedObject> spRoot = new TestNamedObject("Wheel");
    SgPointer<TestNamedObject> spOther = new TestNamedObject;
    SgPointer<SgExtraData> spShared = new SgExtraData("\x00\x01\x02", 3);
    spRoot->AddExtraData(spShared);
    spRoot->AddExtraData(new SgExtraData(nullptr, 0));
    spRoot->AddExtraData(new SgStringExtraData("[General]\r\nIsLandmark=1"));
    SgVertWeightsExtraData* pkWeights = new SgVertWeightsExtraData;
    const float afWeights[] = {1.0f, 0.0f, 0.125f};
    pkWeights->SetWeights(afWeights, 3);
    spRoot->AddExtraData(pkWeights);
    spOther->AddExtraData(spShared);

    // The round trip runs at the oldest, selective-update and newest versions, and each load must
    // compare equal to its source.
    for (const unsigned int uiVersion :
         {SgStream::OLDEST_VERSION, SgStream::SELECTIVE_UPDATE_VERSION, SgStream::NEWEST_VERSION}) {
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spRoot);
        kWriter.AddTopLevelObject(spOther);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
        ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
        auto* pkRoot = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(0));
        auto* pkOther = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(1));
        ASSERT_TRUE(pkRoot && pkOther);
        EXPECT_TRUE(pkRoot->IsEqual(spRoot)) << uiVersion;
        EXPECT_TRUE(pkOther->IsEqual(spOther)) << uiVersion;
        EXPECT_STREQ(pkRoot->GetName(), "Wheel");
        EXPECT_EQ(pkOther->GetName(), nullptr);
        const std::vector<SgExtraData*> kChain = Chain(*pkRoot);
        // Newest-first order survives the round trip: weights at the head, the shared binary
        // record last.
        ASSERT_EQ(kChain.size(), 4u);
        EXPECT_TRUE(kChain[0]->IsExactKindOf(&SgVertWeightsExtraData::ms_RTTI));
        EXPECT_STREQ(static_cast<SgStringExtraData*>(kChain[1])->GetValue(), "[General]\r\nIsLandmark=1");
        // The shared record is one object again.
        EXPECT_EQ(kChain[3], pkOther->GetExtraData());
        // Compared with an explicit length, as the bytes start with a NUL.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kChain[3]->GetData()), 3), std::string("\x00\x01\x02", 3));
    }
}

// IsEqual on objects compares names, with two null names equal and null against a name unequal,
// then the extra-data chains link by link.
TEST_F(SgObjectNETTest, EqualityComparesNamesAndChains) {
    SgPointer<TestNamedObject> spA = new TestNamedObject("a");
    SgPointer<TestNamedObject> spB = new TestNamedObject("a");
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    spB->SetName("b");
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetName(nullptr);
    EXPECT_FALSE(spA->IsEqual(spB));
    spA->SetName(nullptr);
    EXPECT_TRUE(spA->IsEqual(spB));

    spA->AddExtraData(new SgStringExtraData("t"));
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->AddExtraData(new SgStringExtraData("t"));
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->AddExtraData(new SgExtraData("t", 1));
    EXPECT_FALSE(spA->IsEqual(spB));

    // The text record compares sizes and texts only, not the rest of its chain.
    SgStringExtraData kOne("same");
    SgStringExtraData kTwo("same");
    kTwo.SetNext(new SgExtraData);
    EXPECT_TRUE(kOne.IsEqual(&kTwo));
    // A text record compared with an object of another class is unequal.
    EXPECT_FALSE(kOne.IsEqual(spA));
    // The plain record compares the rest of its chain.
    SgExtraData kPlainOne("ab", 2);
    SgExtraData kPlainTwo("ab", 2);
    EXPECT_TRUE(kPlainOne.IsEqual(&kPlainTwo));
    kPlainTwo.SetNext(new SgExtraData);
    EXPECT_FALSE(kPlainOne.IsEqual(&kPlainTwo));
}

// Clone builds new records and controllers; the extra-data chain comes out reversed, while the
// controllers keep their order and target the clone.
TEST_F(SgObjectNETTest, CloneReversesExtraDataAndKeepsControllerOrder) {
    SgPointer<TestNamedObject> spSource = new TestNamedObject("Wheel");
    SgStringExtraData* pkA = new SgStringExtraData("A");
    SgStringExtraData* pkB = new SgStringExtraData("B");
    spSource->AddExtraData(pkB);
    spSource->AddExtraData(pkA);  // chain A, B
    TestController* pkSecond = new TestController;
    pkSecond->SetPhase(2.0f);
    pkSecond->SetTarget(spSource);
    TestController* pkFirst = new TestController;
    pkFirst->SetPhase(1.0f);
    pkFirst->SetTarget(spSource);  // chain first, second

    struct Mode {
        SgObject::NameCopyMode eMode;
        const char* pcName;
    };
    // One clone per name mode: none leaves no name, exact copies it, suffix appends the suffix
    // character, here '$'.
    for (const Mode& kMode : {Mode{SgObject::NAME_COPY_NONE, nullptr}, Mode{SgObject::NAME_COPY_EXACT, "Wheel"},
                              Mode{SgObject::NAME_COPY_SUFFIX, "Wheel$"}}) {
        SgObject::SetNameCopyMode(kMode.eMode);
        // Clone returns a raw pointer; wrapping it at once gives the new object an owner.
        SgPointer<TestNamedObject> spClone = static_cast<TestNamedObject*>(spSource->Clone());
        ASSERT_NE(spClone.Get(), spSource.Get());
        if (kMode.pcName) {
            EXPECT_STREQ(spClone->GetName(), kMode.pcName);
        } else {
            EXPECT_EQ(spClone->GetName(), nullptr);
        }
        const std::vector<SgExtraData*> kChain = Chain(*spClone);
        ASSERT_EQ(kChain.size(), 2u);
        EXPECT_STREQ(static_cast<SgStringExtraData*>(kChain[0])->GetValue(), "B");
        EXPECT_STREQ(static_cast<SgStringExtraData*>(kChain[1])->GetValue(), "A");
        // The records are new objects, not the source's.
        EXPECT_NE(kChain[0], pkB);

        SgTimeController* pkClonedFirst = spClone->GetControllers();
        ASSERT_NE(pkClonedFirst, nullptr);
        EXPECT_NE(pkClonedFirst, pkFirst);
        EXPECT_EQ(pkClonedFirst->GetPhase(), 1.0f);
        ASSERT_NE(pkClonedFirst->GetNext(), nullptr);
        EXPECT_EQ(pkClonedFirst->GetNext()->GetPhase(), 2.0f);
        // Both cloned controllers are retargeted at the clone, not the source.
        EXPECT_EQ(pkClonedFirst->GetTarget(), spClone.Get());
        EXPECT_EQ(pkClonedFirst->GetNext()->GetTarget(), spClone.Get());
    }
    // The source is untouched.
    EXPECT_EQ(Chain(*spSource), (std::vector<SgExtraData*>{pkA, pkB}));
    EXPECT_EQ(spSource->GetControllers(), pkFirst);
}

// The viewer lines run from the base class down: SgObject's block, the name, one block per
// extra-data record, then the controllers, ending with the cycle type.
TEST_F(SgObjectNETTest, ViewerStringsListTheChains) {
    SgPointer<TestNamedObject> spObject = new TestNamedObject("Door");
    spObject->AddExtraData(new SgStringExtraData("x"));
    SgPointer<TestController> spController = new TestController;
    spController->SetTarget(spObject);
    const std::vector<std::string> kLines = ViewerStrings(*spObject);
    ASSERT_GE(kLines.size(), 12u);
    EXPECT_EQ(kLines[0], "--- SgObject ---");
    EXPECT_EQ(kLines[3], "--- SgObjectNET ---");
    EXPECT_EQ(kLines[4], "m_pName = Door");
    EXPECT_EQ(kLines[5], "--- SgExtraData ---");
    // One letter plus a 4-byte length gives size 5, as ten letters gave 14.
    EXPECT_EQ(kLines[6], "m_uiSize = 5");
    EXPECT_EQ(kLines[7], "--- SgStringExtraData ---");
    EXPECT_EQ(kLines[8], "m_pString = x");
    EXPECT_EQ(kLines[9], "--- SgTimeController ---");
    EXPECT_EQ(kLines.back(), "cycle type = CLAMP");

    spObject->SetName(nullptr);
    EXPECT_EQ(ViewerStrings(*spObject)[4], "m_pName = NULL");
    SgStringExtraData kEmpty;
    // A text record without a string prints NULL; a record on its own starts at SgExtraData's
    // title, and the weights record adds only its title.
    EXPECT_EQ(ViewerStrings(kEmpty).back(), "m_pString = NULL");
    SgVertWeightsExtraData kWeights;
    EXPECT_EQ(ViewerStrings(kWeights),
              (std::vector<std::string>{"--- SgExtraData ---", "m_uiSize = 0", "--- SgVertWeightsExtraData ---"}));
}

// One chain of 200000 records: releasing the owner must free them all, shown by the live-object
// count returning to the value taken before the owner existed.
TEST_F(SgObjectNETTest, LongChainsAreReleasedWithoutDeepRecursion) {
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    {
        SgPointer<TestNamedObject> spOwner = new TestNamedObject;
        for (int i = 0; i < 200000; ++i) spOwner->AddExtraData(new SgExtraData);
    }
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
}

}  // namespace SgObjectNETTestFile
