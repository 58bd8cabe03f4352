// The controllers that animate render state: a material's alpha and colours, the texture of a map
// slot, and a geometry's texture coordinates.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/animation/SgAlphaController.h"
#include "Libraries/SgSDK/animation/SgFlipController.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgMaterialColorController.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgUVController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tests/Libraries/SgSDK/animation/SgRenderStateControllerSupport.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace SgRenderStateControllerTestFile {

namespace {

// A quiet NaN fed in as a key value or scaled time, to check that controllers clamp or skip it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An alpha controller on a material, keys (0 s, 1) and (1 s, 0), clamped.
struct FadingMaterial {
    // Alpha falls linearly from 1 at 0 s to 0 at 1 s. The low and high key times are set by hand
    // to the ends of the keys, so the scaled time is held to [0, 1] s.
    FadingMaterial() {
        m_spMaterial = new SgMaterialProperty;
        m_spController = new SgAlphaController;
        m_spController->SetFloatData(MakeFloatData({{0.0f, 1.0f}, {1.0f, 0.0f}}));
        m_spController->SetLoKeyTime(0.0f);
        m_spController->SetHiKeyTime(1.0f);
        m_spController->SetTarget(m_spMaterial);
    }
    SgPointer<SgMaterialProperty> m_spMaterial;
    SgPointer<SgAlphaController> m_spController;
};

// Maps each colour field to its getter, so a test can check the chosen colour and the three others
// with one call. A value outside the four cases falls through to a default-constructed colour.
SgColor ColorOf(const SgMaterialProperty& kMaterial, SgMaterialColorController::Field eField) {
    switch (eField) {
        case SgMaterialColorController::AMB:
            return kMaterial.GetAmbientColor();
        case SgMaterialColorController::DIFF:
            return kMaterial.GetDiffuseColor();
        case SgMaterialColorController::SPEC:
            return kMaterial.GetSpecularColor();
        case SgMaterialColorController::SELF_ILLUM:
            return kMaterial.GetEmittance();
    }
    return SgColor();
}

}  // namespace

TEST(SgAlphaController, TheKeysBecomeTheMaterialsAlphaEachTimeTheScaledTimeMoves) {
    FadingMaterial kFading;
    EXPECT_TRUE(kFading.m_spController->GetComputeScaledTime());
    EXPECT_TRUE(kFading.m_spController->IsTargetTypeValid());
    struct Step {
        float fTime;
        float fAlpha;
        unsigned int uiRevisions;
    };
    // Past the range the scaled time stays at 1 s, so the third update changes nothing.
    const Step akSteps[] = {{0.5f, 0.5f, 1}, {2.0f, 0.0f, 1}, {7.0f, 0.0f, 0}, {0.25f, 0.75f, 1}};
    // The revision is read before each update. At 0.5 s alpha is 1 - 0.5 = 0.5. At 2 s the time
    // clamps to 1 s, giving alpha 0. At 0.25 s, going back, alpha is 1 - 0.25 = 0.75 with one more
    // revision.
    for (const Step& kStep : akSteps) {
        const unsigned int uiRevision = kFading.m_spMaterial->GetRevisionID();
        kFading.m_spController->Update(kStep.fTime);
        EXPECT_FLOAT_EQ(kFading.m_spMaterial->GetAlpha(), kStep.fAlpha) << kStep.fTime;
        // The revision ID grows by one only for steps that change the alpha, so an unchanged
        // clamped time shows up as no revision at all.
        EXPECT_EQ(kFading.m_spMaterial->GetRevisionID(), uiRevision + kStep.uiRevisions) << kStep.fTime;
    }
}

