// Sirens made from a police car's scene: their coronas lit in turn, the lenses glowing with them,
// the siren sound at the car, and glowing objects themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CGlowableObject.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/vehicles/graphics/CGOSirene.h"
#include "game/vehicles/graphics/CGOSireneType.h"
#include "game/vehicles/graphics/CVehicleSireneAdapter.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "shell/CVeskSgScene.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/shell/SceneTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace CGOSireneTestFile {

namespace {

// An empty INI adds no extra data at all, so such a node carries no INI.
SgPointer<SgNode> Node(const char* pcName, const std::string& kIni = "") {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (!kIni.empty()) spNode->AddExtraData(new SgStringExtraData(kIni.c_str()));
    return spNode;
}

// A shape with a 2 x 2 texture in its base map, clamped, bilinear, on coordinate set 1.
SgPointer<SgTriShape> TexturedShape(const char* pcName) {
    SgPointer<SgTriShape> spShape = MakeTriangles(pcName, 1);
    // 2 x 2 texels of 4 bytes each, 16 bytes in all, filled with one byte value so the texture has
    // known contents.
    SgPointer<SgPixelData> spTexels = new SgPixelData(2, 2, SgPixelFormat::RGBA32, 1);
    std::memset(spTexels->GetPixels(), 0x80, 2 * 2 * 4);
    auto* pkTexturing = new SgTexturingProperty(spTexels);
    // These base map settings are the ones the glow map is later expected to copy.
    pkTexturing->GetBaseMap()->SetClampMode(SgTexturingProperty::CLAMP_S_WRAP_T);
    pkTexturing->GetBaseMap()->SetFilterMode(SgTexturingProperty::FILTER_BILERP);
    pkTexturing->GetBaseMap()->SetTextureIndex(1);
    spShape->AttachProperty(pkTexturing);
    return spShape;
}

std::string Corona(int iId) {
    // A corona child of the siren; the id in its [sirene] section decides its place among the
    // siren's entries.
    return "[General]\r\nType=Corona\r\n[sirene]\r\nid=" + std::to_string(iId) + "\r\n";
}

std::string Lens(int iCount, const char* pcList) {
    // A lens that glows with the listed corona ids; connectioncount gives how many entries the
    // comma list holds.
    return "[sirene]\r\nglowable=true\r\nconnectioncount=" + std::to_string(iCount) + "\r\nconnectedtocorona=" + pcList +
           "\r\n";
}

class SirenTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // The corona type is registered beside the siren type; the siren's children with
        // Type=Corona become corona objects in the tests below.
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectCoronaType));
        m_pkType = new CGOSireneType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    void TearDown() override {
        // The adapter, level and car are released before the base TearDown runs.
        m_spAdapter = nullptr;
        m_spLevel = nullptr;
        m_spCar = nullptr;
        GameIniDiskTest::TearDown();
    }

    // A police car whose light bar holds coronas of ids 2, 0 and 1 (named Red, Blue, White), a
    // lens glowing with coronas 0 and 2 and a lens glowing with 2, under the car's root.
    SgNode* LightBar(const std::string& kSettings) {
        // The siren's GetCarRoot is expected to be this node, two levels above the light bar; a
        // bar with no such ancestor gets none.
        m_spCar = Node("VehicleRoot_police");
        SgPointer<SgNode> spBody = Node("Body");
        // kSettings follows the [General] section, so a test can add its own [sirene] or [sound]
        // keys.
        SgPointer<SgNode> spBar = Node("Lightbar", "[General]\r\nType=Sirene\r\n" + kSettings);
        // Scene order is Red (id 2), Blue (0), a lens, White (1), a lens, so sorting by id has to
        // reorder the coronas.
        spBar->AttachChild(Node("Red", Corona(2)));
        spBar->AttachChild(Node("Blue", Corona(0)));
        SgPointer<SgNode> spBoth = Node("LensBoth", Lens(2, "0,2"));
        spBoth->AttachChild(TexturedShape("both"));
        spBar->AttachChild(spBoth);
        spBar->AttachChild(Node("White", Corona(1)));
        SgPointer<SgNode> spRed = Node("LensRed", Lens(1, "2"));
        spRed->AttachChild(TexturedShape("red"));
        spBar->AttachChild(spRed);
        // Entries beyond the coronas name nothing.
        spBar->AttachChild(Node("LensNowhere", Lens(2, "3,-1")));
        spBody->AttachChild(spBar);
        m_spCar->AttachChild(spBody);
        // World transforms are worked out before the siren reads the car's position.
        m_spCar->Update(0.0f);
        return spBar;
    }
    CGOSirene* Create(SgNode* pkNode) {
        // The parsed INI is kept in m_spIni, so tests can read the defaults that creation writes
        // back into it.
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        kDescription.m_pkIni = m_spIni.Get();
        kDescription.m_pkLevel = m_spLevel.Get();
        // The cast gives null when the type makes nothing or something other than a siren, and
        // only a siren is added to the level.
        auto* pkSiren = dynamic_cast<CGOSirene*>(m_pkType->CreateFromDescription(kDescription));
        if (pkSiren) m_spLevel->AddObject(pkSiren);
        return pkSiren;
    }
    // The siren as the car's siren adapter makes it.
    CGOSirene* ThroughAdapter(SgNode* pkNode) {
        // This is the adapter's own path: it parses nothing itself but takes the node, its INI and
        // the level, and owns the siren it makes.
        m_spAdapter = new CVehicleSireneAdapter(VeskString("lightbar"));
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        if (!m_spAdapter->Create(pkNode, m_spIni.Get(), m_spLevel.Get())) return nullptr;
        return dynamic_cast<CGOSirene*>(m_spAdapter->GetEffectObject());
    }
    // The corona node names, in entry order, of the lit entries.
    static std::string Lit(const CGOSirene* pkSiren) {
        std::string kLit;
        for (int i = 0; i < pkSiren->GetEntryCount(); ++i) {
            const CVeskGameObjectCorona* pkCorona = pkSiren->GetCorona(i);
            const bool bOn = pkSiren->GetEntry(i).m_bLit;
            EXPECT_EQ(pkCorona->GetCorona()->m_bEnabled, bOn);
            if (bOn) kLit += std::string(kLit.empty() ? "" : "+") + pkCorona->GetNode()->GetName();
        }
        return kLit;
    }
    // By default one level frame is 0.01 s long.
    void LevelFrame(float fTime, float fStep = 0.01f) { m_spLevel->Update(FrameInfo(m_spLevel.Get(), fTime, fStep)); }

    // Collects the sound calls as text lines that the tests compare.
    RecordingSndEngine m_kEngine;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CGOSireneType* m_pkType = nullptr;
    SgPointer<SgNode> m_spCar;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskRCPtr<CVehicleSireneAdapter> m_spAdapter;
};

}  // namespace

