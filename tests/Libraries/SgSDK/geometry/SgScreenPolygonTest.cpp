// Screen polygons: their arrays and render state, cloning and equality, their records in current
// and older files, their death as renderers see it, and how a camera hands them to the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgScreenPolygonTestFile {

namespace {

// Fixture arrays for four-vertex polygons. Each colour has its own alpha (1, 0.5, 0.25, 0), so a
// dropped or swapped colour entry changes a comparison.
const SgPoint3 CORNERS[4] = {SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(1.0f, 1.0f, 0.5f),
                             SgPoint3(0.0f, 1.0f, 0.0f)};
const SgPoint2 TEXELS[4] = {SgPoint2(0.0f, 1.0f), SgPoint2(1.0f, 1.0f), SgPoint2(1.0f, 0.0f), SgPoint2(0.0f, 0.0f)};
const SgColorA COLORS[4] = {SgColorA(1.0f, 0.0f, 0.0f, 1.0f), SgColorA(0.0f, 1.0f, 0.0f, 0.5f),
                            SgColorA(0.0f, 0.0f, 1.0f, 0.25f), SgColorA(1.0f, 1.0f, 1.0f, 0.0f)};

// Files at this version write each array-presence field as a four-byte word. Newer files write one
// byte each: the test below expects 8 zero bytes here and 2 in the newest format for a polygon
// with no texels or colours.
constexpr unsigned int VERSION_BEFORE_BYTE_PRESENCE = SgMakeVersion(4, 0, 0, 2);

// Texturing and fade properties have no record of their own yet; until they do, their records
// here are the property base's, so that polygons holding the default ones can be loaded.
template <class T>
SgObject* CreateInterim() {
    // Registered below as the loader for the class's RTTI name, so a record with that name makes a
    // default-constructed T.
    return new T;
}

// Resets the camera and render-state globals before each test, so attachments and current states
// from one test cannot show up in another.
class SgScreenPolygonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        // Registration is skipped when a loader already exists under the name. This keeps a second
        // test's SetUp from registering twice, and leaves a real loader in place if one is
        // present.
        if (!SgStream::FindLoader("SgTexturingProperty")) {
            SgStream::RegisterLoader(SgTexturingProperty::ms_RTTI.GetName(), &CreateInterim<SgTexturingProperty>);
        }
        if (!SgStream::FindLoader("SgFadeProperty")) {
            SgStream::RegisterLoader(SgFadeProperty::ms_RTTI.GetName(), &CreateInterim<SgFadeProperty>);
        }
    }
    // The reset is repeated after the test, so polygons still attached to a camera are not left in
    // the globals between tests.
    void TearDown() override { SgCameraState::ResetForTests(); }
};

// A renderer that keeps what it finds in the polygons it is handed.
class PolygonRenderer : public RecordingRenderer {
public:
    // A snapshot taken during the call. The arrays are copied because a purged polygon is
    // destroyed once the call returns. The state pointer is only kept for identity checks.
    struct Seen {
        std::vector<SgPoint3> kVertices;
        std::vector<SgColorA> kColors;
        std::vector<SgPoint2> kTexels;
        SgPropertyState* pkState;
    };
    // The base class is called first, so the shared log holds the call before the arrays are
    // captured.
    void RenderScreenPolygon(SgScreenPolygon* pkPolygon) override {
        RecordingRenderer::RenderScreenPolygon(pkPolygon);
        m_kDrawn.push_back(Take(pkPolygon));
    }
    void PurgeScreenPolygon(SgScreenPolygon* pkPolygon) override {
        RecordingRenderer::PurgeScreenPolygon(pkPolygon);
        m_kPurged.push_back(Take(pkPolygon));
    }
    // Uses the renderer's current property state at the moment of the call. A null array leaves
    // its vector empty, so a polygon without colours yields an empty kColors rather than n
    // entries.
    Seen Take(const SgScreenPolygon* pkPolygon) const {
        Seen kSeen{{}, {}, {}, GetCurrentPropertyState()};
        const unsigned short n = pkPolygon->GetVertexCount();
        if (pkPolygon->GetVertices()) kSeen.kVertices.assign(pkPolygon->GetVertices(), pkPolygon->GetVertices() + n);
        if (pkPolygon->GetColors()) kSeen.kColors.assign(pkPolygon->GetColors(), pkPolygon->GetColors() + n);
        if (pkPolygon->GetTextures()) kSeen.kTexels.assign(pkPolygon->GetTextures(), pkPolygon->GetTextures() + n);
        return kSeen;
    }
    std::vector<Seen> m_kDrawn;
    std::vector<Seen> m_kPurged;
};

