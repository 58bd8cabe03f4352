// Damaged track data: the stream objects of a track's scene file, the whole generated demo track
// and the texts its race reads, each damaged systematically (cut short, counts and sizes set huge
// or negative, bytes flipped at fixed seeds, INI values missing or nonsense). Every variant must
// load or fail cleanly; what loads must then be usable by the race without reading out of bounds
// (the sanitizer build reports any that does).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "game/track/CShadowSkin.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/SgVeskPhysicsStreamable.h"
#include "platform/physkit/PkSurface.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/SgVeskShadowSkinStreamable.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/track/TrackFixtures.h"
#include "tests/game/track/TrackSceneFixtures.h"
#include "tests/support/ByteDamage.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A scene file of one stream object split where the damage goes: the file head, the object's
// record (the scene-object part first, then the class's own part from uiOwnStart) and the
// top-level list that ends the file.
struct RecordFile {
    std::string kHead;
    std::string kRecord;
    std::string kEnd;
    size_t uiOwnStart = 0;

    std::string Whole() const { return kHead + kRecord + kEnd; }
    // The record replaced, the file's end kept.
    std::string WithRecord(const std::string& kNewRecord) const { return kHead + kNewRecord + kEnd; }
};

// The fresh object gives the length of the scene-object part: its record less what the class
// writes for an empty object.
RecordFile MakeRecordFile(SgObject& kFilled, SgObject& kFresh, size_t uiFreshOwnBytes) {
    RecordFile kFile;
    kFile.kHead = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION) + SgBytesU32(SgStream::NEWEST_VERSION) +
                  SgBytesU32(1);
    kFile.kRecord = SgRecordBytes(kFilled);
    kFile.kEnd = SgBytesU32(1) + SgBytesU32(0);
    kFile.uiOwnStart = SgRecordBytes(kFresh).size() - uiFreshOwnBytes;
    return kFile;
}

SgPointer<SgObject> LoadTopLevel(const std::string& kBytes) {
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() != 1) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

// ---- The stream classes, each filled as a track would fill it.

SgPointer<SgObject> FilledChunkList() {
    SgPointer<SgVeskChunkListStreamable> spList = new SgVeskChunkListStreamable;
    spList->SetVersion(SgVeskChunkListStreamable::SAVE_VERSION);
    for (int i = 0; i < 4; ++i) {
        CVeskChunkDef kDef;
        kDef.m_iIndex = i;
        kDef.m_kStart = SgPoint3(10.0f * static_cast<float>(i), 1.0f, 0.0f);
        kDef.m_spColors = new CChunkColorList;
        for (int k = 0; k < i; ++k) {
            CChunkColorSample kSample;
            kSample.x = static_cast<int16_t>(k);
            kSample.r = static_cast<uint8_t>(40 * k);
            kSample.flag = 1;
            kDef.m_spColors->m_kSamples.Add(kSample);
        }
        spList->GetDefinitions().Add(kDef);
    }
    return spList.Get();
}

SgPointer<SgObject> FilledWaypoints() {
    SgPointer<SgVeskWaypointsStreamable> spWaypoints = new SgVeskWaypointsStreamable;
    constexpr int kCount = 6;
    for (int i = 0; i < kCount; ++i) {
        CVeskGameObjectWaypoint* pkWaypoint = spWaypoints->WaypointAt(i);
        pkWaypoint->m_iIndex = i;
        pkWaypoint->m_iChunk = i / 2;
        pkWaypoint->m_kPosition = SgPoint3(static_cast<float>(i), 0.0f, 0.0f);
        pkWaypoint->m_pkNext = spWaypoints->WaypointAt((i + 1) % kCount);
        pkWaypoint->m_pkPrevious = spWaypoints->WaypointAt((i + kCount - 1) % kCount);
    }
    return spWaypoints.Get();
}