TEST(SgAlphaController, TheTimeGateAndMissingPartsLeaveTheMaterialAlone) {
    struct Row {
        const char* pcName;
        void (*pfnPrepare)(FadingMaterial&);
        float fAlpha;  // after updates at 0.5 s and then at 0.5 s again
        unsigned int uiRevisions;
    };
    // Every row starts from a fresh FadingMaterial whose alpha is 1. Two updates at the same time
    // write only once. Inactive, without data, with keyless data or without a target, the
    // controller writes nothing, so alpha stays 1 with no revision.
    const Row akRows[] = {
        {"the same time twice", [](FadingMaterial&) {}, 0.5f, 1},
        {"inactive", [](FadingMaterial& k) { k.m_spController->SetActive(false); }, 1.0f, 0},
        {"no data", [](FadingMaterial& k) { k.m_spController->SetFloatData(nullptr); }, 1.0f, 0},
        {"data without keys", [](FadingMaterial& k) { k.m_spController->SetFloatData(new SgFloatData); }, 1.0f, 0},
        {"no target", [](FadingMaterial& k) { k.m_spController->SetTarget(nullptr); }, 1.0f, 0},
        // The scaled time is given from outside and used as it is.
        {"scaled time set from outside",
         [](FadingMaterial& k) {
             // With the scaled time set from outside, 0.75 s gives alpha 1 - 0.75 = 0.25. Both
             // updates write, hence two revisions.
             k.m_spController->SetComputeScaledTime(false);
             k.m_spController->SetScaledTime(0.75f);
         },
         0.25f, 2},
    };
    for (const Row& kRow : akRows) {
        FadingMaterial kFading;
        kRow.pfnPrepare(kFading);
        const unsigned int uiRevision = kFading.m_spMaterial->GetRevisionID();
        // The second update at the same time is what exposes the time gate: it must not write
        // again unless the scaled time comes from outside.
        kFading.m_spController->Update(0.5f);
        kFading.m_spController->Update(0.5f);
        EXPECT_FLOAT_EQ(kFading.m_spMaterial->GetAlpha(), kRow.fAlpha) << kRow.pcName;
        EXPECT_EQ(kFading.m_spMaterial->GetRevisionID(), uiRevision + kRow.uiRevisions) << kRow.pcName;
    }
}

TEST(SgMaterialColorController, TheKeyColourIsClampedAndGoesToTheChosenColour) {
    EXPECT_EQ(SgMaterialColorController().GetFlags() & 0x70, 0);
    struct Row {
        const char* pcName;
        SgPoint3 kKey;
        SgColor kColor;
    };
    // A single key at 0 s gives a constant colour, clamped per component to [0, 1]: 1.5 becomes 1
    // and -0.2 becomes 0, NaN becomes 0, +infinity 1 and -infinity 0.
    const Row akRows[] = {
        {"above 1 and below 0", {1.5f, -0.2f, 0.5f}, {1.0f, 0.0f, 0.5f}},
        {"NaN and infinities", {kNaN, INFINITY, -INFINITY}, {0.0f, 1.0f, 0.0f}},
        {"inside", {0.25f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.0f}},
    };
    using Colors = SgMaterialColorController;
    const Colors::Field aeFields[] = {Colors::AMB, Colors::DIFF, Colors::SPEC, Colors::SELF_ILLUM};
    for (const Row& kRow : akRows) {
        for (SgMaterialColorController::Field eField : aeFields) {
            // Every row is tried on all four fields, both blocked and not, each time on a fresh
            // material and controller so nothing carries over between cases.
            for (bool bBlocked : {false, true}) {
                const std::string kName =
                    std::string(kRow.pcName) + ", field " + std::to_string(eField) + (bBlocked ? ", blocked" : "");
                SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
                // Never targeted, so its colours are the defaults that every field not being
                // animated must keep.
                SgPointer<SgMaterialProperty> spUntouched = new SgMaterialProperty;
                SgPointer<SgMaterialColorController> spController = new SgMaterialColorController;
                spController->SetPosData(MakePosData({{0.0f, kRow.kKey}}));
                spController->SetField(eField);
                spController->SetBlocked(bBlocked);
                spController->SetLoKeyTime(0.0f);
                spController->SetHiKeyTime(1.0f);
                EXPECT_EQ(spController->GetField(), eField);
                spController->SetTarget(spMaterial);
                const unsigned int uiRevision = spMaterial->GetRevisionID();
                spController->Update(0.5f);
                // A blocked controller writes nothing, so the revision grows only when it is
                // unblocked.
                EXPECT_EQ(spMaterial->GetRevisionID(), uiRevision + (bBlocked ? 0 : 1)) << kName;
                for (SgMaterialColorController::Field eOther : aeFields) {
                    // Only the chosen field takes the clamped key colour, and only when unblocked.
                    // Every other field must equal the untouched material's.
                    const SgColor kExpected =
                        eOther == eField && !bBlocked ? kRow.kColor : ColorOf(*spUntouched, eOther);
                    EXPECT_EQ(ColorOf(*spMaterial, eOther), kExpected) << kName << ", colour " << eOther;
                }
            }
        }
    }
}