// Builds a polygon with all three arrays plus two set properties: alpha with blending on, and a
// vertex-colour property. Tests use it as the fully populated case.
SgScreenPolygon* NewTile() {
    SgScreenPolygon* pkPolygon = new SgScreenPolygon(4, CORNERS, TEXELS, COLORS);
    SgPropertyState* pkState = pkPolygon->GetPropertyState();
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkState->SetProperty(pkAlpha);
    pkState->SetProperty(new SgVertexColorProperty);
    return pkPolygon;
}

// Writes one object as the only top-level object, at the newest version unless a version is given,
// and returns the file's bytes.
std::string Write(SgObject* pkObject, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkObject);
    return kWriter.Write();
}

// Returns null if loading fails, if the file has anything other than exactly one top-level object,
// or if that object is not a screen polygon.
SgPointer<SgScreenPolygon> Load(const std::string& kBytes) {
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() != 1) return nullptr;
    return SgDynamicCast<SgScreenPolygon>(kStream.GetTopLevelObjectAt(0));
}

// A file of whole records given as bytes, with the first object as the top-level one.
std::string HandFile(unsigned int uiVersion, const std::vector<std::string>& kRecords) {
    // Layout: header line, version word, record count, the records, then a top-level count of 1
    // and index 0. For example, three records give a count word of 3, and record 0 becomes the
    // top-level object.
    std::string kFile = SgSceneFileWriter::DefaultHeaderLine(uiVersion) + SgBytesU32(uiVersion) +
                        SgBytesU32(static_cast<uint32_t>(kRecords.size()));
    for (const std::string& kRecord : kRecords) kFile += kRecord;
    return kFile + SgBytesU32(1) + SgBytesU32(0);
}

// Three 32-bit floats in x, y, z order, the vertex layout the hand-built records below rely on.
std::string PointBytes(const SgPoint3& p) { return SgBytesF32(p.x) + SgBytesF32(p.y) + SgBytesF32(p.z); }

// The same arrays and, slot by slot, properties of the same class and value.
void ExpectSameContent(const SgScreenPolygon& kA, const SgScreenPolygon& kB) {
    // The ASSERTs return from this helper only, and the calling test goes on. Arrays are compared
    // by presence and then by value, element by element. Properties are compared by value through
    // IsEqual, so separate objects with equal settings pass. Every slot must be non-null in both
    // polygons.
    ASSERT_EQ(kA.GetVertexCount(), kB.GetVertexCount());
    const unsigned short n = kA.GetVertexCount();
    ASSERT_EQ(!kA.GetVertices(), !kB.GetVertices());
    ASSERT_EQ(!kA.GetTextures(), !kB.GetTextures());
    ASSERT_EQ(!kA.GetColors(), !kB.GetColors());
    for (unsigned short i = 0; i < n; ++i) {
        EXPECT_EQ(kA.GetVertices()[i], kB.GetVertices()[i]) << i;
        if (kA.GetTextures()) {
            EXPECT_EQ(kA.GetTextures()[i], kB.GetTextures()[i]) << i;
        }
        if (kA.GetColors()) {
            EXPECT_EQ(kA.GetColors()[i], kB.GetColors()[i]) << i;
        }
    }
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        const SgProperty* pkA = kA.GetPropertyState()->GetProperty(i);
        const SgProperty* pkB = kB.GetPropertyState()->GetProperty(i);
        ASSERT_TRUE(pkA && pkB) << i;
        EXPECT_TRUE(pkA->IsEqual(pkB)) << i;
    }
}

}  // namespace