SgPointer<SgObject> FilledShadowSkin() {
    SgPointer<SgVeskShadowSkinStreamable> spSkin = new SgVeskShadowSkinStreamable;
    for (int i = 0; i < 9; ++i) spSkin->GetVertices().Add(SgPoint3(static_cast<float>(i % 3), static_cast<float>(i / 3), 0.0f));
    for (int iPart = 0; iPart < 3; ++iPart) {
        CVeskRCPtr<CShadowSkinTriangles> spFirst = new CShadowSkinTriangles;
        spFirst->GetIndices().Add(3u * static_cast<uint32_t>(iPart));
        CVeskRCPtr<CShadowSkinTriangles> spSecond = new CShadowSkinTriangles;
        spSecond->GetIndices().Add(3u * static_cast<uint32_t>((iPart + 1) % 3));
        spSecond->GetIndices().Add(0u);
        spSkin->GetFirstLists().Add(spFirst);
        spSkin->GetSecondLists().Add(spSecond);
    }
    return spSkin.Get();
}

SgPointer<SgObject> FilledPhysics() {
    SgPointer<SgVeskPhysicsStreamable> spPhysics = new SgVeskPhysicsStreamable;
    spPhysics->AddEntry(PkSurface::CreateBox(PkVec3(1.0f, 2.0f, 3.0f)), "TrackSurface");
    const PkVec3 akPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    spPhysics->AddEntry(PkSurface::CreateHull(akPoints, 5), "Rock");
    return spPhysics.Get();
}

// What the race does with a loaded object: follow every stored link and index, and write it back.
void UseLoaded(SgObject* pkObject) {
    if (auto* pkList = SgDynamicCast<SgVeskChunkListStreamable>(pkObject)) {
        for (int i = 0; i < pkList->GetDefinitions().GetCount(); ++i) {
            const CChunkColorList* pkColors = pkList->GetDefinitions()[i].m_spColors.Get();
            int iSum = 0;
            for (int k = 0; pkColors && k < pkColors->m_kSamples.GetCount(); ++k) iSum += pkColors->m_kSamples[k].flag;
            EXPECT_GE(iSum, 0);
        }
    } else if (auto* pkWaypoints = SgDynamicCast<SgVeskWaypointsStreamable>(pkObject)) {
        CVeskArray<CVeskGameObjectWaypoint*>* pkTaken = pkWaypoints->TakeWaypoints();
        if (pkTaken) {
            for (int i = 0; i < pkTaken->GetCount(); ++i) {
                const CVeskGameObjectWaypoint* pkWaypoint = (*pkTaken)[i];
                for (const CVeskGameObjectWaypoint* pkLink :
                     {pkWaypoint->m_pkNext, pkWaypoint->m_pkBranch1, pkWaypoint->m_pkBranch2, pkWaypoint->m_pkPrevious})
                    if (pkLink) {
                        EXPECT_GE(pkLink->m_iIndex, -1);
                    }
            }
            for (int i = 0; i < pkTaken->GetCount(); ++i) delete (*pkTaken)[i];
            delete pkTaken;
        }
    } else if (auto* pkPhysics = SgDynamicCast<SgVeskPhysicsStreamable>(pkObject)) {
        for (int i = 0; i < pkPhysics->GetEntryCount(); ++i) EXPECT_NE(pkPhysics->GetEntry(i)->pkSurface, nullptr);
    }
    SgRecordBytes(*pkObject);
}

struct StreamClass {
    const char* pcName;
    std::function<SgPointer<SgObject>()> fnFilled;
    std::function<SgPointer<SgObject>()> fnFresh;
    // What the class writes after the scene-object part when empty.
    size_t uiFreshOwnBytes;
};

const std::vector<StreamClass>& StreamClasses() {
    static const std::vector<StreamClass> kClasses = {
        {"chunk list", FilledChunkList, [] { return SgPointer<SgObject>(new SgVeskChunkListStreamable); }, 8},
        {"waypoints", FilledWaypoints, [] { return SgPointer<SgObject>(new SgVeskWaypointsStreamable); }, 4},
        {"shadow skin", FilledShadowSkin, [] { return SgPointer<SgObject>(new SgVeskShadowSkinStreamable); },
         kShadowSkinTail},
        {"physics", FilledPhysics, [] { return SgPointer<SgObject>(new SgVeskPhysicsStreamable); }, 4},
    };
    return kClasses;
}

RecordFile FileOf(const StreamClass& kClass) {
    SgPointer<SgObject> spFilled = kClass.fnFilled();
    SgPointer<SgObject> spFresh = kClass.fnFresh();
    return MakeRecordFile(*spFilled, *spFresh, kClass.uiFreshOwnBytes);
}