TEST(SgFlipController, ANewControllerStartsAtTheBaseMapWithAThirtiethOfASecondPerTexture) {
    SgPointer<SgFlipController> spFlip = new SgFlipController;
    EXPECT_EQ(spFlip->GetAffectedMap(), 0u);
    // FLT_MAX as the start time and a duration of 0 are the state before any texture is attached.
    // The time per texture is the float nearest one thirtieth.
    EXPECT_EQ(spFlip->GetFlipStartTime(), FLT_MAX);
    EXPECT_EQ(spFlip->GetTimePerTexture(), 0.033333335f);
    EXPECT_EQ(spFlip->GetDuration(), 0.0f);
    EXPECT_TRUE(spFlip->GetComputeScaledTime());
    // The timing follows the textures.
    spFlip->SetFlipStartTime(2.0f);
    spFlip->SetTimePerTexture(0.5f);
    spFlip->AttachTexture(MakeTexture("a.bmp"));
    spFlip->AttachTexture(MakeTexture("b.bmp"));
    // Two textures of 0.5 s each give a duration of 2 × 0.5 = 1 s. The key range runs from the
    // start time, 2 s, to 2 + 1 = 3 s.
    EXPECT_EQ(spFlip->GetDuration(), 1.0f);
    EXPECT_EQ(spFlip->GetLoKeyTime(), 2.0f);
    EXPECT_EQ(spFlip->GetHiKeyTime(), 3.0f);
}

TEST(SgFlipController, EachTimeShowsItsTextureInTheAffectedSlot) {
    // Four textures of 0.25 s from 0 s: the index is the whole number of steps elapsed, so 0.1 s
    // gives 0, 0.6 s gives 2 and 0.3 s gives 1. At 5 s the index clamps to 3, as at 1 s.
    FlipRig kRig(4, 0.25f);
    struct Row {
        float fTime;
        unsigned int uiIndex;
    };
    // At 1 s the index would be 4: it holds at the last texture.
    const Row akRows[] = {{0.1f, 0}, {0.6f, 2}, {1.0f, 3}, {0.3f, 1}, {5.0f, 3}};
    for (const Row& kRow : akRows) {
        kRig.m_spFlip->Update(kRow.fTime);
        EXPECT_EQ(kRig.m_spFlip->GetCurrentIndex(), kRow.uiIndex) << kRow.fTime;
        EXPECT_EQ(kRig.ShownTexture(), kRig.m_kTextures[kRow.uiIndex].Get()) << kRow.fTime;
        // The map and the controller hold the shown texture; the others only the controller.
        for (unsigned int i = 0; i < kRig.m_kTextures.size(); ++i) {
            // Beyond the map and the controller, m_kTextures holds a reference of its own, giving
            // 3 for the shown texture and 2 for the rest.
            EXPECT_EQ(kRig.m_kTextures[i]->GetRefCount(), i == kRow.uiIndex ? 3u : 2u) << kRow.fTime << ", " << i;
        }
    }
}