TEST_F(SirenTest, CreationAddsTheDefaultsAndMakesCoronasOwnedAndSortedById) {
    CGOSirene* pkSiren = Create(LightBar(""));
    ASSERT_NE(pkSiren, nullptr);
    // The name has a leading space and a per-type counter that starts at 0.
    EXPECT_STREQ(pkSiren->GetName().GetText(), " Sirene_0");
    CVeskIniSection* pkSettings = m_spIni->FindSection("sirene");
    ASSERT_NE(pkSettings, nullptr);
    // Each missing key is written back into the parsed INI with this default text.
    EXPECT_STREQ(pkSettings->GetString("enabled", "").GetText(), "false");
    EXPECT_STREQ(pkSettings->GetString("coronaontime", "").GetText(), "0.0f");
    EXPECT_STREQ(pkSettings->GetString("coronaswitchtime", "").GetText(), "0.0f");
    EXPECT_STREQ(m_spIni->FindSection("sound")->GetString("soundtype", "").GetText(), "sirene");
    EXPECT_STREQ(m_spIni->FindSection("sound")->GetString("3d", "").GetText(), "true");
    // The first sound call creates the default "sirene" sound as a 3D sound.
    EXPECT_EQ(m_kEngine.m_kLog.front(), "create sirene 3D");

    // Only the three coronas are entries; the lenses are not.
    ASSERT_EQ(pkSiren->GetEntryCount(), 3);
    // Sorted by id: Blue 0, White 1, Red 2, not the scene order Red, Blue, White.
    const char* const apcOrder[] = {"Blue", "White", "Red"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CVeskGameObjectCorona* pkCorona = pkSiren->GetCorona(i);
        ASSERT_NE(pkCorona, nullptr);
        EXPECT_STREQ(pkCorona->GetNode()->GetName(), apcOrder[i]);
        EXPECT_EQ(pkCorona->GetCorona()->m_iVisibilityTest, 2);
        EXPECT_EQ(pkCorona->GetCorona()->m_fFadeInRate, 1000.0f);
        EXPECT_EQ(pkCorona->GetCorona()->m_fFadeOutRate, 1000.0f);
        // Each corona belongs to the siren for ownership, updates and rendering, and sits in the
        // siren's level.
        EXPECT_EQ(pkCorona->GetOwner(), pkSiren);
        EXPECT_EQ(pkCorona->GetUpdateParent(), pkSiren);
        EXPECT_EQ(pkCorona->GetRenderParent(), pkSiren);
        EXPECT_EQ(pkCorona->GetLevel(), m_spLevel.Get());
    }
    EXPECT_EQ(pkSiren->GetCarRoot(), m_spCar.Get());
    EXPECT_TRUE(pkSiren->IsTrackingVisibility());
    EXPECT_STREQ(pkSiren->GetNode()->GetName(), "Lightbar");
    // The second siren of the type has the next number.
    EXPECT_STREQ(Create(LightBar(""))->GetName().GetText(), " Sirene_1");
}