// The variant loaded, or failed, without harm; the count of those that loaded.
int LoadEach(const std::vector<std::string>& kVariants) {
    int iLoaded = 0;
    for (const std::string& kBytes : kVariants) {
        SgPointer<SgObject> spObject = LoadTopLevel(kBytes);
        if (!spObject) continue;
        ++iLoaded;
        UseLoaded(spObject);
    }
    return iLoaded;
}

}  // namespace

TEST(TrackDataDamage, EveryStreamClassLoadsItsUndamagedRecord) {
    for (const StreamClass& kClass : StreamClasses()) {
        const RecordFile kFile = FileOf(kClass);
        SgPointer<SgObject> spLoaded = LoadTopLevel(kFile.Whole());
        ASSERT_NE(spLoaded, nullptr) << kClass.pcName;
        EXPECT_EQ(SgRecordBytes(*spLoaded), kFile.kRecord) << kClass.pcName;
    }
}

TEST(TrackDataDamage, RecordsCutShortFailOrLoadWithoutReadingPastTheirEnd) {
    for (const StreamClass& kClass : StreamClasses()) {
        const RecordFile kFile = FileOf(kClass);
        // The file itself ending inside the record: its top-level list is gone, so it must fail.
        const std::string kWhole = kFile.Whole();
        for (size_t uiCut : ByteDamage::SpreadOffsets(kFile.kHead.size(), kFile.kHead.size() + kFile.kRecord.size(), 24))
            EXPECT_EQ(LoadTopLevel(kWhole.substr(0, uiCut)), nullptr) << kClass.pcName << " cut at " << uiCut;
        // The record shortened with the file's end still behind it: its reader runs into bytes
        // that belong to the end.
        std::vector<std::string> kVariants;
        for (size_t uiCut : ByteDamage::SpreadOffsets(kFile.uiOwnStart, kFile.kRecord.size(), 32))
            kVariants.push_back(kFile.WithRecord(kFile.kRecord.substr(0, uiCut)));
        LoadEach(kVariants);
    }
}

TEST(TrackDataDamage, HugeOrNegativeCountsAndSizesFailOrLoadWithinTheFile) {
    for (const StreamClass& kClass : StreamClasses()) {
        const RecordFile kFile = FileOf(kClass);
        std::vector<std::string> kVariants;
        // Every word position of the class's own fields, up to the first few records: counts,
        // versions, sizes and indices are all among them.
        const size_t uiEnd = std::min(kFile.kRecord.size(), kFile.uiOwnStart + 48);
        for (size_t uiAt = kFile.uiOwnStart; uiAt < uiEnd; ++uiAt)
            for (uint32_t uiWord : ByteDamage::kBadWords)
                kVariants.push_back(kFile.WithRecord(ByteDamage::WithWord(kFile.kRecord, uiAt, uiWord)));
        // Every stored float (positions, box extents, hull points) not a number or infinite.
        for (size_t uiAt = kFile.uiOwnStart; uiAt + 4 <= kFile.kRecord.size(); uiAt += 4)
            for (uint32_t uiWord : {0x7FC00000u, 0xFF800000u})
                kVariants.push_back(kFile.WithRecord(ByteDamage::WithWord(kFile.kRecord, uiAt, uiWord)));
        LoadEach(kVariants);
        // The first count alone set huge or negative: nothing can hold that many, so it fails.
        for (uint32_t uiWord : {0xFFFFFFF0u, 0x7FFFFFFFu})
            EXPECT_EQ(LoadTopLevel(kFile.WithRecord(ByteDamage::WithWord(
                          kFile.kRecord, kFile.uiOwnStart + (std::string(kClass.pcName) == "chunk list" ? 4 : 0), uiWord))),
                      nullptr)
                << kClass.pcName << " " << uiWord;
    }
}

TEST(TrackDataDamage, FlippedBytesFailOrLoadWithinTheFile) {
    for (const StreamClass& kClass : StreamClasses()) {
        const RecordFile kFile = FileOf(kClass);
        std::vector<std::string> kVariants;
        for (uint32_t uiSeed = 1; uiSeed <= 80; ++uiSeed) {
            const int iFlips = 1 + static_cast<int>(uiSeed % 4);
            kVariants.push_back(kFile.WithRecord(
                ByteDamage::Flipped(kFile.kRecord, uiSeed, kFile.uiOwnStart, kFile.kRecord.size(), iFlips)));
        }
        LoadEach(kVariants);
    }
}