TEST(SgFlipController, BadTimingAndMissingSlotsChangeNothingUnsafe) {
    struct Row {
        const char* pcName;
        void (*pfnPrepare)(FlipRig&);
        int iShown;  // index of the texture the slot shows after an update at 0.6 s; -1: the one before
    };
    // Each row builds a fresh rig, changes one part and updates at 0.6 s. With working timing and
    // slot, that would show texture 2.
    const Row akRows[] = {
        // A file may give 0 s per texture: no division by 0, the first texture.
        {"no time per texture", [](FlipRig& k) { k.m_spFlip->SetTimePerTexture(0.0f); }, 0},
        {"a NaN scaled time",
         [](FlipRig& k) {
             // A NaN scaled time and one far before the start both land on the first texture
             // instead of being used as an index.
             k.m_spFlip->SetComputeScaledTime(false);
             k.m_spFlip->SetScaledTime(kNaN);
         },
         0},
        {"a scaled time before the start",
         [](FlipRig& k) {
             k.m_spFlip->SetComputeScaledTime(false);
             k.m_spFlip->SetScaledTime(-50.0f);
         },
         0},
        {"a slot beyond the property's", [](FlipRig& k) { k.m_spFlip->SetAffectedMap(40); }, -1},
        {"an empty slot", [](FlipRig& k) { k.m_spFlip->SetAffectedMap(SgTexturingProperty::GLOW_INDEX); }, -1},
        {"not a texturing property",
         [](FlipRig& k) {
             // A material property is no texturing property, so the flip must not touch it.
             // m_spSpare keeps it alive while it is the target.
             k.m_spSpare = new SgMaterialProperty;
             k.m_spFlip->SetTarget(k.m_spSpare);
         },
         -1},
    };
    for (const Row& kRow : akRows) {
        FlipRig kRig(4, 0.25f);
        SgTexture* pkBefore = kRig.ShownTexture();
        kRow.pfnPrepare(kRig);
        kRig.m_spFlip->Update(0.6f);
        // A negative iShown means the base texture captured before the row's change, that is,
        // before.bmp.
        SgTexture* pkExpected = kRow.iShown < 0 ? pkBefore : kRig.m_kTextures[kRow.iShown].Get();
        EXPECT_EQ(kRig.ShownTexture(), pkExpected) << kRow.pcName;
        // The glow slot must stay empty in every row, including the row that points the controller
        // at it.
        EXPECT_EQ(kRig.m_spTexturing->GetMap(SgTexturingProperty::GLOW_INDEX), nullptr) << kRow.pcName;
    }
    // Without textures nothing is shown.
    FlipRig kEmpty(0, 0.25f);
    // A rig with no flip textures still has before.bmp as its base map, and an update must leave
    // it there.
    SgTexture* pkBefore = kEmpty.ShownTexture();
    kEmpty.m_spFlip->Update(0.6f);
    EXPECT_EQ(kEmpty.ShownTexture(), pkBefore);
}

