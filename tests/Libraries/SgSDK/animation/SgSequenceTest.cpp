/*
 * Tests sequences and their text keys as they pass through the scene file writer and the stream:
 * round trips, equality, cloning under each name-copy mode, binding sequence objects to a scene by
 * name, loading one sequence out of old-style or newer files under a nesting limit, and refusing
 * damaged hand-built records. Most tests walk a table of rows, each of which changes one thing and
 * puts its own name into the failure message. The fixtures come from SgSequenceTestSupport, and
 * the file tests derive from SgFileTestRoots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgSequence.h"
#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "tests/Libraries/SgSDK/animation/SgSequenceTestSupport.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgSequenceTestFile {

namespace {

// File version for the old-style file, in which each sequence is stored as a stream helper rather
// than as a sequence record.
constexpr unsigned int kOldVersion = SgMakeVersion(4, 1, 0, 2);

// Copies each viewer string into a std::string and then frees the C string with VeskMem, so no
// entry outlives the call. A null entry becomes an empty line.
std::vector<std::string> ViewerStrings(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) {
        kLines.emplace_back(kStrings.GetAt(i) ? kStrings.GetAt(i) : "");
        VeskMem::FreeObject(kStrings.GetAt(i));
    }
    return kLines;
}

// Lists the name of each object's bound target, or "-" where the object is unbound, so a whole
// binding can be compared as one vector.
std::vector<std::string> BoundNames(const SgSequence& kSequence) {
    std::vector<std::string> kNames;
    for (unsigned int i = 0; i < kSequence.GetObjectCount(); ++i) {
        const SgAVObject* pkTarget = kSequence.GetTarget(i);
        kNames.emplace_back(pkTarget ? pkTarget->GetName() : "-");
    }
    return kNames;
}

}  // namespace

// ---- Text keys

TEST(SgTextKeyExtraData, RoundTripKeepsTimesAndTextsAndAnEmptyTextComesBackAsNone) {
    // Keys at 0.5 and 1.25 have an empty text and no text, so that both forms go through the
    // writer.
    SgPointer<SgTextKeyExtraData> spKeys = TestTextKeys({{0.0f, "start"}, {0.5f, ""}, {1.25f, nullptr}, {2.0f, "end"}});
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spKeys);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgTextKeyExtraData>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetNumKeys(), 4u);
    EXPECT_STREQ(pkLoaded->GetKeyAt(0)->m_pcText, "start");
    // The empty text at 0.5 loads as null, the same as the key that had no text.
    EXPECT_EQ(pkLoaded->GetKeyAt(1)->m_pcText, nullptr);
    EXPECT_EQ(pkLoaded->GetKeyAt(2)->m_pcText, nullptr);
    EXPECT_EQ(pkLoaded->GetKeyAt(3)->m_fTime, 2.0f);
    // An index one past the last key gives null rather than failing.
    EXPECT_EQ(pkLoaded->GetKeyAt(4), nullptr);
    // The empty text was written as length 0, so only that key differs from the original.
    EXPECT_FALSE(pkLoaded->IsEqual(spKeys));
    // The same keys with null at 0.5 match the loaded data exactly, which shows that this key was
    // the only change.
    const SgPointer<SgTextKeyExtraData> spExpected =
        TestTextKeys({{0.0f, "start"}, {0.5f, nullptr}, {1.25f, nullptr}, {2.0f, "end"}});
    EXPECT_TRUE(pkLoaded->IsEqual(spExpected));
}

TEST(SgTextKeyExtraData, CloneOwnsCopiesOfTheTextsAndCompares) {
    SgPointer<SgTextKeyExtraData> spKeys = TestTextKeys({{0.0f, "go"}, {1.0f, "stop"}});
    spKeys->SetNext(new SgStringExtraData("next"));
    SgPointer<SgTextKeyExtraData> spClone = static_cast<SgTextKeyExtraData*>(spKeys->CreateClone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spKeys));
    // Different pointers with equal contents show that the clone holds its own copy of each text.
    EXPECT_NE(spClone->GetKeyAt(1)->m_pcText, spKeys->GetKeyAt(1)->m_pcText);
    EXPECT_STREQ(spClone->GetKeyAt(1)->m_pcText, "stop");

    struct Row {
        const char* pcName;
        SgPointer<SgTextKeyExtraData> spOther;
    };
    // Each of these five variants differs from spKeys in exactly one respect: the next extra data,
    // its absence, one time, one text or the key count.
    SgPointer<SgTextKeyExtraData> spOtherNext = TestTextKeys({{0.0f, "go"}, {1.0f, "stop"}});
    spOtherNext->SetNext(new SgStringExtraData("other"));
    SgPointer<SgTextKeyExtraData> spNoNext = TestTextKeys({{0.0f, "go"}, {1.0f, "stop"}});
    SgPointer<SgTextKeyExtraData> spTime = TestTextKeys({{0.0f, "go"}, {1.5f, "stop"}});
    spTime->SetNext(new SgStringExtraData("next"));
    SgPointer<SgTextKeyExtraData> spText = TestTextKeys({{0.0f, "go"}, {1.0f, "halt"}});
    spText->SetNext(new SgStringExtraData("next"));
    SgPointer<SgTextKeyExtraData> spCount = TestTextKeys({{0.0f, "go"}});
    spCount->SetNext(new SgStringExtraData("next"));
    const Row akRows[] = {
        {"another next extra data", spOtherNext}, {"no next extra data", spNoNext}, {"another time", spTime},
        {"another text", spText},                 {"fewer keys", spCount},
    };
    for (const Row& kRow : akRows) EXPECT_FALSE(spKeys->IsEqual(kRow.spOther)) << kRow.pcName;

    const std::vector<std::string> kLines = ViewerStrings(*spKeys);
    // The viewer output includes the key count as one of its lines.
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "m_uiNumKeys = 2"), kLines.end());
}

// ---- Sequences

TEST(SgSequence, RoundTripKeepsNamesControllersAndTextKeys) {
    // TestSequence gives A a controller ending at x = 1 and B one ending at x = 2.
    SgPointer<SgSequence> spSequence = TestSequence("Wave", {"A", "B"});
    spSequence->SetTextKeys(TestTextKeys({{0.0f, "start"}}));
    spSequence->SetTimeControllerIndex(1);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spSequence);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgSequence>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spSequence));
    EXPECT_STREQ(pkLoaded->GetName(), "Wave");
    EXPECT_EQ(pkLoaded->GetTimeControllerIndex(), 1u);
    ASSERT_EQ(pkLoaded->GetObjectCount(), 2u);
    EXPECT_STREQ(pkLoaded->GetObjectName(1), "B");
    ASSERT_NE(pkLoaded->GetController(1), nullptr);
    // Every test controller ends at time 1, so this checks that the key range was loaded.
    EXPECT_EQ(pkLoaded->GetController(1)->GetHiKeyTime(), 1.0f);
    // The controllers differ only by their last x (1 against 2), so this shows that each object
    // kept its own controller.
    EXPECT_FALSE(pkLoaded->GetController(0)->IsEqual(pkLoaded->GetController(1)));
}

TEST(SgSequence, EqualityLooksAtEveryField) {
    SgPointer<SgSequence> spSequence = TestSequence("Wave", {"A", "B"});
    struct Row {
        const char* pcName;
        void (*pfnChange)(SgSequence&);
    };
    const Row akRows[] = {
        {"name", [](SgSequence& k) { k.SetName("Other"); }},
        {"no name", [](SgSequence& k) { k.SetName(nullptr); }},
        {"file name", [](SgSequence& k) { k.SetFileName("wave.vrf"); }},
        {"index", [](SgSequence& k) { k.SetIndex(2); }},
        {"time controller index", [](SgSequence& k) { k.SetTimeControllerIndex(1); }},
        {"text keys on one side", [](SgSequence& k) { k.SetTextKeys(TestTextKeys({{0.0f, "x"}})); }},
        {"one more object", [](SgSequence& k) { k.AddObject("C", TestMoveController(3.0f)); }},
    };
    // A fresh copy must first equal the original, so any inequality comes from the one row's
    // change. Both directions are checked, in case the comparison is lopsided.
    for (const Row& kRow : akRows) {
        SgPointer<SgSequence> spOther = TestSequence("Wave", {"A", "B"});
        ASSERT_TRUE(spOther->IsEqual(spSequence));
        kRow.pfnChange(*spOther);
        EXPECT_FALSE(spOther->IsEqual(spSequence)) << kRow.pcName;
        EXPECT_FALSE(spSequence->IsEqual(spOther)) << kRow.pcName;
    }
    // The same shape with the second object named X instead of B.
    SgPointer<SgSequence> spRenamedObject = TestSequence("Wave", {"A", "X"});
    EXPECT_FALSE(spRenamedObject->IsEqual(spSequence));
    // Controllers differ by their keys: the second object gets the first one's controller.
    SgPointer<SgSequence> spOtherKeys = new SgSequence;
    spOtherKeys->SetName("Wave");
    // Both controllers end at x = 1, while the original's second one ends at x = 2.
    spOtherKeys->AddObject("A", TestMoveController(1.0f));
    spOtherKeys->AddObject("B", TestMoveController(1.0f));
    EXPECT_FALSE(spOtherKeys->IsEqual(spSequence));
}

TEST(SgSequence, CloneSuffixFollowsTheModeAndControllersKeepExactNames) {
    SgPointer<SgSequence> spSequence = TestSequence("Wave", {"A", "B"});
    spSequence->SetTextKeys(TestTextKeys({{0.0f, "start"}}));
    SgPointer<SgNode> spScene = TestScene();
    unsigned int uiIndex = 0;
    // Binding first lets the loop check that a clone leaves the targets behind.
    ASSERT_TRUE(spSequence->BindTargets(spScene, uiIndex));

    const char cSuffix = SgObject::GetNameCopySuffix();
    const std::string kSuffixed = std::string("Wave") + cSuffix;
    struct Row {
        SgObject::NameCopyMode eMode;
        const char* pcExpectedName;
    };
    const Row akRows[] = {
        {SgObject::NAME_COPY_NONE, "Wave"},
        {SgObject::NAME_COPY_EXACT, "Wave"},
        {SgObject::NAME_COPY_SUFFIX, kSuffixed.c_str()},
    };
    // The name-copy mode is global, so it is saved here and put back after the loop for the tests
    // that follow.
    const SgObject::NameCopyMode eSaved = SgObject::GetNameCopyMode();
    for (const Row& kRow : akRows) {
        SgObject::SetNameCopyMode(kRow.eMode);
        SgPointer<SgSequence> spClone = static_cast<SgSequence*>(spSequence->Clone());
        EXPECT_EQ(SgObject::GetNameCopyMode(), kRow.eMode) << "the mode is restored";
        ASSERT_NE(spClone, nullptr);
        EXPECT_STREQ(spClone->GetName(), kRow.pcExpectedName);
        // Text keys are shared by pointer, whereas the controllers are separate objects with equal
        // contents.
        EXPECT_EQ(spClone->GetTextKeys(), spSequence->GetTextKeys()) << "text keys are shared";
        ASSERT_EQ(spClone->GetObjectCount(), 2u);
        EXPECT_STREQ(spClone->GetObjectName(1), "B");
        EXPECT_NE(spClone->GetController(1), spSequence->GetController(1));
        EXPECT_TRUE(spClone->GetController(1)->IsEqual(spSequence->GetController(1)));
        EXPECT_EQ(spClone->GetTarget(0), nullptr) << "targets are not copied";
        EXPECT_EQ(spClone->GetOwner(), nullptr);
    }
    SgObject::SetNameCopyMode(eSaved);
}

TEST(SgSequence, BindingFollowsTheDepthFirstOrderOfTheNames) {
    // Depth-first order of the scene: Root, A, B, C.
    struct Row {
        const char* pcName;
        std::vector<const char*> kObjects;
        bool bBound;
        std::vector<std::string> kTargets;
    };
    // Each name is searched for after the previous match in depth-first order. For B, A, C: B is
    // found, A lies before B and is not found again, and binding stops there, so C stays unbound
    // even though it is in the scene.
    const Row akRows[] = {
        {"every object in order", {"Root", "A", "B", "C"}, true, {"Root", "A", "B", "C"}},
        {"objects skipped between names", {"A", "C"}, true, {"A", "C"}},
        {"no objects", {}, true, {}},
        {"out of order: only those before the misplaced one", {"B", "A", "C"}, false, {"B", "-", "-"}},
        {"a child before its parent", {"Root", "B", "A"}, false, {"Root", "B", "-"}},
        {"a missing object", {"A", "Missing", "C"}, false, {"A", "-", "-"}},
        {"names compare with case", {"a"}, false, {"-"}},
    };
    SgPointer<SgNode> spScene = TestScene();
    for (const Row& kRow : akRows) {
        // Each row starts from index 0 with a fresh sequence.
        SgPointer<SgSequence> spSequence = TestSequence("Seq", kRow.kObjects);
        unsigned int uiIndex = 0;
        EXPECT_EQ(spSequence->BindTargets(spScene, uiIndex), kRow.bBound) << kRow.pcName;
        EXPECT_EQ(BoundNames(*spSequence), kRow.kTargets) << kRow.pcName;
    }
    // A new binding from index 0 forgets the targets of the old one.
    SgPointer<SgSequence> spSequence = TestSequence("Seq", {"A", "C"});
    unsigned int uiIndex = 0;
    ASSERT_TRUE(spSequence->BindTargets(spScene, uiIndex));
    // The empty node has none of the names, so binding fails and every old target is cleared.
    SgPointer<SgNode> spOtherScene = new SgNode;
    uiIndex = 0;
    EXPECT_FALSE(spSequence->BindTargets(spOtherScene, uiIndex));
    EXPECT_EQ(BoundNames(*spSequence), (std::vector<std::string>{"-", "-"}));
}

// ---- Sequence files

namespace {

class SgSequenceFileTest : public SgFileTestRoots {
protected:
    // Writes the top-level objects in the order given, at the given version, so that a row's index
    // picks out one of them.
    static void SaveFile(const char* pcPath, unsigned int uiVersion, std::initializer_list<SgObject*> kTopLevel) {
        SgSceneFileWriter kWriter(uiVersion);
        for (SgObject* pkObject : kTopLevel) kWriter.AddTopLevelObject(pkObject);
        ASSERT_TRUE(kWriter.Save(pcPath));
    }
};

}  // namespace

TEST_F(SgSequenceFileTest, LoadFromFileTakesTheObjectAtTheIndexOfEitherForm) {
    // Old style: the stream helper is built into a sequence; newer: the sequence is taken whole.
    SaveFile("old.vrf", kOldVersion,
             {new SgNode, TestStreamHelper("Old", TestTextKeys({{0.5f, "hit"}}), {"A", "B"}),
              TestStreamHelper("Plain", nullptr, {"First", "Second"})});
    SgPointer<SgSequence> spStored = TestSequence("New", {"A", "C"});
    // New file top level: 0 is a plain node and 1 is the sequence.
    SaveFile("new.vrf", SgStream::NEWEST_VERSION, {new SgNode, spStored});

    struct Row {
        const char* pcName;
        const char* pcFile;
        unsigned int uiIndex;
        const char* pcNewName;
        // Null when none is expected.
        const char* pcExpectedName;
        std::vector<std::string> kObjects;
        bool bTextKeys;
    };
    const Row akRows[] = {
        {"old style with text keys", "old.vrf", 1, nullptr, "Old", {"A", "B"}, true},
        {"old style without text keys: first name from the first extra data", "old.vrf", 2, nullptr, "Plain",
         {"First", "Second"}, false},
        {"old style renamed", "old.vrf", 2, "Run", "Run", {"First", "Second"}, false},
        {"sequence record", "new.vrf", 1, nullptr, "New", {"A", "C"}, false},
        {"sequence record renamed", "NEW.VRF", 1, "Run", "Run", {"A", "C"}, false},
        {"index past the top-level objects", "old.vrf", 3, nullptr, nullptr, {}, false},
        {"index far past them", "new.vrf", 0xFFFFFFFFu, nullptr, nullptr, {}, false},
        {"old style: another class", "old.vrf", 0, nullptr, nullptr, {}, false},
        {"sequence record: another class", "new.vrf", 0, nullptr, nullptr, {}, false},
        {"a file that does not exist", "missing.vrf", 0, nullptr, nullptr, {}, false},
    };
    for (const Row& kRow : akRows) {
        SgPointer<SgSequence> spSequence = SgSequence::LoadFromFile(kRow.pcFile, kRow.uiIndex, kRow.pcNewName);
        if (!kRow.pcExpectedName) {
            EXPECT_EQ(spSequence, nullptr) << kRow.pcName;
            continue;
        }
        ASSERT_NE(spSequence, nullptr) << kRow.pcName;
        EXPECT_STREQ(spSequence->GetName(), kRow.pcExpectedName) << kRow.pcName;
        std::vector<std::string> kObjects;
        for (unsigned int i = 0; i < spSequence->GetObjectCount(); ++i) {
            kObjects.emplace_back(spSequence->GetObjectName(i));
            // Each name keeps its own controller, taken off the file's objects.
            ASSERT_NE(spSequence->GetController(i), nullptr) << kRow.pcName;
            // Object i carries the controller ending at x = i + 1, since both builders number from
            // 1.
            const SgPointer<SgKeyframeController> spExpected = TestMoveController(static_cast<float>(i + 1));
            EXPECT_TRUE(spSequence->GetController(i)->IsEqual(spExpected)) << kRow.pcName;
            // Loaded controllers are detached: they have no target and no next controller.
            EXPECT_EQ(spSequence->GetController(i)->GetTarget(), nullptr) << kRow.pcName;
            EXPECT_EQ(spSequence->GetController(i)->GetNext(), nullptr) << kRow.pcName;
        }
        EXPECT_EQ(kObjects, kRow.kObjects) << kRow.pcName;
        EXPECT_EQ(spSequence->GetTextKeys() != nullptr, kRow.bTextKeys) << kRow.pcName;
        // Every loaded sequence, of either form, comes back with time controller index 0.
        EXPECT_EQ(spSequence->GetTimeControllerIndex(), 0u) << kRow.pcName;
    }
}

TEST_F(SgSequenceFileTest, LoadFromFileStopsAtTheNestingLimit) {
    SaveFile("seq.vrf", SgStream::NEWEST_VERSION, {TestSequence("Seq", {"A"})});
    // Files being read further out take up the depth.
    std::vector<std::string> kOuterNames;
    // One name per allowed nesting level.
    for (unsigned int i = 0; i < SgSequenceLoadState::MAX_NESTED_FILES; ++i) {
        kOuterNames.push_back("outer" + std::to_string(i) + ".vrf");
    }
    std::vector<std::unique_ptr<SgSequenceLoadState::SequenceScope>> kScopes;
    // Enters one level fewer than the limit, so the load below takes the last allowed level.
    for (unsigned int i = 0; i + 1 < SgSequenceLoadState::MAX_NESTED_FILES; ++i) {
        kScopes.push_back(std::make_unique<SgSequenceLoadState::SequenceScope>(kOuterNames[i].c_str()));
        ASSERT_TRUE(kScopes.back()->Entered());
    }
    EXPECT_NE(SgSequence::LoadFromFile("seq.vrf", 0, nullptr), nullptr) << "the last level still loads";
    // With every level taken, the next load would go past the limit and is refused.
    kScopes.push_back(std::make_unique<SgSequenceLoadState::SequenceScope>(kOuterNames.back().c_str()));
    EXPECT_EQ(SgSequence::LoadFromFile("seq.vrf", 0, nullptr), nullptr);
    // Destroying the scopes leaves their levels, which brings the depth back to 0.
    kScopes.clear();
    EXPECT_EQ(SgSequenceLoadState::Get().GetNestedDepth(), 0u);

    // A file already being read is refused, whatever its spelling.
    const SgSequenceLoadState::SceneScope kScene("Data\\SEQ.vrf");
    EXPECT_NE(SgSequence::LoadFromFile("seq.vrf", 0, nullptr), nullptr) << "another folder is another file";
    // "SEQ.VRF" matches seq.vrf regardless of case, so loading it while it is open counts as a
    // nested read of the same file.
    const SgSequenceLoadState::SceneScope kSame("SEQ.VRF");
    EXPECT_EQ(SgSequence::LoadFromFile("seq.vrf", 0, nullptr), nullptr);
}

// ---- Damaged records

TEST(DamagedSequenceRecord, NamedDamageIsRefused) {
    const SgPointer<SgNode> spNode = new SgNode;
    const std::string kNode = SgRecordBytes(*spNode);
    // Builds a sequence record from its class name, its name, two fixed fields, the object count
    // and the object bytes.
    const auto Sequence = [](const std::string& kName, uint32_t uiCount, const std::string& kObjects) {
        return SgBytesString("SgSequence") + SgBytesString(kName) + SgBytesU32(0) + SgBytesU32(0xFFFFFFFFu) +
               SgBytesU32(uiCount) + kObjects;
    };
    // One object: its name followed by a link field.
    const std::string kOneObject = SgBytesString("A") + SgBytesU32(0xFFFFFFFFu);
    const auto TextKeys = [](uint32_t uiCount, const std::string& kKeys) {
        return SgBytesString("SgTextKeyExtraData") + SgBytesU32(0xFFFFFFFFu) + SgBytesU32(0) + SgBytesU32(uiCount) +
               kKeys;
    };
    // A length prefix of 0x7FFFFFF0 followed by only three bytes, so the reader runs out of file.
    const std::string kLongString = SgBytesU32(0x7FFFFFF0u) + "abc";
    struct Row {
        const char* pcName;
        std::vector<std::string> kRecords;
        int iError;
    };
    const Row akRows[] = {
        {"an undamaged sequence (control)", {Sequence("Seq", 1, kOneObject)}, SgStream::ERROR_NONE},
        {"sequence name longer than the file", {Sequence("", 0, "") + kLongString}, SgStream::ERROR_TRUNCATED},
        {"object name longer than the file", {Sequence("Seq", 1, kLongString)}, SgStream::ERROR_TRUNCATED},
        {"object count beyond the file", {Sequence("Seq", 0x10000000u, kOneObject)}, SgStream::ERROR_TRUNCATED},
        {"controller link to a node",
         {Sequence("Seq", 1, SgBytesString("A") + SgBytesU32(1)), kNode},
         SgStream::ERROR_DAMAGED},
        {"text-key link to a node",
         {SgBytesString("SgSequence") + SgBytesString("Seq") + SgBytesU32(0) + SgBytesU32(1) + SgBytesU32(0), kNode},
         SgStream::ERROR_DAMAGED},
        {"key count beyond the file", {TextKeys(0x20000000u, SgBytesF32(0) + SgBytesU32(0))},
         SgStream::ERROR_TRUNCATED},
        {"key text longer than the file", {TextKeys(1, SgBytesF32(0) + kLongString)}, SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        SgStream kStream;
        // Top level {0} is the first record, the one under test.
        const bool bLoaded = SgLoadSceneBytes(kStream, TestHandFile(SgStream::NEWEST_VERSION, kRow.kRecords, {0}));
        EXPECT_EQ(bLoaded, kRow.iError == SgStream::ERROR_NONE) << kRow.pcName;
        // The error code is read from the stream class after each load, so every row checks its
        // own failure.
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName << ": " << SgStream::LastErrorText();
    }
}

}  // namespace SgSequenceTestFile