namespace {

// The generated demo track in a race level: the scene from bytes (damaged or not), the track INI
// as text.
class DemoTrackDamageTest : public RaceTrackLevelTest {
protected:
    void SetUp() override {
        RaceTrackLevelTest::SetUp();
        m_spLevel->RegisterObjectType(new CVeskRaceChunkDelimiterType);
    }

    static std::string SceneBytes() {
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(PelvorDemoData::BuildDemoTrackScene());
        return kWriter.Write();
    }

    // The race takes the scene: chunks, batches, delimiters, landmarks, waypoints; then one camera
    // on the road culls and draws its batches. The chunk count, or -1 when the race has no
    // system.
    int Race(SgNode* pkRoot, const std::string& kIni) {
        RaceTrack kTrack(0, 1.0f);
        kTrack.m_spRoot = pkRoot;
        Load(kTrack, kIni);
        m_spManager->Finish();
        CVeskRaceChunkSystem* pkSystem = System();
        if (!pkSystem) return -1;
        const int iCount = pkSystem->GetChunkCount();
        for (int i = 0; i < iCount; ++i) {
            const CVeskRaceChunk* pkChunk = pkSystem->GetChunk(i);
            EXPECT_GE(pkChunk->m_iLookAheadCount, 0) << i;
            EXPECT_LE(pkChunk->m_iLookAheadCount, iCount) << i;
            EXPECT_GE(pkChunk->m_iLookBackCount, 0) << i;
            EXPECT_LE(pkChunk->m_iLookBackCount, iCount) << i;
        }
        SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        const SgPoint3 kAt = PelvorDemoData::TrackPoint(2.4f) + SgPoint3(0, 0, 4);
        SgPointer<SgCamera> spCamera = MakeCamera(kAt, PelvorDemoData::TrackPoint(2.6f) - PelvorDemoData::TrackPoint(2.4f));
        spCamera->SetRenderer(spRenderer);
        Cull(spCamera);
        pkSystem->RenderBatches(spCamera);
        SgColorA kColor;
        pkSystem->SampleTrackColor(kAt, &kColor, nullptr, nullptr, -1);
        // Release the level's hold on the scene before the next race.
        m_spLevel->SetVizMgr(nullptr, nullptr);
        m_spManager = nullptr;
        return iCount;
    }
};

}  // namespace

TEST_F(DemoTrackDamageTest, TheDamagedTrackSceneFileFailsOrRaces) {
    const std::string kBytes = SceneBytes();
    const size_t uiBody = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
    std::vector<std::string> kVariants;
    for (size_t uiCut : ByteDamage::SpreadOffsets(uiBody, kBytes.size(), 40)) kVariants.push_back(kBytes.substr(0, uiCut));
    for (uint32_t uiSeed = 1; uiSeed <= 60; ++uiSeed)
        kVariants.push_back(ByteDamage::Flipped(kBytes, uiSeed, uiBody, kBytes.size(), 1 + static_cast<int>(uiSeed % 3)));
    int iRaced = 0;
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SgPointer<SgNode> spRoot = SgDynamicCast<SgNode>(LoadTopLevel(kVariants[i]));
        if (!spRoot) continue;
        // Only whole files load: a cut one never does.
        EXPECT_GE(i, 40u);
        // A flip may land in geometry or names and still load; a race must then run on it.
        if (iRaced++ < 24) Race(spRoot, PelvorDemoData::DemoTrackIniText());
    }
    EXPECT_GT(iRaced, 0);
}