// Overwriting the caller's first corner after construction must leave the polygon's first vertex
// at CORNERS[0], which shows the polygon holds its own copy. The null texture array stays null and
// the flags start at 0.
TEST_F(SgScreenPolygonTest, ConstructionCopiesTheArraysGiven) {
    SgPoint3 akCorners[4] = {CORNERS[0], CORNERS[1], CORNERS[2], CORNERS[3]};
    const SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(4, akCorners, nullptr, COLORS);
    akCorners[0] = SgPoint3(9.0f, 9.0f, 9.0f);
    ASSERT_EQ(spPolygon->GetVertexCount(), 4);
    EXPECT_NE(spPolygon->GetVertices(), akCorners);
    EXPECT_EQ(spPolygon->GetVertices()[0], CORNERS[0]);
    EXPECT_EQ(spPolygon->GetVertices()[3], CORNERS[3]);
    EXPECT_EQ(spPolygon->GetTextures(), nullptr);
    EXPECT_EQ(spPolygon->GetColors()[2], COLORS[2]);
    EXPECT_EQ(spPolygon->GetFlags(), 0);

    // A render state of its own, every slot at the default property.
    SgPropertyState* pkState = spPolygon->GetPropertyState();
    ASSERT_TRUE(pkState);
    // A count of 1 means the polygon holds the only reference to its state.
    EXPECT_EQ(pkState->GetRefCount(), 1u);
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i)
        EXPECT_EQ(pkState->GetProperty(i), SgPropertyState::GetDefaultProperty(i));

    // The factory used by the loader gives a polygon with no vertices and a null vertex array, but
    // still a state of default properties.
    const SgPointer<SgScreenPolygon> spEmpty = SgDynamicCast<SgScreenPolygon>(SgScreenPolygon::CreateObject());
    ASSERT_TRUE(spEmpty);
    EXPECT_EQ(spEmpty->GetVertexCount(), 0);
    EXPECT_EQ(spEmpty->GetVertices(), nullptr);
    ASSERT_TRUE(spEmpty->GetPropertyState());
    EXPECT_EQ(spEmpty->GetPropertyState()->GetAlpha(), SgPropertyState::GetDefaultProperty(SgProperty::ALPHA));
}

// Both renderers label the same polygon, and each must get one purge call, A before B. The
// captured corners and colours show the arrays were still readable during the purge.
TEST_F(SgScreenPolygonTest, RenderersAreToldOfTheDeathWhileTheArraysStillExist) {
    std::vector<std::string> kCalls;
    const SgPointer<PolygonRenderer> spA = new PolygonRenderer;
    const SgPointer<PolygonRenderer> spB = new PolygonRenderer;
    spA->SetSharedLog(&kCalls, "A");
    spB->SetSharedLog(&kCalls, "B");
    SgPointer<SgScreenPolygon> spPolygon = NewTile();
    spA->Label(spPolygon.Get(), "tile");
    spB->Label(spPolygon.Get(), "tile");
    // Dropping the last reference destroys the polygon, which triggers the purge calls checked
    // next.
    spPolygon = nullptr;
    EXPECT_EQ(kCalls, (std::vector<std::string>{"A: PurgeScreenPolygon(tile)", "B: PurgeScreenPolygon(tile)"}));
    ASSERT_EQ(spA->m_kPurged.size(), 1u);
    EXPECT_EQ(spA->m_kPurged[0].kVertices, std::vector<SgPoint3>(CORNERS, CORNERS + 4));
    EXPECT_EQ(spB->m_kPurged[0].kColors, std::vector<SgColorA>(COLORS, COLORS + 4));
}

// Polygons are drawn in the order they were attached: the tile is m_kDrawn[0] and the plain
// triangle is m_kDrawn[1].
TEST_F(SgScreenPolygonTest, ACameraDrawsItsPolygonsWithTheirVerticesColoursAndState) {
    const SgPointer<PolygonRenderer> spRenderer = new PolygonRenderer;
    const SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetRenderer(spRenderer);
    const SgPointer<SgScreenPolygon> spTile = NewTile();
    const SgPoint3 akTriangle[3] = {SgPoint3(0.1f, 0.1f, 0.0f), SgPoint3(0.9f, 0.1f, 0.0f), SgPoint3(0.5f, 0.9f, 0.0f)};
    const SgPointer<SgScreenPolygon> spPlain = new SgScreenPolygon(3, akTriangle, nullptr, nullptr);
    spCamera->AttachScreenPolygon(spTile);
    spCamera->AttachScreenPolygon(spPlain);

    ASSERT_TRUE(spCamera->Render());
    ASSERT_EQ(spRenderer->m_kDrawn.size(), 2u);
    const PolygonRenderer::Seen& kTile = spRenderer->m_kDrawn[0];
    EXPECT_EQ(kTile.kVertices, std::vector<SgPoint3>(CORNERS, CORNERS + 4));
    EXPECT_EQ(kTile.kTexels, std::vector<SgPoint2>(TEXELS, TEXELS + 4));
    EXPECT_EQ(kTile.kColors, std::vector<SgColorA>(COLORS, COLORS + 4));
    // The renderer's current state during the draw is the polygon's own state object, not a copy
    // of it.
    EXPECT_EQ(kTile.pkState, spTile->GetPropertyState());
    EXPECT_TRUE(kTile.pkState->GetAlpha()->GetAlphaBlending());
    const PolygonRenderer::Seen& kPlain = spRenderer->m_kDrawn[1];
    EXPECT_EQ(kPlain.kVertices, std::vector<SgPoint3>(akTriangle, akTriangle + 3));
    // A polygon built without colours reaches the renderer with no colour array at all.
    EXPECT_TRUE(kPlain.kColors.empty());
    EXPECT_EQ(kPlain.pkState, spPlain->GetPropertyState());
}