TEST_F(SirenTest, CoronasEqualInIdKeepTheirSceneOrder) {
    SgPointer<SgNode> spBar = Node("Lightbar", "[General]\r\nType=Sirene\r\n");
    for (const char* pcName : {"C", "A", "D", "B"})
        spBar->AttachChild(Node(pcName, Corona(pcName[0] == 'A' || pcName[0] == 'B' ? 0 : 1)));
    // A child that is no corona adds none.
    spBar->AttachChild(Node("Trim", "[General]\r\nType=Dummy\r\n"));
    CGOSirene* pkSiren = Create(spBar);
    ASSERT_EQ(pkSiren->GetEntryCount(), 4);
    std::string kOrder;
    for (int i = 0; i < 4; ++i) kOrder += pkSiren->GetCorona(i)->GetNode()->GetName();
    EXPECT_EQ(kOrder, "ABCD");
    // No car root above: the siren has none.
    EXPECT_EQ(pkSiren->GetCarRoot(), nullptr);
}

TEST_F(SirenTest, CoronasLightInIdOrderForTheirOnTimeWithADarkGapBetween) {
    CGOSirene* pkSiren = Create(LightBar("[sirene]\r\ncoronaontime=0.2\r\ncoronaswitchtime=0.05\r\n"));
    // The INI default leaves the siren off, so it is switched on directly.
    pkSiren->SetEnabled(true);
    struct Change {
        int m_iFrame;
        std::string m_kLit;
    };
    std::vector<Change> kChanges;
    std::string kLast;
    // Frames of 1/64 s, exact in binary: a switch comes at the first frame beyond its time, so
    // each corona is lit for 13 frames (0.203 s) with 4 dark frames (0.0625 s) between two.
    for (int i = 0; i <= 70; ++i) {
        LevelFrame(static_cast<float>(i) / 64.0f, 1.0f / 64.0f);
        const std::string kLit = Lit(pkSiren);
        // Only changes are kept, so each record marks the frame a corona came on or the bar went
        // dark.
        if (kLit != kLast) kChanges.push_back({i, kLit});
        kLast = kLit;
    }
    // 4 to 17 is 13 lit frames (13/64 ≈ 0.203 s, the first frame beyond 0.2 s) and 17 to 21 is 4
    // dark frames (4/64 = 0.0625 s, the first beyond 0.05 s); after Red the order starts again at
    // Blue.
    const std::vector<std::pair<int, std::string>> kExpected = {
        {4, "Blue"}, {17, ""}, {21, "White"}, {34, ""}, {38, "Red"}, {51, ""}, {55, "Blue"}, {68, ""},
    };
    ASSERT_EQ(kChanges.size(), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        EXPECT_EQ(kChanges[i].m_iFrame, kExpected[i].first) << i;
        EXPECT_EQ(kChanges[i].m_kLit, kExpected[i].second) << i;
    }
}