TEST(SgFlipController, ACloneSharesTheTexturesAndFlipsOnItsOwn) {
    // Three textures of 0.5 s each give a high key time of 1.5 s. The dark slot first gets an
    // empty map, so both the property and its clone have a slot to flip.
    FlipRig kRig(3, 0.5f);
    kRig.m_spFlip->SetAffectedMap(SgTexturingProperty::DARK_INDEX);
    kRig.m_spTexturing->SetMap(SgTexturingProperty::DARK_INDEX, new SgTexturingProperty::Map(nullptr, 0));
    // Cloning the property clones its controller too. The copy targets the clone and compares
    // equal to the original, but holds the same texture pointers.
    SgPointer<SgTexturingProperty> spClone = SgDynamicCast<SgTexturingProperty>(kRig.m_spTexturing->Clone());
    ASSERT_NE(spClone, nullptr);
    auto* pkCloneFlip = SgDynamicCast<SgFlipController>(spClone->GetControllers());
    ASSERT_NE(pkCloneFlip, nullptr);
    EXPECT_NE(pkCloneFlip, kRig.m_spFlip.Get());
    EXPECT_EQ(pkCloneFlip->GetTarget(), spClone.Get());
    EXPECT_TRUE(pkCloneFlip->IsEqual(kRig.m_spFlip));
    EXPECT_EQ(pkCloneFlip->GetAffectedMap(), SgTexturingProperty::DARK_INDEX);
    ASSERT_EQ(pkCloneFlip->GetTextureCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(pkCloneFlip->GetTextureAt(i), kRig.m_kTextures[i].Get());
    EXPECT_EQ(pkCloneFlip->GetHiKeyTime(), 1.5f);

    // At 1.2 s the clone shows index 2 (two whole 0.5 s steps), while the original at 0.1 s shows
    // 0. Each writes only its own property's slot.
    pkCloneFlip->Update(1.2f);
    kRig.m_spFlip->Update(0.1f);
    EXPECT_EQ(spClone->GetMap(SgTexturingProperty::DARK_INDEX)->GetTexture(), kRig.m_kTextures[2].Get());
    EXPECT_EQ(kRig.m_spTexturing->GetMap(SgTexturingProperty::DARK_INDEX)->GetTexture(), kRig.m_kTextures[0].Get());
}

TEST(SgUVController, OffsetsMoveAndTilingsScaleAboutTheCentre) {
    struct Row {
        const char* pcName;
        UVKeys kKeys;
        // Where (0, 0), (1, 0), (1, 1) and (0, 1) go.
        std::vector<SgPoint2> kCoords;
    };
    // Traced from the rows, tiling scales about 0.5, then the U offset is subtracted from u and
    // the V offset added to v. With offsets 0.5 and tilings 2, u = 0 goes to (0 - 0.5) × 2 + 0.5 -
    // 0.5 = -1, and v = 1 to (1 - 0.5) × 2 + 0.5 + 0.5 = 2.
    const Row akRows[] = {
        {"U offset 0.25 moves u back", {{{0, 0.25f}}, {}, {}, {}}, {{-0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {-0.25f, 1}}},
        {"V offset 0.25 moves v on", {{}, {{0, 0.25f}}, {}, {}}, {{0, 0.25f}, {1, 0.25f}, {1, 1.25f}, {0, 1.25f}}},
        {"U tiling 2", {{}, {}, {{0, 2.0f}}, {}}, {{-0.5f, 0}, {1.5f, 0}, {1.5f, 1}, {-0.5f, 1}}},
        {"V tiling 0.5", {{}, {}, {}, {{0, 0.5f}}}, {{0, 0.25f}, {1, 0.25f}, {1, 0.75f}, {0, 0.75f}}},
        {"tiling and offset together",
         {{{0, 0.5f}}, {{0, 0.5f}}, {{0, 2.0f}}, {{0, 2.0f}}},
         {{-1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}, {-1.0f, 2.0f}}},
    };
    for (const Row& kRow : akRows) {
        UVRig kRig(kRow.kKeys);
        // Update only samples the keys and marks the controller pending. ApplyDeferredUpdate is
        // what writes set 1, clears the flag and raises CHANGED_TEXTURES.
        kRig.m_spController->Update(0.5f);
        EXPECT_TRUE(kRig.m_spController->GetUpdatePending()) << kRow.pcName;
        // Nothing moves before the geometry is drawn.
        EXPECT_EQ(kRig.Coords(1), UVRig::Square()) << kRow.pcName;
        kRig.m_spController->ApplyDeferredUpdate();
        ExpectCoords(kRig.Coords(1), kRow.kCoords, kRow.pcName);
        EXPECT_EQ(kRig.Coords(0), UVRig::Square()) << kRow.pcName << ": the other set";
        EXPECT_FALSE(kRig.m_spController->GetUpdatePending()) << kRow.pcName;
        EXPECT_NE(kRig.m_spData->GetChangedFlags() & SgGeometryData::CHANGED_TEXTURES, 0) << kRow.pcName;
        // The same values again change nothing.
        kRig.m_spData->ClearChangedFlags();
        kRig.m_spController->Update(1.0f);
        kRig.m_spController->ApplyDeferredUpdate();
        ExpectCoords(kRig.Coords(1), kRow.kCoords, kRow.pcName);
    }
}

TEST(SgUVController, EachApplicationStartsFromTheValuesLastApplied) {
    // U tiling 2 then 1, U offset 0.25 then 0: the coordinates return to where they began.
    UVRig kRig({{{0, 0.25f}, {1, 0.0f}}, {}, {{0, 2.0f}, {1, 1.0f}}, {}});
    // At 0 s, U tiling 2 then U offset 0.25 take u = 0 to (0 - 0.5) × 2 + 0.5 - 0.25 = -0.75 and u
    // = 1 to 1.25.
    kRig.m_spController->Update(0.0f);
    kRig.m_spController->ApplyDeferredUpdate();
    ExpectCoords(kRig.Coords(1), {{-0.75f, 0}, {1.25f, 0}, {1.25f, 1}, {-0.75f, 1}}, "first");
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::U_OFFSET), 0.25f);
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::U_TILING), 2.0f);
    // At 1 s the targets are tiling 1 and offset 0. Undoing the applied 2 and 0.25 first is what
    // brings the square back, rather than tiling the already moved coordinates.
    kRig.m_spController->Update(1.0f);
    kRig.m_spController->ApplyDeferredUpdate();
    ExpectCoords(kRig.Coords(1), UVRig::Square(), "back");

    // A new target's coordinates are taken as untouched.
    SgPointer<SgTriShape> spOther = new SgTriShape(UVRig::MakeData());
    // Retargeting resets every applied value to offset 0 and tiling 1.
    kRig.m_spController->SetTarget(spOther);
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::U_OFFSET), 0.0f);
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::V_OFFSET), 0.0f);
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::U_TILING), 1.0f);
    EXPECT_EQ(kRig.m_spUV->GetAppliedValue(SgUVData::V_TILING), 1.0f);
}