TEST_F(DemoTrackDamageTest, NonsenseValuesInTheTrackTextsLeaveTheLookCountsWithinTheRing) {
    const std::vector<std::string> kValues = {"", "0", "-5", "-2147483648", "2147483647", "99999999999", "abc", "1e9", "nan"};
    // Which text of the track a value goes into: the track INI's [ChunkSystem] or a chunk
    // delimiter section of it, the delimiter node's, the landmark's or the batch root's text.
    enum Where { TRACK_INI, DELIMITER_NODE, LANDMARK_NODE, BATCH_ROOT };
    struct Key {
        Where eWhere;
        const char* pcSection;
        const char* pcKey;
    };
    const Key akKeys[] = {
        {TRACK_INI, "ChunkSystem", "LookAheadNrChunks"},
        {TRACK_INI, "ChunkSystem", "LookBackNrChunks"},
        {TRACK_INI, "ChunkSystem", "MinimumNrChunks"},
        {TRACK_INI, "ChunkDelimiter5", "LookAheadNrChunks"},
        {TRACK_INI, "ChunkDelimiter5", "LookAheadUntil"},
        {TRACK_INI, "ChunkDelimiter30", "LookBackUntil"},
        {DELIMITER_NODE, "ChunkDelimiter", "LookBackNrChunks"},
        {DELIMITER_NODE, "ChunkDelimiter", "LookAheadUntil"},
        {DELIMITER_NODE, "ChunkDelimiter", "CameraCeiling"},
        {LANDMARK_NODE, "LandmarkRange0", "FromChunk"},
        {LANDMARK_NODE, "LandmarkRange0", "ToChunk"},
        {BATCH_ROOT, "ChunkBatching", "CombineChunks"},
    };
    for (const Key& kKey : akKeys) {
        for (const std::string& kValue : kValues) {
            SCOPED_TRACE(std::string(kKey.pcSection) + "/" + kKey.pcKey + "=" + kValue);
            const std::string kLine = std::string("[") + kKey.pcSection + "]\r\n" + kKey.pcKey + "=" + kValue + "\r\n";
            SgPointer<SgNode> spRoot = PelvorDemoData::BuildDemoTrackScene();
            std::string kIni = PelvorDemoData::DemoTrackIniText();
            if (kKey.eWhere == TRACK_INI && std::string(kKey.pcSection) == "ChunkSystem") {
                kIni = kLine + kIni.substr(kIni.find("[WaypointSystem]"));
            } else if (kKey.eWhere == TRACK_INI) {
                kIni += kLine;
            } else {
                const char* pcNode = kKey.eWhere == DELIMITER_NODE  ? "StartDelimiter"
                                     : kKey.eWhere == LANDMARK_NODE ? PelvorDemoData::kLandmarkName
                                                                    : "BatchRoot";
                SgObject* pkNode = spRoot->GetObjectByName(pcNode);
                ASSERT_NE(pkNode, nullptr) << pcNode;
                const std::string kHead = kKey.eWhere == BATCH_ROOT      ? ""
                                          : kKey.eWhere == LANDMARK_NODE ? "[General]\r\nIsLandmark=1\r\n"
                                                                         : "[General]\r\nType=VeskChunkDelimiter\r\n";
                SetNodeStringData(pkNode, (kHead + kLine).c_str());
            }
            EXPECT_EQ(Race(spRoot, kIni), PelvorDemoData::kTrackChunks);
        }
    }
}

TEST_F(DemoTrackDamageTest, DamagedChunkListsAndWaypointsThatLoadStillRace) {
    for (const char* pcName : {"ChunkDefList", "WaypointCollection"}) {
        SCOPED_TRACE(pcName);
        // The track's own record of the object, damaged, in place of the object in a fresh scene.
        SgPointer<SgNode> spScene = PelvorDemoData::BuildDemoTrackScene();
        SgAVObject* pkObject = SgDynamicCast<SgAVObject>(spScene->GetObjectByName(pcName));
        ASSERT_NE(pkObject, nullptr);
        const bool bList = SgDynamicCast<SgVeskChunkListStreamable>(pkObject) != nullptr;
        SgPointer<SgObject> spFresh = bList ? SgPointer<SgObject>(new SgVeskChunkListStreamable)
                                            : SgPointer<SgObject>(new SgVeskWaypointsStreamable);
        static_cast<SgAVObject*>(spFresh.Get())->SetName(pcName);
        const RecordFile kFile = MakeRecordFile(*pkObject, *spFresh, bList ? 8 : 4);
        std::vector<std::string> kVariants;
        for (uint32_t uiSeed = 1; uiSeed <= 30; ++uiSeed)
            kVariants.push_back(kFile.WithRecord(
                ByteDamage::Flipped(kFile.kRecord, uiSeed, kFile.uiOwnStart, kFile.kRecord.size(), 1 + static_cast<int>(uiSeed % 3))));
        for (size_t uiAt : ByteDamage::SpreadOffsets(kFile.uiOwnStart, kFile.kRecord.size(), 16))
            for (uint32_t uiWord : {0xFFFFFFFFu, 0x0000FFFFu, 0x7F800000u})
                kVariants.push_back(kFile.WithRecord(ByteDamage::WithWord(kFile.kRecord, uiAt, uiWord)));
        int iRaced = 0;
        for (const std::string& kBytes : kVariants) {
            SgPointer<SgAVObject> spLoaded = SgDynamicCast<SgAVObject>(LoadTopLevel(kBytes));
            if (!spLoaded) continue;
            SgPointer<SgNode> spRoot = PelvorDemoData::BuildDemoTrackScene();
            SgAVObject* pkOld = SgDynamicCast<SgAVObject>(spRoot->GetObjectByName(pcName));
            SgNode* pkParent = pkOld->GetParent();
            pkParent->DetachChild(pkOld);
            pkParent->AttachChild(spLoaded);
            const int iChunks = Race(spRoot, PelvorDemoData::DemoTrackIniText());
            // A list that no longer matches the chunk roots gives a track without chunks.
            EXPECT_TRUE(iChunks == 0 || iChunks == PelvorDemoData::kTrackChunks) << iChunks;
            ++iRaced;
        }
        EXPECT_GT(iRaced, 0);
    }
}