TEST_F(SirenTest, LensesGlowWithTheirConnectedCoronasAndTheLastConnectionWins) {
    CGOSirene* pkSiren = Create(LightBar("[sirene]\r\nenabled=true\r\n"));
    ASSERT_EQ(pkSiren->GetEntryCount(), 3);
    CGlowableObject* pkBoth = pkSiren->GetEntry(0).m_spGlowable.Get();
    ASSERT_NE(pkBoth, nullptr);
    // White, corona 1, is named by no lens.
    EXPECT_EQ(pkSiren->GetEntry(1).m_spGlowable.Get(), nullptr);
    // Corona 2 is named by both lenses; LensRed comes later in the scene, so it is the one kept
    // for entry 2, and LensBoth is left with entry 0 alone.
    CGlowableObject* pkRed = pkSiren->GetEntry(2).m_spGlowable.Get();
    ASSERT_NE(pkRed, nullptr);
    EXPECT_NE(pkRed, pkBoth);
    EXPECT_STREQ(pkRed->GetGeometry()->GetName(), "red");

    // Everything is switched off first, so only the entry under test can light a lens.
    for (int i = 0; i < 3; ++i) pkSiren->SwitchEntry(i, false);
    const struct {
        int m_iEntry;
        bool m_bBoth;
        bool m_bRed;
    } kCases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_iEntry);
        pkSiren->SwitchEntry(kCase.m_iEntry, true);
        EXPECT_EQ(pkBoth->IsGlowing(), kCase.m_bBoth);
        EXPECT_EQ(pkRed->IsGlowing(), kCase.m_bRed);
        pkSiren->SwitchEntry(kCase.m_iEntry, false);
    }
}

TEST_F(SirenTest, ASirenCreatedOffStaysDarkAndSilentUntilItsAdapterSwitchesItOn) {
    CGOSirene* pkSiren = ThroughAdapter(LightBar("[sirene]\r\ncoronaontime=0.2\r\ncoronaswitchtime=0.05\r\n"));
    ASSERT_NE(pkSiren, nullptr);
    // Created through the adapter with no enabled key, the siren starts inactive.
    EXPECT_FALSE(pkSiren->IsActive());
    for (int i = 0; i < 50; ++i) LevelFrame(static_cast<float>(i) / 100.0f);
    EXPECT_EQ(Lit(pkSiren), "");
    EXPECT_FALSE(pkSiren->GetEntry(0).m_spGlowable->IsGlowing());
    // While inactive, no sound call asks to play.
    for (const std::string& kLine : m_kEngine.m_kLog) EXPECT_EQ(kLine.find("play"), std::string::npos) << kLine;

    m_spAdapter->SetActive(true);
    EXPECT_TRUE(pkSiren->IsActive());
    // A single frame after switching on lights Blue, the lowest id, makes its lens glow and starts
    // the looping sound.
    LevelFrame(0.5f);
    EXPECT_EQ(Lit(pkSiren), "Blue");
    EXPECT_TRUE(pkSiren->GetEntry(0).m_spGlowable->IsGlowing());
    EXPECT_EQ(m_kEngine.m_kLog.back(), "sirene play loop");

    m_kEngine.m_kLog.clear();
    m_spAdapter->SetActive(false);
    // Switching off darkens the coronas and the lens at once, with no frame needed, and the only
    // sound call is the stop.
    EXPECT_EQ(Lit(pkSiren), "");
    EXPECT_FALSE(pkSiren->GetEntry(0).m_spGlowable->IsGlowing());
    EXPECT_EQ(m_kEngine.m_kLog, std::vector<std::string>{"sirene stop"});
    EXPECT_FALSE(pkSiren->IsActive());
}