// A clone gets new arrays and a new state object. Each slot of that state points to the same
// property object as the source, so IsEqual holds.
TEST_F(SgScreenPolygonTest, ClonesCopyTheArraysAndShareTheProperties) {
    const SgPointer<SgScreenPolygon> spSource = NewTile();
    const SgPointer<SgScreenPolygon> spClone = SgDynamicCast<SgScreenPolygon>(spSource->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_NE(spClone->GetVertices(), spSource->GetVertices());
    EXPECT_NE(spClone->GetColors(), spSource->GetColors());
    EXPECT_NE(spClone->GetPropertyState(), spSource->GetPropertyState());
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        EXPECT_EQ(spClone->GetPropertyState()->GetProperty(i), spSource->GetPropertyState()->GetProperty(i)) << i;
    }
    EXPECT_TRUE(spClone->IsEqual(spSource));
    ExpectSameContent(*spClone, *spSource);

    // Changing the clone's state leaves the source's alone.
    spClone->GetPropertyState()->SetProperty(new SgWireframeProperty);
    EXPECT_EQ(spSource->GetPropertyState()->GetProperty(SgProperty::WIREFRAME),
              SgPropertyState::GetDefaultProperty(SgProperty::WIREFRAME));
    EXPECT_FALSE(spClone->IsEqual(spSource));
}

// Equality needs the same vertex count, the same array presence, equal values in every array, and
// the identical property object in each slot.
TEST_F(SgScreenPolygonTest, EqualityNeedsEqualArraysAndTheSamePropertyObjects) {
    const SgPointer<SgScreenPolygon> spA = new SgScreenPolygon(4, CORNERS, TEXELS, nullptr);
    const auto Other = [](unsigned short n, const SgPoint3* pkVertex, const SgPoint2* pkTexture,
                          const SgColorA* pkColor) {
        return SgPointer<SgScreenPolygon>(new SgScreenPolygon(n, pkVertex, pkTexture, pkColor));
    };
    EXPECT_TRUE(spA->IsEqual(Other(4, CORNERS, TEXELS, nullptr)));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    EXPECT_FALSE(spA->IsEqual(SgPointer<SgNode>(new SgNode)));
    EXPECT_FALSE(spA->IsEqual(Other(3, CORNERS, TEXELS, nullptr)));
    EXPECT_FALSE(spA->IsEqual(Other(4, CORNERS, nullptr, nullptr)));
    // Adding a colour array where spA has none is enough to break equality, even with the same
    // vertices and texels.
    EXPECT_FALSE(spA->IsEqual(Other(4, CORNERS, TEXELS, COLORS)));
    const SgPoint3 akMoved[4] = {CORNERS[0], CORNERS[1], CORNERS[2], SgPoint3(0.0f, 1.0f, 0.25f)};
    EXPECT_FALSE(spA->IsEqual(Other(4, akMoved, TEXELS, nullptr)));
    const SgPoint2 akShifted[4] = {TEXELS[0], TEXELS[1], TEXELS[2], SgPoint2(0.5f, 0.0f)};
    EXPECT_FALSE(spA->IsEqual(Other(4, CORNERS, akShifted, nullptr)));

    // Properties of equal value in different objects do not make equal polygons.
    const SgPointer<SgScreenPolygon> spB = Other(4, CORNERS, TEXELS, nullptr);
    spA->GetPropertyState()->SetProperty(new SgWireframeProperty);
    spB->GetPropertyState()->SetProperty(new SgWireframeProperty);
    EXPECT_TRUE(spA->GetPropertyState()->GetWireframe()->IsEqual(spB->GetPropertyState()->GetWireframe()));
    EXPECT_FALSE(spA->IsEqual(spB));
    // Sharing spA's wireframe object makes the polygons equal, while an equal-valued but separate
    // object did not.
    spB->GetPropertyState()->SetProperty(spA->GetPropertyState()->GetWireframe());
    EXPECT_TRUE(spA->IsEqual(spB));
}