TEST(SgUVController, ATilingOfZeroLeavesItsAxisUnscaledAfterwards) {
    // Tiled to 0 every u is 0.5; the next tiling cannot scale that back, but the offset applies.
    UVRig kRig({{{0, 0.0f}, {1, 0.25f}}, {}, {{0, 0.0f}, {1, 2.0f}}, {{0, 0.0f}, {1, 0.0f}}});
    // V tiling is 0 at both keys, so v stays at 0.5 throughout. At 0 s, U tiling 0 also collapses
    // every u to 0.5.
    kRig.m_spController->Update(0.0f);
    kRig.m_spController->ApplyDeferredUpdate();
    ExpectCoords(kRig.Coords(1), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, "tiled to 0");
    // At 1 s a U tiling of 2 scales u = 0.5 about 0.5 and leaves it there, and the offset then
    // moves it to 0.5 - 0.25 = 0.25.
    kRig.m_spController->Update(1.0f);
    kRig.m_spController->ApplyDeferredUpdate();
    ExpectCoords(kRig.Coords(1), {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}}, "after");
}

TEST(SgUVController, WithoutTheTextureSetOrTheDataNothingChanges) {
    struct Row {
        const char* pcName;
        void (*pfnPrepare)(UVRig&);
    };
    // Each row breaks one link: texture set 2, which the data lacks, no UV data, or a node target
    // that is no geometry.
    const Row akRows[] = {
        {"a texture set the data does not have", [](UVRig& k) { k.m_spController->SetTextureSet(2); }},
        {"no data", [](UVRig& k) { k.m_spController->SetUVData(nullptr); }},
        {"a target that is no geometry",
         [](UVRig& k) {
             k.m_spSpare = new SgNode;
             k.m_spController->SetTarget(k.m_spSpare);
         }},
    };
    for (const Row& kRow : akRows) {
        UVRig kRig({{{0, 0.25f}}, {}, {}, {}});
        kRow.pfnPrepare(kRig);
        kRig.m_spController->Update(0.5f);
        kRig.m_spController->ApplyDeferredUpdate();
        EXPECT_EQ(kRig.Coords(1), UVRig::Square()) << kRow.pcName;
        EXPECT_EQ(kRig.m_spData->GetChangedFlags() & SgGeometryData::CHANGED_TEXTURES, 0) << kRow.pcName;
        // The application fails, so the pending flag stays set and neither the coordinates nor the
        // changed flags move.
        EXPECT_TRUE(kRig.m_spController->GetUpdatePending()) << kRow.pcName;
    }
}

