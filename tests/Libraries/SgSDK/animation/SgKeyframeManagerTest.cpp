/*
 * Tests of the keyframe manager, which keeps named sequences and binds each one's objects to the
 * objects of that name under its target root. TestScene builds a tree whose objects the tests
 * reach as Root, A, B and C; TestSequence builds a sequence naming some of them, and a manager
 * attached to the root is reached again with GetControllerByType. Scenes go through
 * SgSceneFileWriter and SgStream at old and current versions. Hand-built damaged records must fail
 * with set error codes. The fixture saves files under its test roots for sequences that name other
 * files, including missing files, bad indices, a file cycle and a chain deeper than
 * SgSequenceLoadState allows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeManager.h"
#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "tests/Libraries/SgSDK/animation/SgSequenceTestSupport.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

using namespace std::string_literals;

namespace {

// The version used for old files. In the damaged-record rows, sequences of this version are
// written inline with their object lists, the form OldEmbedded builds.
constexpr unsigned int kOldVersion = SgMakeVersion(4, 1, 0, 2);

// A manager attached to the root.
SgKeyframeManager* TestAttachManager(SgNode* pkRoot) {
    // Setting the target attaches the manager to the root's controllers, which is where ManagerOf
    // finds it again.
    SgKeyframeManager* pkManager = new SgKeyframeManager;
    pkManager->SetTarget(pkRoot);
    return pkManager;
}

SgKeyframeManager* ManagerOf(SgObject* pkRoot) {
    // Returns null when the object is not a node or carries no manager.
    auto* pkNode = SgDynamicCast<SgNode>(pkRoot);
    return pkNode ? SgDynamicCast<SgKeyframeManager>(pkNode->GetControllerByType(&SgKeyframeManager::ms_RTTI))
                  : nullptr;
}

// True when every object of the sequence is bound to the object of its name under the root.
bool BoundUnder(const SgSequence& kSequence, SgNode* pkRoot) {
    if (kSequence.GetObjectCount() == 0) return true;
    for (unsigned int i = 0; i < kSequence.GetObjectCount(); ++i) {
        const SgAVObject* pkTarget = kSequence.GetTarget(i);
        // A null target is rejected first. Otherwise an unbound object whose name is missing from
        // the tree would compare null with null and count as bound.
        if (!pkTarget || pkTarget != pkRoot->GetObjectByName(kSequence.GetObjectName(i))) return false;
    }
    return true;
}

// A sequence that names another file, as a manager writes it.
SgSequence* ExternalSequence(const char* pcName, const char* pcFileName, unsigned int uiIndex) {
    // A sequence with no objects of its own. The index picks a top-level object of the named file,
    // and the load tests use it to point past the end of that file or at a node.
    SgSequence* pkSequence = new SgSequence;
    pkSequence->SetName(pcName);
    pkSequence->SetFileName(pcFileName);
    pkSequence->SetIndex(uiIndex);
    return pkSequence;
}

class SgKeyframeManagerFileTest : public SgFileTestRoots {
protected:
    // A failed ASSERT inside this helper returns only from the helper. gtest still marks the test
    // as failed, and the test body goes on.
    static void SaveFile(const char* pcPath, unsigned int uiVersion, std::initializer_list<SgObject*> kTopLevel) {
        SgSceneFileWriter kWriter(uiVersion);
        for (SgObject* pkObject : kTopLevel) kWriter.AddTopLevelObject(pkObject);
        ASSERT_TRUE(kWriter.Save(pcPath));
    }
    // A scene whose root carries a manager with the sequences.
    static SgNode* SceneWith(std::initializer_list<SgSequence*> kSequences) {
        SgNode* pkScene = TestScene();
        SgKeyframeManager* pkManager = TestAttachManager(pkScene);
        for (SgSequence* pkSequence : kSequences) EXPECT_TRUE(pkManager->AddSequence(pkSequence, false));
        return pkScene;
    }
};

}  // namespace

TEST(SgKeyframeManager, RoundTripLinksItsSequencesAndBindsThem) {
    SgPointer<SgNode> spScene = TestScene();
    SgKeyframeManager* pkManager = TestAttachManager(spScene);
    SgSequence* pkWave = TestSequence("Wave", {"A", "B"});
    // A text key with a null text is included alongside one with text, and both must survive the
    // round trip.
    pkWave->SetTextKeys(TestTextKeys({{0.0f, "start"}, {1.0f, nullptr}}));
    ASSERT_TRUE(pkManager->AddSequence(pkWave, true));
    ASSERT_TRUE(pkManager->AddSequence(TestSequence("Nod", {"C"}), true));

    // Written at SEQUENCE_RECORD_VERSION, the version at which sequences have a record of their
    // own.
    SgSceneFileWriter kWriter(SgSequence::SEQUENCE_RECORD_VERSION);
    kWriter.AddTopLevelObject(spScene);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkLoadedScene = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    SgKeyframeManager* pkLoaded = ManagerOf(pkLoadedScene);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(pkManager));
    EXPECT_TRUE(pkLoadedScene->IsEqual(spScene));
    ASSERT_EQ(pkLoaded->GetSequenceCount(), 2u);
    for (const char* pcName : {"Wave", "Nod"}) {
        SgSequence* pkSequence = pkLoaded->GetSequence(pcName);
        ASSERT_NE(pkSequence, nullptr) << pcName;
        // Each loaded sequence is owned by the loaded manager and bound to the objects of the
        // loaded tree, not of the tree that was written.
        EXPECT_EQ(pkSequence->GetOwner(), pkLoaded) << pcName;
        EXPECT_TRUE(BoundUnder(*pkSequence, pkLoadedScene)) << pcName;
    }
    EXPECT_NE(pkLoaded->GetSequence("Wave")->GetTextKeys(), nullptr);
    // A different sequence under the same name makes the managers differ.
    SgPointer<SgKeyframeManager> spOther = static_cast<SgKeyframeManager*>(pkManager->CreateClone());
    // The same name replaces the clone's "Nod", so both managers hold two sequences but differ in
    // the one that binds B.
    spOther->AddSequence(TestSequence("Nod", {"B"}), false);
    EXPECT_FALSE(pkLoaded->IsEqual(spOther));
}

TEST(SgKeyframeManager, SequencesSharingABucketCompareByName) {
    // Names of one bucket come back from a file in the other order.
    std::vector<std::string> kNames;
    // Names are searched until two land in the bucket of "S0"; "S0" itself is never added. The
    // bound of 10000 stops the search, and the assert that follows fails if fewer than two were
    // found.
    const unsigned int uiBucket = SgStringMapHash("S0", SG_STRINGMAP_EXACT) % SgKeyframeManager::MAP_SIZE;
    for (int i = 1; kNames.size() < 2 && i < 10000; ++i) {
        const std::string kName = "S" + std::to_string(i);
        if (SgStringMapHash(kName.c_str(), SG_STRINGMAP_EXACT) % SgKeyframeManager::MAP_SIZE == uiBucket) {
            kNames.push_back(kName);
        }
    }
    ASSERT_EQ(kNames.size(), 2u);
    SgPointer<SgNode> spScene = TestScene();
    SgKeyframeManager* pkManager = TestAttachManager(spScene);
    pkManager->AddSequence(TestSequence(kNames[0].c_str(), {"A"}), false);
    pkManager->AddSequence(TestSequence(kNames[1].c_str(), {"C"}), false);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spScene);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    SgKeyframeManager* pkLoaded = ManagerOf(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // IsEqual must match the sequences by name, because the loaded manager walks this bucket in
    // the other order.
    EXPECT_TRUE(pkLoaded->IsEqual(pkManager));
}

TEST(SgKeyframeManager, AddSequenceOwnsBindsAndReplacesByName) {
    SgPointer<SgNode> spScene = TestScene();
    SgKeyframeManager* pkManager = TestAttachManager(spScene);

    struct Row {
        const char* pcName;
        std::vector<const char*> kObjects;
        bool bBind;
        bool bAdded;
        bool bBound;
    };
    // All rows share one manager. The third row names the same objects as the second but asks to
    // bind, and it is refused. In every row the owner is set whether or not the sequence was
    // added.
    const Row akRows[] = {
        {"bound", {"A", "C"}, true, true, true},
        {"not asked to bind", {"C", "A"}, false, true, false},
        {"binding fails", {"C", "A"}, true, false, false},
    };
    for (const Row& kRow : akRows) {
        SgPointer<SgSequence> spSequence = TestSequence(kRow.pcName, kRow.kObjects);
        EXPECT_EQ(pkManager->AddSequence(spSequence, kRow.bBind), kRow.bAdded) << kRow.pcName;
        EXPECT_EQ(spSequence->GetOwner(), pkManager) << kRow.pcName << ": the owner is set either way";
        EXPECT_EQ(pkManager->GetSequence(kRow.pcName), kRow.bAdded ? spSequence.Get() : nullptr) << kRow.pcName;
        EXPECT_EQ(BoundUnder(*spSequence, spScene), kRow.bBound) << kRow.pcName;
        // A second add is refused for every row, including the refused third one, because its
        // owner was already set.
        EXPECT_FALSE(pkManager->AddSequence(spSequence, false)) << kRow.pcName << ": it has an owner";
    }

    // The later of two sequences of one name replaces the earlier, which is no longer owned.
    SgPointer<SgSequence> spEarlier = TestSequence("Run", {"A"});
    SgPointer<SgSequence> spLater = TestSequence("Run", {"B"});
    ASSERT_TRUE(pkManager->AddSequence(spEarlier, false));
    const unsigned int uiCount = pkManager->GetSequenceCount();
    ASSERT_TRUE(pkManager->AddSequence(spLater, false));
    EXPECT_EQ(pkManager->GetSequenceCount(), uiCount);
    EXPECT_EQ(pkManager->GetSequence("Run"), spLater.Get());
    EXPECT_EQ(spEarlier->GetOwner(), nullptr);
    // After the replacement only spEarlier still holds the earlier sequence, so its count is 1.
    EXPECT_EQ(spEarlier->GetRefCount(), 1u);

    // A sequence that outlives its manager is left without an owner.
    spScene->RemoveController(pkManager);
    EXPECT_EQ(spLater->GetOwner(), nullptr);
}

TEST(SgKeyframeManager, UpdateLeavesTheSceneToItsOtherControllers) {
    SgPointer<SgNode> spScene = TestScene();
    SgAVObject* pkA = spScene->GetObjectByName("A");
    // A's own controller gives x = 2 × time, which the loop checks is the only motion in the
    // scene.
    TestMoveController(2.0f)->SetTarget(pkA);
    SgKeyframeManager* pkManager = TestAttachManager(spScene);
    // The sequence would move A to 9 and C to 10 if anything played it.
    SgSequence* pkSequence = new SgSequence;
    pkSequence->SetName("Away");
    pkSequence->AddObject("A", TestMoveController(9.0f));
    pkSequence->AddObject("C", TestMoveController(10.0f));
    ASSERT_TRUE(pkManager->AddSequence(pkSequence, true));

    // Starting and updating the manager does not play its sequence, so C never moves and A follows
    // only its own controller.
    pkManager->Start(0.0f);
    for (float fTime : {0.0f, 0.5f, 1.0f}) {
        spScene->Update(fTime);
        pkManager->Update(fTime);
        EXPECT_FLOAT_EQ(pkA->GetWorldTranslate().x, 2.0f * fTime) << fTime;
        EXPECT_EQ(spScene->GetObjectByName("C")->GetWorldTranslate(), SgPoint3(0, 0, 0)) << fTime;
        EXPECT_EQ(spScene->GetWorldTranslate(), SgPoint3(0, 0, 0)) << fTime;
    }
    EXPECT_FALSE(pkManager->Stop());
    // The sequence's controllers never reach its targets.
    EXPECT_EQ(pkSequence->GetController(0)->GetTarget(), nullptr);
    // A keeps only its own controller; nothing from the sequence is chained after it.
    EXPECT_EQ(pkA->GetControllerByType(&SgKeyframeController::ms_RTTI)->GetNext(), nullptr);
    EXPECT_TRUE(pkManager->ChangesTransform());
    EXPECT_TRUE(pkManager->IsTargetTypeValid());
    EXPECT_EQ(pkManager->GetTargetType(), &SgAVObject::ms_RTTI);
}

TEST(SgKeyframeManager, ACloneBindsItsSequencesToTheClonedObjects) {
    SgPointer<SgNode> spScene = TestScene();
    SgKeyframeManager* pkManager = TestAttachManager(spScene);
    ASSERT_TRUE(pkManager->AddSequence(TestSequence("Wave", {"A", "B"}), true));
    // This sequence names an object the scene lacks, so the add is refused and only "Wave" and
    // "Nod" are cloned.
    const SgPointer<SgSequence> spUnbound = TestSequence("Missing", {"Nobody"});
    ASSERT_FALSE(pkManager->AddSequence(spUnbound, true));
    ASSERT_TRUE(pkManager->AddSequence(TestSequence("Nod", {"Root", "C"}), true));

    // The clone's objects must keep their names for the sequences to find them.
    const SgObject::NameCopyMode eSaved = SgObject::GetNameCopyMode();
    // The copy mode is a global setting, so the saved mode is put back at once so that later
    // clones are unaffected.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spClone = static_cast<SgNode*>(spScene->Clone());
    SgObject::SetNameCopyMode(eSaved);
    ASSERT_NE(spClone, nullptr);
    SgKeyframeManager* pkCloneManager = ManagerOf(spClone);
    ASSERT_NE(pkCloneManager, nullptr);
    ASSERT_NE(pkCloneManager, pkManager);
    EXPECT_TRUE(pkCloneManager->IsEqual(pkManager));
    for (const char* pcName : {"Wave", "Nod"}) {
        SgSequence* pkSequence = pkCloneManager->GetSequence(pcName);
        ASSERT_NE(pkSequence, nullptr) << pcName;
        // The clone's sequences are new objects bound to the cloned tree, while the originals stay
        // bound to the original tree.
        EXPECT_NE(pkSequence, pkManager->GetSequence(pcName)) << pcName;
        EXPECT_EQ(pkSequence->GetOwner(), pkCloneManager) << pcName;
        EXPECT_TRUE(BoundUnder(*pkSequence, spClone)) << pcName;
        EXPECT_TRUE(BoundUnder(*pkManager->GetSequence(pcName), spScene)) << pcName;
    }
}

TEST(DamagedKeyframeManagerRecord, NamedDamageIsRefused) {
    // The manager's record up to its sequence count.
    const SgPointer<SgKeyframeManager> spEmpty = new SgKeyframeManager;
    std::string kHead = SgRecordBytes(*spEmpty);
    // Drops the last four bytes, which hold the empty manager's sequence count, so each row can
    // append a count of its own.
    kHead.resize(kHead.size() - 4);
    const SgPointer<SgNode> spNode = new SgNode;
    const std::string kNode = SgRecordBytes(*spNode);
    // A declared length far beyond the three bytes that follow it.
    const std::string kLongString = SgBytesU32(0x7FFFFFF0u) + "abc";
    const std::string kNone = SgBytesU32(0xFFFFFFFFu);
    // Builds the manager head, a count of 1, a 0 byte, the name "Seq", a zero u32, kNone, the
    // object count and then the object bytes.
    const auto OldEmbedded = [&](uint32_t uiObjects, const std::string& kObjects) {
        return kHead + SgBytesU32(1) + "\0"s + SgBytesString("Seq") + SgBytesU32(0) + kNone + SgBytesU32(uiObjects) +
               kObjects;
    };
    struct Row {
        const char* pcName;
        unsigned int uiVersion;
        std::vector<std::string> kRecords;
        int iError;
    };
    // The control row shows the bytes are well formed, so each error below comes from the one
    // damaged field. In these rows a 0 byte comes before an inline sequence and a 1 byte before
    // one that names a file. A link value of 1 points at the node, the second record.
    const Row akRows[] = {
        {"an undamaged old record (control)", kOldVersion, {OldEmbedded(1, SgBytesString("A") + kNone)},
         SgStream::ERROR_NONE},
        {"sequence count beyond the file", kOldVersion, {kHead + SgBytesU32(0x10000000u) + "\0"s},
         SgStream::ERROR_TRUNCATED},
        {"sequence name longer than the file", kOldVersion, {kHead + SgBytesU32(1) + "\0"s + kLongString},
         SgStream::ERROR_TRUNCATED},
        {"object count beyond the file", kOldVersion, {OldEmbedded(0x10000000u, SgBytesString("A") + kNone)},
         SgStream::ERROR_TRUNCATED},
        {"object name longer than the file", kOldVersion, {OldEmbedded(1, kLongString)}, SgStream::ERROR_TRUNCATED},
        {"old controller link to a node", kOldVersion, {OldEmbedded(1, SgBytesString("A") + SgBytesU32(1)), kNode},
         SgStream::ERROR_DAMAGED},
        {"external file name longer than the file", SgStream::NEWEST_VERSION,
         {kHead + SgBytesU32(1) + "\1"s + SgBytesString("Seq") + kLongString}, SgStream::ERROR_TRUNCATED},
        {"sequence link to a node", SgStream::NEWEST_VERSION, {kHead + SgBytesU32(1) + "\0"s + SgBytesU32(1), kNode},
         SgStream::ERROR_DAMAGED},
    };
    for (const Row& kRow : akRows) {
        SgStream kStream;
        // The records are written in order, and {0} makes the manager the only top-level object.
        const bool bLoaded = SgLoadSceneBytes(kStream, TestHandFile(kRow.uiVersion, kRow.kRecords, {0}));
        // Only the control row may load. Every other row must fail with its exact error code.
        EXPECT_EQ(bLoaded, kRow.iError == SgStream::ERROR_NONE) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName << ": " << SgStream::LastErrorText();
    }
}

// ---- Sequence files

TEST_F(SgKeyframeManagerFileTest, OldRecordRoundTripKeepsExternalAndEmbeddedSequences) {
    // The helper is top-level object 1, after the node, which is why Walk is loaded with index 1
    // below.
    SaveFile("anim/walk.vrf", kOldVersion,
             {new SgNode, TestStreamHelper("WalkCycle", TestTextKeys({{0.0f, "left"}, {0.5f, "right"}}), {"A", "B"})});
    SgPointer<SgNode> spScene = TestScene();
    SgKeyframeManager* pkManager = TestAttachManager(spScene);
    SgSequence* pkWave = TestSequence("Wave", {"Root", "C"});
    pkWave->SetTextKeys(TestTextKeys({{0.25f, "peak"}}));
    pkWave->SetTimeControllerIndex(1);
    ASSERT_TRUE(pkManager->AddSequence(pkWave, true));
    // The path is given with a backslash and in other letter case than it was saved under, and it
    // still loads. The name is stored as given.
    ASSERT_TRUE(pkManager->LoadSequence("anim\\WALK.vrf", "Walk", 1, true));
    SgSequence* pkWalk = pkManager->GetSequence("Walk");
    ASSERT_NE(pkWalk, nullptr);
    EXPECT_STREQ(pkWalk->GetFileName(), "anim\\WALK.vrf");
    EXPECT_EQ(pkWalk->GetIndex(), 1u);
    EXPECT_TRUE(BoundUnder(*pkWalk, spScene));

    SaveFile("scene.vrf", kOldVersion, {spScene});
    SgStream kStream;
    ASSERT_TRUE(kStream.Load("scene.vrf")) << SgStream::LastErrorText();
    auto* pkLoadedScene = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    SgKeyframeManager* pkLoaded = ManagerOf(pkLoadedScene);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(pkManager));
    ASSERT_NE(pkLoaded->GetSequence("Walk"), nullptr);
    // Walk is read again from walk.vrf when the scene is loaded, so its two text keys come from
    // that file.
    EXPECT_EQ(pkLoaded->GetSequence("Walk")->GetTextKeys()->GetNumKeys(), 2u);
    EXPECT_TRUE(BoundUnder(*pkLoaded->GetSequence("Walk"), pkLoadedScene));
    EXPECT_TRUE(BoundUnder(*pkLoaded->GetSequence("Wave"), pkLoadedScene));
}

TEST_F(SgKeyframeManagerFileTest, SequencesThatCannotBeLoadedOrBoundAreLeftOut) {
    SaveFile("walk.vrf", SgStream::NEWEST_VERSION, {TestSequence("Walk", {"A"}), new SgNode});
    // Gone names a missing file, PastTheEnd index 5 of a two-object file, and NotASequence the
    // node at index 1; these three are left out. Walk and Wave load and bind, and Lost keeps its
    // place with no targets, for a count of 3.
    SgPointer<SgNode> spScene = SceneWith({
        ExternalSequence("Gone", "missing.vrf", 0),
        ExternalSequence("PastTheEnd", "walk.vrf", 5),
        ExternalSequence("NotASequence", "walk.vrf", 1),
        ExternalSequence("Walk", "walk.vrf", 0),
        TestSequence("Wave", {"A", "C"}),
        TestSequence("Lost", {"Nobody", "A"}),
    });
    SaveFile("scene.vrf", SgStream::NEWEST_VERSION, {spScene});

    SgStream kStream;
    ASSERT_TRUE(kStream.Load("scene.vrf")) << SgStream::LastErrorText();
    // Sequences that are left out do not count as load errors.
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_NONE) << SgStream::LastErrorText();
    auto* pkLoadedScene = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    SgKeyframeManager* pkLoaded = ManagerOf(pkLoadedScene);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetSequenceCount(), 3u);
    for (const char* pcGone : {"Gone", "PastTheEnd", "NotASequence"}) EXPECT_EQ(pkLoaded->GetSequence(pcGone), nullptr);
    ASSERT_NE(pkLoaded->GetSequence("Walk"), nullptr);
    EXPECT_TRUE(BoundUnder(*pkLoaded->GetSequence("Walk"), pkLoadedScene));
    EXPECT_TRUE(BoundUnder(*pkLoaded->GetSequence("Wave"), pkLoadedScene));
    // Its objects are missing: kept, unbound.
    SgSequence* pkLost = pkLoaded->GetSequence("Lost");
    ASSERT_NE(pkLost, nullptr);
    EXPECT_EQ(pkLost->GetTarget(0), nullptr);
    EXPECT_EQ(pkLost->GetTarget(1), nullptr);
}

TEST_F(SgKeyframeManagerFileTest, ALoadedSequenceReplacesAnEmbeddedOneOfItsName) {
    SaveFile("run.vrf", SgStream::NEWEST_VERSION, {TestSequence("Sprint", {"C"})});
    SgPointer<SgNode> spScene = SceneWith({TestSequence("Run", {"A"})});
    SgKeyframeManager* pkManager = ManagerOf(spScene);
    // The file's sequence, named Sprint and binding C, is stored under the name given, "Run", in
    // place of the embedded one.
    ASSERT_TRUE(pkManager->LoadSequence("run.vrf", "Run", 0, false));
    ASSERT_EQ(pkManager->GetSequenceCount(), 1u);
    EXPECT_STREQ(pkManager->GetSequence("Run")->GetObjectName(0), "C");
    // A bad index and a missing file both return false and leave the current "Run" in place.
    EXPECT_FALSE(pkManager->LoadSequence("run.vrf", "Run", 1, false));
    EXPECT_FALSE(pkManager->LoadSequence("nothing.vrf", "Run", 0, false));
    EXPECT_STREQ(pkManager->GetSequence("Run")->GetObjectName(0), "C");
}

TEST_F(SgKeyframeManagerFileTest, SequenceFilesNamingEachOtherLoadWithTheCycleRefused) {
    // Each file holds a sequence and a scene whose manager names the other file's sequence.
    SaveFile("one.vrf", SgStream::NEWEST_VERSION,
             {TestSequence("One", {"A"}), SceneWith({ExternalSequence("FromTwo", "two.vrf", 0)})});
    // The second file names the first in other letter case.
    SaveFile("two.vrf", SgStream::NEWEST_VERSION,
             {TestSequence("Two", {"C"}), SceneWith({ExternalSequence("FromOne", "ONE.vrf", 0)})});

    SgStream kStream;
    ASSERT_TRUE(kStream.Load("one.vrf")) << SgStream::LastErrorText();
    // Top-level object 1 is the scene; object 0 is the file's own sequence.
    SgKeyframeManager* pkManager = ManagerOf(kStream.GetTopLevelObjectAt(1));
    ASSERT_NE(pkManager, nullptr);
    ASSERT_NE(pkManager->GetSequence("FromTwo"), nullptr);
    EXPECT_STREQ(pkManager->GetSequence("FromTwo")->GetObjectName(0), "C");
    EXPECT_TRUE(BoundUnder(*pkManager->GetSequence("FromTwo"), SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(1))));

    // Loaded directly, the file gives its own sequence without an owner, and the nesting depth is
    // back to 0 with no error left behind.
    const SgPointer<SgSequence> spOne = SgSequence::LoadFromFile("two.vrf", 0, nullptr);
    ASSERT_NE(spOne, nullptr);
    EXPECT_STREQ(spOne->GetName(), "Two");
    EXPECT_EQ(spOne->GetOwner(), nullptr);
    EXPECT_EQ(SgSequenceLoadState::Get().GetNestedDepth(), 0u);
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_NONE);
}

TEST_F(SgKeyframeManagerFileTest, ADeepChainOfSequenceFilesStopsAtTheLimit) {
    constexpr unsigned int kFiles = SgSequenceLoadState::MAX_NESTED_FILES + 4;
    // Each file names the next one. The last names chain{kFiles}.vrf, which is never saved.
    for (unsigned int i = 0; i < kFiles; ++i) {
        const std::string kName = "chain" + std::to_string(i) + ".vrf";
        const std::string kNext = "chain" + std::to_string(i + 1) + ".vrf";
        SaveFile(kName.c_str(), SgStream::NEWEST_VERSION,
                 {TestSequence(("Link" + std::to_string(i)).c_str(), {"A"}),
                  SceneWith({ExternalSequence("Next", kNext.c_str(), 0)})});
    }
    SgStream kStream;
    ASSERT_TRUE(kStream.Load("chain0.vrf")) << SgStream::LastErrorText();
    SgKeyframeManager* pkManager = ManagerOf(kStream.GetTopLevelObjectAt(1));
    ASSERT_NE(pkManager, nullptr);
    ASSERT_NE(pkManager->GetSequence("Next"), nullptr);
    // The link from chain0 is chain1's sequence, which binds A, so the depth limit further down
    // the chain does not stop the first load.
    EXPECT_STREQ(pkManager->GetSequence("Next")->GetObjectName(0), "A");
    EXPECT_EQ(SgSequenceLoadState::Get().GetNestedDepth(), 0u);
}