TEST_F(SirenTest, TheSoundFollowsTheCarRootInMetresAndStandsStillWhileTheClockIsStopped) {
    CGOSirene* pkSiren = Create(LightBar("[sirene]\r\nenabled=true\r\n[sound]\r\nsoundtype=wail\r\n"));
    // The level's scene has 20 game units to the metre.
    SetSceneRoot(*m_spLevel, m_spCar);
    m_spLevel->GetScene()->SetUnitScale(20.0f);
    m_spCar->SetTranslate(SgPoint3(100, 0, 0));
    m_spCar->Update(0.0f);
    m_kEngine.m_kLog.clear();
    // 100 units at 20 to the metre is 5 m; the velocity 250 m/s is those 5 m over the 0.02 s step,
    // so no earlier position counts on the first frame, and play comes only after the first
    // position.
    pkSiren->Update(FrameInfo(m_spLevel.Get(), 1.0f, 0.02f));
    m_spCar->SetTranslate(SgPoint3(120, 0, 10));
    m_spCar->Update(0.0f);
    // 120, 0, 10 units is 6, 0, 0.5 m; the move of 1 m and 0.5 m over 0.02 s gives 50 and 25 m/s,
    // and play is not called again.
    pkSiren->Update(FrameInfo(m_spLevel.Get(), 1.02f, 0.02f));
    m_spCar->SetTranslate(SgPoint3(130, 0, 10));
    m_spCar->Update(0.0f);
    // With a zero step the position still follows the car to 6.5 m, but the velocity is reported
    // as zero.
    pkSiren->Update(FrameInfo(m_spLevel.Get(), 1.02f, 0.0f));
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{
                                    "wail position 5 0 0", "wail velocity 250 0 0", "wail play loop",
                                    "wail position 6 0 0.5", "wail velocity 50 0 25",
                                    "wail position 6.5 0 0.5", "wail velocity 0 0 0",
                                }));
}

TEST_F(SirenTest, AnEmptySoundTypeMakesNoSound) {
    CGOSirene* pkSiren = Create(LightBar("[sirene]\r\nenabled=true\r\n[sound]\r\nsoundtype=\r\n3d=false\r\n"));
    // An empty sound type makes no sound object, and 3d=false is read as given.
    EXPECT_EQ(pkSiren->GetSound(), nullptr);
    EXPECT_FALSE(pkSiren->IsSound3D());
    pkSiren->Update(FrameInfo(m_spLevel.Get(), 1.0f, 0.02f));
    EXPECT_TRUE(m_kEngine.m_kLog.empty());
}