TEST_F(DemoTrackDamageTest, OddNamesAndObjectsInTheTrackSceneStillRace) {
    struct Case {
        const char* pcWhat;
        // Renames chunk root 3 to this when set.
        const char* pcChunkRootName;
        // Adds a node (or, when bShape, a triangle) of this name under "BatchRoot" when set.
        const char* pcBatchName;
        bool bShape;
        int iChunks;
    };
    const Case akCases[] = {
        {"chunk root number at the largest int", "ChunkRoot[2147483647]", nullptr, false, 0},
        {"chunk root number past any int", "ChunkRoot[99999999999]", nullptr, false, 0},
        {"chunk root without a number", "ChunkRoot[]", nullptr, false, 0},
        {"chunk root without its bracket", "ChunkRoot[3", nullptr, false, 0},
        {"chunk root with a sign", "ChunkRoot[-3]", nullptr, false, 0},
        {"a node named as batch geometry", nullptr, "BatchMgr1", false, PelvorDemoData::kTrackChunks},
        {"batch geometry of no manager", nullptr, "BatchMgr999", true, PelvorDemoData::kTrackChunks},
        {"batch geometry with a sign", nullptr, "BatchMgr-1", true, PelvorDemoData::kTrackChunks},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        SgPointer<SgNode> spRoot = PelvorDemoData::BuildDemoTrackScene();
        if (kCase.pcChunkRootName) {
            SgObject* pkChunkRoot = spRoot->GetObjectByName("ChunkRoot[3]");
            ASSERT_NE(pkChunkRoot, nullptr);
            static_cast<SgAVObject*>(pkChunkRoot)->SetName(kCase.pcChunkRootName);
        }
        if (kCase.pcBatchName) {
            SgNode* pkBatchRoot = SgDynamicCast<SgNode>(spRoot->GetObjectByName("BatchRoot"));
            ASSERT_NE(pkBatchRoot, nullptr);
            SgPointer<SgAVObject> spOdd = kCase.bShape ? static_cast<SgAVObject*>(TriangleAt(PelvorDemoData::TrackPoint(1.0f), 5.0f))
                                                       : static_cast<SgAVObject*>(MakeNode("odd"));
            spOdd->SetName(kCase.pcBatchName);
            pkBatchRoot->AttachChild(spOdd);
        }
        EXPECT_EQ(Race(spRoot, PelvorDemoData::DemoTrackIniText()), kCase.iChunks);
    }
}

namespace {

class ShadowSkinDamageTest : public RaceTrackLevelTest {};

}  // namespace