// The polygon's lines must be the last in the list: one title line, four array lines, then
// thirteen property lines, 18 in all.
TEST_F(SgScreenPolygonTest, ViewerStringsListArraysAndProperties) {
    const SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(4, CORNERS, nullptr, nullptr);
    SgTArray<char*> kStrings(8, 8);
    spPolygon->GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    const auto itTitle = std::find(kLines.begin(), kLines.end(), "--- SgScreenPolygon ---");
    ASSERT_NE(itTitle, kLines.end());
    ASSERT_EQ(kLines.end() - itTitle, 1 + 4 + 13);
    EXPECT_EQ(itTitle[1], "m_usVertices = 4");
    EXPECT_EQ(itTitle[2].rfind("m_pVertex = ", 0), 0u);
    char acNull[32];
    // The expected text for a null pointer is made with %p, since its printed form differs by
    // platform.
    snprintf(acNull, sizeof acNull, "%p", static_cast<const void*>(nullptr));
    EXPECT_EQ(itTitle[3], std::string("m_pTexture = ") + acNull);
    EXPECT_EQ(itTitle[4], std::string("m_pColor = ") + acNull);
    EXPECT_EQ(itTitle[5].rfind("SgAlphaProperty = ", 0), 0u);
    // The last of the thirteen property lines, after SgAlphaProperty at itTitle[5].
    EXPECT_EQ(itTitle[17].rfind("SgFadeProperty = ", 0), 0u);
}

// Covers four versions, from newest to oldest, and three polygons: a full tile, vertices only, and
// no vertices. Writing the loaded polygon again must give the same bytes, and flags always come
// back as 0.
TEST_F(SgScreenPolygonTest, RecordsRoundTripInCurrentAndOlderFiles) {
    for (unsigned int uiVersion : {SgStream::NEWEST_VERSION, SgMakeVersion(4, 1, 0, 0), VERSION_BEFORE_BYTE_PRESENCE,
                                   SgStream::OLDEST_VERSION}) {
        SCOPED_TRACE(SgSceneFileWriter::DefaultHeaderLine(uiVersion));
        for (SgPointer<SgScreenPolygon> spOriginal :
             {SgPointer<SgScreenPolygon>(NewTile()),
              SgPointer<SgScreenPolygon>(new SgScreenPolygon(3, CORNERS, nullptr, nullptr)),
              SgPointer<SgScreenPolygon>(new SgScreenPolygon(0, nullptr, nullptr, nullptr))}) {
            const std::string kBytes = Write(spOriginal, uiVersion);
            const SgPointer<SgScreenPolygon> spLoaded = Load(kBytes);
            ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
            ExpectSameContent(*spLoaded, *spOriginal);
            EXPECT_EQ(spLoaded->GetFlags(), 0);
            EXPECT_EQ(Write(spLoaded, uiVersion), kBytes);
        }
    }
}