TEST(GlowableObject, AGlowMapBesideTheBaseMapShowsTheBaseTextureWhileGlowing) {
    SgPointer<SgTriShape> spShape = TexturedShape("lamp");
    SgPointer<SgTriShape> spOther = MakeTriangles("other", 1);
    // The property is shared with another shape: the glowing one gets a copy of its own.
    SgPointer<SgTexturingProperty> spShared =
        static_cast<SgTexturingProperty*>(spShape->GetProperty(SgProperty::TEXTURING));
    spOther->AttachProperty(spShared);
    SgPointer<SgNode> spNode = Node("HeadlightLeft");
    spNode->AttachChild(spShape);

    // Construction finds the shape under the node, gives it a texturing property of its own and
    // adds a glow map to it.
    CVeskRCPtr<CGlowableObject> spGlowable = new CGlowableObject(spNode);
    EXPECT_EQ(spGlowable->GetGeometry(), spShape.Get());
    SgTexturingProperty* pkOwn = spGlowable->GetTexturing();
    ASSERT_NE(pkOwn, nullptr);
    EXPECT_NE(pkOwn, spShared.Get());
    EXPECT_EQ(spShape->GetProperty(SgProperty::TEXTURING), pkOwn);
    // The other shape keeps the shared property, and that property gets no glow map.
    EXPECT_EQ(spOther->GetProperty(SgProperty::TEXTURING), spShared.Get());
    EXPECT_EQ(spShared->GetMap(SgTexturingProperty::GLOW_INDEX), nullptr);

    SgTexturingProperty::Map* pkGlow = pkOwn->GetMap(SgTexturingProperty::GLOW_INDEX);
    ASSERT_NE(pkGlow, nullptr);
    EXPECT_EQ(pkGlow, spGlowable->GetGlowMap());
    // The glow map copies the clamp, filter and coordinate set given to the base map in
    // TexturedShape.
    EXPECT_EQ(pkGlow->GetClampMode(), static_cast<unsigned int>(SgTexturingProperty::CLAMP_S_WRAP_T));
    EXPECT_EQ(pkGlow->GetFilterMode(), static_cast<unsigned int>(SgTexturingProperty::FILTER_BILERP));
    EXPECT_EQ(pkGlow->GetTextureIndex(), 1u);
    // While the object is not glowing, the glow map holds no texture.
    EXPECT_EQ(pkGlow->GetTexture(), nullptr);

    spGlowable->SetGlowing(true);
    ASSERT_NE(pkOwn->GetBaseTexture(), nullptr);
    // Glowing shows the base texture through the glow map, and switching it off takes the texture
    // away again.
    EXPECT_EQ(pkGlow->GetTexture(), pkOwn->GetBaseTexture());
    spGlowable->SetGlowing(false);
    EXPECT_EQ(pkGlow->GetTexture(), nullptr);

    // A property of its own is kept; preparing again replaces the glow map.
    spGlowable->PrepareGlowMap();
    EXPECT_EQ(spShape->GetProperty(SgProperty::TEXTURING), pkOwn);
    EXPECT_NE(pkOwn->GetMap(SgTexturingProperty::GLOW_INDEX), nullptr);
}

TEST(GlowableObject, TheKindComesFromTheLightNameUnlessThatNamesNone) {
    struct Case {
        const char* m_pcName;
        const char* m_pcIni;
        int m_iKind;
    };
    const Case kCases[] = {
        {"HeadlightLeft", "", kEffectHeadlight},
        {"HeadlightLeft", "[glowobject]\r\nlightname=brakelight\r\n", kEffectBrakeLight},
        {"Lens", "[glowobject]\r\nlightname=rearlight\r\n", kEffectRearLight},
        {"Lens", "[glowobject]\r\nlightname=whatever\r\n", kEffectNone},
        {"Lens", "", kEffectNone},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.m_pcName) + " " + kCase.m_pcIni);
        CVeskRCPtr<CGlowableObject> spGlowable = new CGlowableObject;
        spGlowable->SetKind(Node(kCase.m_pcName, kCase.m_pcIni));
        EXPECT_EQ(spGlowable->GetKind(), kCase.m_iKind);
        // Without geometry or texturing there is nothing to glow with.
        spGlowable->SetGeometry(MakeTriangles("plain", 1));
        spGlowable->SetGlowing(true);
        // Plain triangles carry no texturing property, so glowing adds no glow map.
        EXPECT_EQ(spGlowable->GetGlowMap(), nullptr);
    }
}

}  // namespace CGOSireneTestFile