TEST(SgUVController, TheGeometryAppliesTheCoordinatesWhenItIsDrawn) {
    // The U offset goes from 0 at 0 s to 0.5 at 2 s, looped. At 1 s it is 0.25, shifting u by
    // -0.25.
    UVRig kRig({{{0, 0.0f}, {2, 0.5f}}, {}, {}, {}});
    kRig.m_spController->SetCycleType(SgTimeController::LOOP);
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    spCamera->SetRenderer(spRenderer);
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    SgPointer<SgNode> spRoot = new SgNode;
    // The camera has a renderer and a frustum, and the shape is placed at x = 10 under a root
    // node, so that the draw path runs during Cull.
    kRig.m_spShape->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
    spRoot->AttachChild(kRig.m_spShape);

    // A scene update runs the controller but leaves set 1 as it is. Only after properties, effects
    // and culling does the geometry apply the deferred coordinates.
    spRoot->Update(1.0f);
    EXPECT_EQ(kRig.Coords(1), UVRig::Square());
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();
    spRoot->Cull(spCamera);
    ExpectCoords(kRig.Coords(1), {{-0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {-0.25f, 1}}, "drawn at 1 s");
    // Detaches the renderer and resets the shared geometry and scene state, so later tests start
    // from the reset state.
    spCamera->SetRenderer(nullptr);
    SgGeometryState::ResetForTests();
    SgSceneState::ResetForTests();
}

TEST(SgUVController, ACloneSharesTheDataAndItsKeyRangeComesFromTheKeys) {
    // The U offset keys span 0.5 s to 2 s and the V tiling keys 1 s to 3 s. The range computed
    // from the keys is therefore 0.5 to 3 s, not the -4 and 9 set by hand.
    UVRig kRig({{{0.5f, 0.0f}, {2.0f, 0.5f}}, {}, {}, {{1.0f, 1.0f}, {3.0f, 2.0f}}});
    kRig.m_spController->SetLoKeyTime(-4.0f);
    kRig.m_spController->SetHiKeyTime(9.0f);
    kRig.m_spController->SetTextureSet(1);
    // CreateClone shares the UV data pointer and recomputes the key range from it.
    SgPointer<SgUVController> spClone = static_cast<SgUVController*>(kRig.m_spController->CreateClone());
    EXPECT_EQ(spClone->GetUVData(), kRig.m_spUV.Get());
    EXPECT_EQ(spClone->GetTextureSet(), 1);
    EXPECT_EQ(spClone->GetLoKeyTime(), 0.5f);
    EXPECT_EQ(spClone->GetHiKeyTime(), 3.0f);
    EXPECT_TRUE(spClone->IsEqual(spClone));

    // Through a clone of the geometry: its own target, its own pending flag.
    SgPointer<SgTriShape> spShapeClone = SgDynamicCast<SgTriShape>(kRig.m_spShape->Clone());
    ASSERT_NE(spShapeClone, nullptr);
    auto* pkCloneController = SgDynamicCast<SgUVController>(spShapeClone->GetControllers());
    ASSERT_NE(pkCloneController, nullptr);
    EXPECT_EQ(pkCloneController->GetTarget(), spShapeClone.Get());
    pkCloneController->Update(2.0f);
    EXPECT_TRUE(pkCloneController->GetUpdatePending());
    EXPECT_FALSE(kRig.m_spController->GetUpdatePending());
}

TEST(SgRenderStateControllers, EachAnimatesOnlyItsOwnKindOfTarget) {
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    SgPointer<SgTriShape> spShape = new SgTriShape(UVRig::MakeData());
    SgPointer<SgTimeController> aspControllers[] = {new SgAlphaController, new SgMaterialColorController,
                                                    new SgFlipController, new SgUVController};
    SgObjectNET* apkTargets[] = {spMaterial, spTexturing, spShape};
    // The alpha and material colour controllers accept only the material, the flip controller only
    // the texturing property and the UV controller only the shape. No controller is valid before
    // it has a target.
    const bool abValid[4][3] = {{true, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (unsigned int c = 0; c < 4; ++c) {
        EXPECT_FALSE(aspControllers[c]->IsTargetTypeValid()) << c;
        for (unsigned int t = 0; t < 3; ++t) {
            aspControllers[c]->SetTarget(apkTargets[t]);
            EXPECT_EQ(aspControllers[c]->IsTargetTypeValid(), abValid[c][t]) << c << ", " << t;
        }
        // Clears the target so that no controller keeps one past its row.
        aspControllers[c]->SetTarget(nullptr);
    }
}

}  // namespace SgRenderStateControllerTestFile