TEST_F(ShadowSkinDamageTest, ADamagedSkinThatLoadsGivesEachChunkListsWithinItsPoints) {
    const StreamClass& kClass = StreamClasses()[2];
    const RecordFile kFile = FileOf(kClass);
    std::vector<std::string> kVariants;
    for (uint32_t uiSeed = 1; uiSeed <= 60; ++uiSeed)
        kVariants.push_back(kFile.WithRecord(ByteDamage::Flipped(kFile.kRecord, uiSeed, kFile.uiOwnStart, kFile.kRecord.size(), 2)));
    for (size_t uiAt = kFile.uiOwnStart; uiAt + 4 <= kFile.kRecord.size(); uiAt += 4)
        kVariants.push_back(kFile.WithRecord(ByteDamage::WithWord(kFile.kRecord, uiAt, 0x7FFFFFF0u)));
    int iLoaded = 0;
    for (const std::string& kBytes : kVariants) {
        SgPointer<SgVeskShadowSkinStreamable> spStream = SgDynamicCast<SgVeskShadowSkinStreamable>(LoadTopLevel(kBytes));
        if (!spStream) continue;
        ++iLoaded;
        RaceTrack kTrack(4, 100.0f);
        kTrack.m_spRoot->AttachChild(spStream);
        Load(kTrack, "");
        CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(kTrack.m_spRoot, nullptr);
        m_spManager->SetShadowSkin(spSkin);
        for (int i = 0; i < System()->GetChunkCount(); ++i) {
            const CVeskRaceChunk* pkChunk = System()->GetChunk(i);
            for (const CShadowSkinTriangles* pkList : {pkChunk->m_spShadowListA.Get(), pkChunk->m_spShadowListB.Get()}) {
                ASSERT_NE(pkList, nullptr);
                for (int k = 0; k < pkList->GetIndices().GetCount(); ++k)
                    EXPECT_LT(static_cast<int64_t>(pkList->GetIndices()[k]) + 2, spSkin->m_kPoints.GetCount());
            }
        }
        CShadowSkinTriangles* apkLists[CShadowSkin::RECEIVER_LIST_COUNT] = {};
        CShadowSkin::GetReceivers(*System(), kTrack.Start(1.5f), SgPoint3(), apkLists, -1);
        m_spLevel->SetVizMgr(nullptr, nullptr);
        m_spManager = nullptr;
    }
    EXPECT_GT(iLoaded, 0);
}

namespace {

class PhysicsRootDamageTest : public ::testing::Test {
protected:
    void TearDown() override { CPhysicalGlobalOptions::Destroy(); }
};

}  // namespace

TEST_F(PhysicsRootDamageTest, DamagedSurfacesThatLoadJoinTheWorldAndCarryABody) {
    SgPointer<SgObject> spFilled = FilledPhysics();
    static_cast<SgAVObject*>(spFilled.Get())->SetName("PhysicsRoot");
    SgPointer<SgObject> spFresh = new SgVeskPhysicsStreamable;
    static_cast<SgAVObject*>(spFresh.Get())->SetName("PhysicsRoot");
    const RecordFile kFile = MakeRecordFile(*spFilled, *spFresh, 4);
    std::vector<std::string> kVariants = {kFile.Whole()};
    // Each stored float of the surfaces: not a number, the largest float.
    for (size_t uiAt = kFile.uiOwnStart; uiAt + 4 <= kFile.kRecord.size(); uiAt += 4)
        for (uint32_t uiWord : {0x7FC00000u, 0x7F7FFFFFu})
            kVariants.push_back(kFile.WithRecord(ByteDamage::WithWord(kFile.kRecord, uiAt, uiWord)));
    int iJoined = 0;
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SCOPED_TRACE(i);
        SgPointer<SgObject> spLoaded = LoadTopLevel(kVariants[i]);
        if (!spLoaded) continue;
        SgPointer<SgNode> spRoot = MakeNode("root");
        spRoot->AttachChild(static_cast<SgAVObject*>(spLoaded.Get()));
        CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(true, nullptr);
        SetSceneRoot(*spLevel, spRoot);
        spLevel->BuildPhysicsRoot();
        CPhysicalWorldManager* pkWorld = spLevel->GetPhysicsWorld();
        ASSERT_NE(pkWorld, nullptr);
        for (const char* pcName : {"TrackSurface", "Rock"}) {
            CPhysicalGeometry* pkGeometry = pkWorld->FindGeometry(pcName);
            if (!pkGeometry || !pkGeometry->GetSurface()) continue;
            ++iJoined;
            CPhysicalObjectTemplate kTemplate;
            kTemplate.m_pkGeometry = pkGeometry;
            kTemplate.fixed = true;
            pkWorld->CreateObjectFromTemplate("MapObject", kTemplate, SgPoint3());
        }
        pkWorld->Simulate(0.1f);
    }
    EXPECT_GE(iJoined, 2);
}