TEST_F(SgScreenPolygonTest, PresenceFieldsAreBytesNowAndWordsInOldFiles) {
    // One vertex and no texels or colours, so the presence fields are all zero and the record
    // length depends only on their width.
    const SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(1, CORNERS + 2, nullptr, nullptr);
    std::string kThirteenNullLinks = SgBytesU32(13);
    for (int i = 0; i < 13; ++i) kThirteenNullLinks += SgBytesU32(~0u);
    // No stream registration: every property link is written as -1.
    EXPECT_EQ(SgRecordBytes(*spPolygon), SgBytesString("SgScreenPolygon") + SgBytesU16(1) + PointBytes(CORNERS[2]) +
                                             std::string(2, '\0') + kThirteenNullLinks);
    EXPECT_EQ(SgRecordBytes(*spPolygon, VERSION_BEFORE_BYTE_PRESENCE), SgBytesString("SgScreenPolygon") +
                                                                           SgBytesU16(1) + PointBytes(CORNERS[2]) +
                                                                           std::string(8, '\0') + kThirteenNullLinks);

    // Any non-zero word of an old file means present.
    const std::string kOld =
        HandFile(VERSION_BEFORE_BYTE_PRESENCE,
                 {SgBytesString("SgScreenPolygon") + SgBytesU16(1) + PointBytes(CORNERS[1]) + SgBytesU32(0x100) +
                  SgBytesF32(0.25f) + SgBytesF32(0.75f) + SgBytesU32(0) + SgBytesU32(0)});
    // The hand-built record has the texture word 0x100, which is non-zero even though its lowest
    // eight bits are zero. One texel (0.25, 0.75) follows, then a colour word of 0 and a link
    // count of 0. So texels load, colours stay null, and every slot keeps its default.
    const SgPointer<SgScreenPolygon> spOld = Load(kOld);
    ASSERT_TRUE(spOld) << SgStream::LastErrorText();
    ASSERT_TRUE(spOld->GetTextures());
    EXPECT_EQ(spOld->GetTextures()[0], SgPoint2(0.25f, 0.75f));
    EXPECT_EQ(spOld->GetColors(), nullptr);
    // With no property links the polygon keeps its default state.
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        EXPECT_EQ(spOld->GetPropertyState()->GetProperty(i), SgPropertyState::GetDefaultProperty(i));
    }
}

// Each linked property lands in the slot of its own type, whatever its position in the link list.
// Slots that get no link keep their default property.
TEST_F(SgScreenPolygonTest, LinkedPropertiesGoToTheSlotOfTheirType) {
    SgPointer<SgWireframeProperty> spWireframe = new SgWireframeProperty;
    spWireframe->SetWireframe(true);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    // Three links: 1 is the wireframe record, ~0u means no object, and 2 is the alpha record. Fade
    // is not linked, so it stays at its default.
    const std::string kPolygon = SgBytesString("SgScreenPolygon") + SgBytesU16(1) + PointBytes(CORNERS[0]) +
                                 std::string(2, '\0') + SgBytesU32(3) + SgBytesU32(1) + SgBytesU32(~0u) + SgBytesU32(2);
    const SgPointer<SgScreenPolygon> spLoaded =
        Load(HandFile(SgStream::NEWEST_VERSION, {kPolygon, SgRecordBytes(*spWireframe), SgRecordBytes(*spAlpha)}));
    ASSERT_TRUE(spLoaded) << SgStream::LastErrorText();
    const SgPropertyState* pkState = spLoaded->GetPropertyState();
    ASSERT_TRUE(pkState->GetWireframe());
    EXPECT_TRUE(pkState->GetWireframe()->IsEqual(spWireframe));
    EXPECT_NE(pkState->GetWireframe(), SgPropertyState::GetDefaultProperty(SgProperty::WIREFRAME));
    EXPECT_TRUE(pkState->GetAlpha()->IsEqual(spAlpha));
    EXPECT_EQ(pkState->GetFade(), SgPropertyState::GetDefaultProperty(SgProperty::FADE));

    // A link to something that is not a property damages the file.
    const std::string kBadLink =
        SgBytesString("SgScreenPolygon") + SgBytesU16(0) + std::string(2, '\0') + SgBytesU32(1) + SgBytesU32(1);
    SgStream kStream;
    // The one link points to record 1, which is a screen polygon and not a property. The load must
    // fail, and the error must be reported as damage.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, HandFile(SgStream::NEWEST_VERSION, {kBadLink, SgRecordBytes(*spLoaded)})));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
}

// Each prefix of a valid file, from the bare header up to one byte short of the full file, must
// fail to load.
TEST_F(SgScreenPolygonTest, TruncatedRecordsFailWithoutReadingPastTheFile) {
    const std::string kBytes = Write(SgPointer<SgScreenPolygon>(NewTile()));
    const size_t uiHeader = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
    for (size_t uiLength = uiHeader; uiLength < kBytes.size(); ++uiLength) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiLength))) << uiLength;
    }
    // A vertex count far beyond the file.
    const std::string kHuge = SgBytesString("SgScreenPolygon") + SgBytesU16(0xFFFF) + PointBytes(CORNERS[0]);
    SgStream kStream;
    // The record claims 0xFFFF vertices but holds only one point. The load must stop with a
    // truncation error rather than read past the end of the file.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, HandFile(SgStream::NEWEST_VERSION, {kHuge})));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
}

}  // namespace SgScreenPolygonTestFile
