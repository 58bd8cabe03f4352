/*
 * Tests the streamable node that carries named physics-kit surfaces through scene files. Names and
 * surface bytes must survive a write and a read, and damaged or cut records must fail with the
 * stream's truncated or damaged error. A level's BuildPhysicsRoot must turn the loaded node's
 * entries into geometries of its physics world and take the node out of the scene. Helpers build a
 * three-entry node, write it with the scene writer and read it back through a stream that owns the
 * result, and a last test checks that cloning a tree leaves the streamable behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/SgVeskPhysicsStreamable.h"
#include "platform/physkit/PkSurface.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/support/ByteDamage.h"

namespace SgVeskPhysicsStreamableTestFile {

namespace {

// A cube surface with the given half extent on each axis; Box(0.5f) is rebuilt later to compare
// saved bytes with the first entry's surface.
std::unique_ptr<PkSurface> Box(float fHalf) { return PkSurface::CreateBox(PkVec3(fHalf, fHalf, fHalf)); }

std::unique_ptr<PkSurface> Hull() {
    // Five points, the origin, the three unit axis points and (1,1,1), give a surface of a second
    // kind next to the boxes.
    const PkVec3 akPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    return PkSurface::CreateHull(akPoints, 5);
}

// Three entries: a box, a hull and one without a name.
SgPointer<SgVeskPhysicsStreamable> ThreeEntries() {
    SgPointer<SgVeskPhysicsStreamable> spStreamable = new SgVeskPhysicsStreamable;
    spStreamable->SetName("PhysicsRoot");
    spStreamable->AddEntry(Box(0.5f), "TrackSurface");
    spStreamable->AddEntry(Hull(), "Rock");
    // The third entry's empty name checks that an empty name is written and read back as empty
    // rather than lost.
    spStreamable->AddEntry(Box(2.0f), "");
    return spStreamable;
}

// Writes the object as the only top-level object and returns the file's bytes, so a saved and a
// reloaded node can be compared byte for byte.
std::string FileOf(SgObject* pkObject) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkObject);
    return kWriter.Write();
}

// Returns null unless the bytes load and hold exactly one top-level object of this type; the
// result belongs to kStream, so the stream must outlive every use of the pointer.
SgVeskPhysicsStreamable* LoadedFrom(SgStream& kStream, const std::string& kBytes) {
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() != 1) return nullptr;
    return SgDynamicCast<SgVeskPhysicsStreamable>(kStream.GetTopLevelObjectAt(0));
}

}  // namespace

TEST(SgVeskPhysicsStreamable, ThreeEntriesComeBackWithTheirNamesAndTheSameSurfaceBytes) {
    SgPointer<SgVeskPhysicsStreamable> spSaved = ThreeEntries();
    SgStream kStream;
    SgVeskPhysicsStreamable* pkLoaded = LoadedFrom(kStream, FileOf(spSaved));
    ASSERT_NE(pkLoaded, nullptr) << SgStream::LastErrorText();
    ASSERT_EQ(pkLoaded->GetEntryCount(), 3);
    EXPECT_STREQ(pkLoaded->GetName(), "PhysicsRoot");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(pkLoaded->GetEntry(i)->kName.GetText(), spSaved->GetEntry(i)->kName.GetText());
        ASSERT_NE(pkLoaded->GetEntry(i)->pkSurface, nullptr);
        // Surfaces are compared by their saved bytes because loading builds new surface objects,
        // not the saved ones.
        EXPECT_EQ(pkLoaded->GetEntry(i)->pkSurface->Save(), spSaved->GetEntry(i)->pkSurface->Save());
    }
    EXPECT_STREQ(pkLoaded->GetEntry(2)->kName.GetText(), "");
    // Index 3 is one past the last entry and yields null.
    EXPECT_EQ(pkLoaded->GetEntry(3), nullptr);
    // Equal means the very same surfaces, not copies of them.
    EXPECT_FALSE(pkLoaded->IsEqual(spSaved));
    EXPECT_TRUE(spSaved->IsEqual(spSaved));
    // Saving the loaded node writes the same file again.
    EXPECT_EQ(FileOf(pkLoaded), FileOf(spSaved));
}

TEST(SgVeskPhysicsStreamable, TruncatedDamagedAndOversizedRecordsFailTheLoad) {
    const std::string kGood = FileOf(ThreeEntries());
    // The first surface starts with the kit's magic; its size word is just before it.
    const size_t uiMagic = kGood.find("PKSF");
    ASSERT_NE(uiMagic, std::string::npos);
    const size_t uiSizeField = uiMagic - 4;
    const size_t uiCountField = uiSizeField - 4;
    const uint32_t uiSize = static_cast<uint32_t>(Box(0.5f)->Save().size());
    // The first entry's name length word follows its surface, whose bytes are those of Box(0.5f),
    // so it lies uiSize bytes past the magic.
    const size_t uiNameField = uiMagic + uiSize;

    struct Case {
        const char* pcWhat;
        size_t uiOffset;
        uint32_t uiValue;
        int iError;
    };
    // Values that reach past the end of the data must give ERROR_TRUNCATED; values that fit but
    // contradict the surface's own layout must give ERROR_DAMAGED.
    constexpr int T = SgStream::ERROR_TRUNCATED, D = SgStream::ERROR_DAMAGED;
    const Case kCases[] = {
        {"entry count beyond the file", uiCountField, 0x40000000u, T},
        {"surface size beyond the file", uiSizeField, 0xfffffff0u, T},
        {"surface size one short of the surface's own", uiSizeField, uiSize - 4, D},
        {"surface size below a surface header", uiSizeField, 8, D},
        {"size word disagreeing with the size", uiMagic + PkSurface::kSizeWordOffset, (uiSize + 4) << 8, D},
        {"damaged magic", uiMagic, 0x12345678u, D},
        {"name length beyond the file", uiNameField, 0x7fffffffu, T},
        {"name length of -1", uiNameField, 0xffffffffu, T},
    };
    for (const Case& kCase : kCases) {
        // Each case changes one word of a copy of the good file, so exactly one field is wrong per
        // load.
        const std::string kBytes = ByteDamage::WithWord(kGood, kCase.uiOffset, kCase.uiValue);
        SgStream kStream;
        EXPECT_EQ(LoadedFrom(kStream, kBytes), nullptr) << kCase.pcWhat;
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError) << kCase.pcWhat;
    }
    // Every cut inside the record is refused too.
    for (size_t uiLength = uiCountField; uiLength < kGood.size(); uiLength += 7) {
        SgStream kStream;
        // Lengths step by 7 from the count field to the end, so cuts fall inside the count, size,
        // surface and name fields alike, and each must report truncation.
        EXPECT_EQ(LoadedFrom(kStream, kGood.substr(0, uiLength)), nullptr) << uiLength;
        EXPECT_EQ(SgStream::LastErrorCode(), T) << uiLength;
    }
    SgStream kStream;
    // The undamaged bytes still load, so the failures above come from the damage alone.
    EXPECT_NE(LoadedFrom(kStream, kGood), nullptr);
}

namespace {

class PhysicsRootTest : public ::testing::Test {
protected:
    // Destroying the global options after each test keeps one test's physics settings from
    // reaching the next.
    void TearDown() override { CPhysicalGlobalOptions::Destroy(); }

    // A scene whose "PhysicsRoot" holds the three entries, read back from its file.
    void LoadScene(CVeskGameLevel& kLevel) {
        SgPointer<SgNode> spRoot = new SgNode;
        spRoot->SetName("root");
        spRoot->AttachChild(ThreeEntries());
        // The "other" sibling checks that only the streamable leaves the scene.
        spRoot->AttachChild(MakeNode("other"));
        // The tree goes through a scene file so the level meets a streamable read from bytes, not
        // the one built in memory.
        SgPointer<SgNode> spLoaded = ThroughSceneFile(spRoot);
        ASSERT_TRUE(spLoaded);
        SetSceneRoot(kLevel, spLoaded);
    }
};

}  // namespace

TEST_F(PhysicsRootTest, NewNamesBecomeGeometriesKnownNamesStayAndTheNodeGoes) {
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(true, nullptr);
    LoadScene(*spLevel);
    CPhysicalWorldManager* pkWorld = spLevel->GetPhysicsWorld();
    // "rock" exists before the build; the entry named "Rock" then matches it, and the test expects
    // the existing geometry and its box surface to be kept, not replaced.
    CPhysicalGeometry* pkOld =
        pkWorld->AddPrimitiveGeometry("rock", CPhysicalGeometry::KIND_BOX, SgPoint3(1, 1, 1), SgPoint3());
    const std::vector<uint8_t> kOldSurface = pkOld->GetSurface()->Save();
    spLevel->BuildPhysicsRoot();

    EXPECT_EQ(spLevel->GetScene()->GetRoot()->GetObjectByName("PhysicsRoot"), nullptr);
    EXPECT_NE(spLevel->GetScene()->GetRoot()->GetObjectByName("other"), nullptr);
    CPhysicalGeometry* pkTrack = pkWorld->FindGeometry("TrackSurface");
    ASSERT_NE(pkTrack, nullptr);
    // The new geometry is of kind KIND_NO_SURFACE yet holds the moved surface, whose bytes equal
    // those of Box(0.5f).
    EXPECT_EQ(pkTrack->GetKind(), CPhysicalGeometry::KIND_NO_SURFACE);
    ASSERT_NE(pkTrack->GetSurface(), nullptr);
    EXPECT_EQ(pkTrack->GetSurface()->Save(), Box(0.5f)->Save());
    EXPECT_EQ(pkWorld->FindGeometry("rock"), pkOld);
    EXPECT_EQ(pkOld->GetSurface()->Save(), kOldSurface);
    ASSERT_NE(pkWorld->FindGeometry(""), nullptr);
    // Three geometries: TrackSurface, the old "rock" and the one for the unnamed entry.
    EXPECT_EQ(pkWorld->GetGeometryCount(), 3);

    // A body over the moved surface rests on it.
    CPhysicalObjectTemplate kTemplate;
    kTemplate.m_pkGeometry = pkTrack;
    kTemplate.fixed = true;
    CPhysicalObject* pkObject = pkWorld->CreateObjectFromTemplate("MapObject", kTemplate, SgPoint3());
    ASSERT_NE(pkObject->GetKitObject(), nullptr);
}

TEST_F(PhysicsRootTest, ALevelWithoutPhysicsStillRemovesTheNode) {
    // A level built with false has no physics world, and BuildPhysicsRoot still removes the node.
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    LoadScene(*spLevel);
    spLevel->BuildPhysicsRoot();
    EXPECT_EQ(spLevel->GetScene()->GetRoot()->GetObjectByName("PhysicsRoot"), nullptr);
    EXPECT_EQ(spLevel->GetPhysicsWorld(), nullptr);
}

// The streamable owns its surfaces and has no copy of its own: cloning a tree that holds it leaves
// it out of the clone, so no surface ever has two owners.
TEST(SgVeskPhysicsStreamable, CloningATreeLeavesTheStreamableWithItsSource) {
    SgPointer<SgNode> spRoot = new SgNode;
    SgPointer<SgVeskPhysicsStreamable> spStreamable = ThreeEntries();
    spRoot->AttachChild(spStreamable);
    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(spRoot->Clone());
    ASSERT_NE(spClone.Get(), nullptr);
    ASSERT_NE(spClone.Get(), spRoot.Get());
    // The clone has no children: the streamable is left out rather than copied.
    EXPECT_EQ(spClone->GetChildCount(), 0u);
    EXPECT_EQ(spRoot->GetAt(0), spStreamable.Get());
    // Cloning the streamable itself returns the same object, which keeps all three surfaces.
    EXPECT_EQ(spStreamable->Clone(), spStreamable.Get());
    ASSERT_EQ(spStreamable->GetEntryCount(), 3);
    EXPECT_NE(spStreamable->GetEntry(0)->pkSurface, nullptr);
}

}  // namespace SgVeskPhysicsStreamableTestFile
