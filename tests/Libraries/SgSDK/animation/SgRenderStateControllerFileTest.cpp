// The render-state controllers and the UV data in scene files: written by their own save
// operations, read back equal, and damaged records refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Libraries/SgSDK/animation/SgAlphaController.h"
#include "Libraries/SgSDK/animation/SgFlipController.h"
#include "Libraries/SgSDK/animation/SgMaterialColorController.h"
#include "Libraries/SgSDK/animation/SgUVController.h"
#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgRenderStateControllerSupport.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgRenderStateControllerFileTestFile {

namespace {

class SgRenderStateControllerFile : public ::testing::Test {
protected:
    // Loaded textures that name a file are shared between loads until purged.
    void TearDown() override { SgPurgeSharedTextures(); }
};

// Where a record of the class starts in the file.
size_t RecordAt(const std::string& kFile, const char* pcClass) {
    // find gives npos when the class name is absent; the offsets built from this are checked
    // against npos / 2 further down, since adding a record size to npos would wrap to a small,
    // wrong offset.
    return kFile.find(SgBytesString(pcClass));
}

// The size of a record of a fresh object of the class, links -1 and no keys.
template <class T>
size_t FreshRecordSize() {
    SgPointer<T> spFresh = new T;
    // The damage test adds this size to a record's start and steps back a few bytes, which lands
    // on the trailing fields of a record with no data: its link, or its count.
    return SgRecordBytes(*spFresh).size();
}

// The keys run from time 0 to 2 and loop; pkData may be null, which gives the controller with no
// data that the tests need.
SgAlphaController* Alpha(SgFloatData* pkData) {
    SgAlphaController* pkController = new SgAlphaController;
    pkController->SetFloatData(pkData);
    pkController->SetCycleType(SgTimeController::LOOP);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(2.0f);
    return pkController;
}

// The frequency is fixed at 2, so in the equality rows only the data, field or blocked flag
// differs.
SgMaterialColorController* Colour(SgPosData* pkData, SgMaterialColorController::Field eField, bool bBlocked) {
    SgMaterialColorController* pkController = new SgMaterialColorController;
    pkController->SetPosData(pkData);
    pkController->SetField(eField);
    pkController->SetBlocked(bBlocked);
    pkController->SetFrequency(2.0f);
    return pkController;
}

// Textures are named prefix0.bmp, prefix1.bmp and so on, so a load can be checked by name. With 3
// textures at 0.125 each the duration is 0.375, and with the start at 1.0 the high key time is
// 1.375.
SgFlipController* Flip(unsigned int uiTextures, const char* pcPrefix) {
    SgFlipController* pkFlip = new SgFlipController;
    pkFlip->SetFlipStartTime(1.0f);
    pkFlip->SetTimePerTexture(0.125f);
    pkFlip->SetAffectedMap(SgTexturingProperty::GLOW_INDEX);
    for (unsigned int i = 0; i < uiTextures; ++i) {
        const std::string kName = std::string(pcPrefix) + std::to_string(i) + ".bmp";
        pkFlip->AttachTexture(MakeTexture(kName.c_str()));
    }
    return pkFlip;
}

// ComputeKeyRange reads the data set on the line before, so SetUVData has to come first.
SgUVController* UV(SgUVData* pkData, unsigned short usSet) {
    SgUVController* pkController = new SgUVController;
    pkController->SetUVData(pkData);
    pkController->SetTextureSet(usSet);
    pkController->ComputeKeyRange();
    return pkController;
}

// Four channels of {time, value} keys. At time 0 they give U offset 0, V offset 0.25, U tiling 1
// and V tiling 2. Channel 1 has a single key.
const UVKeys kEveryChannel = {{{0, 0.0f}, {1, 0.5f}}, {{0, 0.25f}}, {{0, 1.0f}, {2, 3.0f}}, {{0, 2.0f}, {1, 1.0f}}};

}  // namespace

// Each object is compared with its loaded copy by runtime type and IsEqual. The objects range from
// linked ones to ones with nothing linked.
TEST_F(SgRenderStateControllerFile, EveryClassReadsBackEqual) {
    // A square with all four controllers on it and its properties, and each controller again
    // without data and without a target.
    UVRig kRig(kEveryChannel);
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    SgPointer<SgAlphaController> spAlpha = Alpha(MakeFloatData({{0, 1.0f}, {2, 0.0f}}));
    spAlpha->SetTarget(spMaterial);
    SgPointer<SgMaterialColorController> spColour =
        Colour(MakePosData({{0, {1, 0, 0}}, {1, {0, 1, 0}}}), SgMaterialColorController::SPEC, true);
    spColour->SetTarget(spMaterial);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    spTexturing->SetBaseTexture(MakeTexture("base.bmp"));
    SgPointer<SgFlipController> spFlip = Flip(3, "flip");
    spFlip->SetTarget(spTexturing);
    kRig.m_spShape->AttachProperty(spMaterial);
    kRig.m_spShape->AttachProperty(spTexturing);

    // The order fixes the indexes read back below: 0 the shape, 3 the targeted flip, 4 the UV
    // controller, 5 its data, 9 the flip without a target.
    const std::vector<SgPointer<SgObject>> kObjects = {
        kRig.m_spShape.Get(),
        spAlpha.Get(),
        spColour.Get(),
        spFlip.Get(),
        kRig.m_spController.Get(),
        kRig.m_spUV.Get(),
        Alpha(nullptr),
        Colour(nullptr, SgMaterialColorController::SELF_ILLUM, false),
        Flip(0, "none"),
        // Textures are linked without a target too.
        Flip(2, "loose"),
        UV(nullptr, 3),
        new SgUVData,
    };
    SgSceneFileWriter kWriter;
    for (const SgPointer<SgObject>& spObject : kObjects) kWriter.AddTopLevelObject(spObject);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write(), "controllers.vrf")) << SgStream::LastErrorText();
    // A mismatched count would misalign every index check that follows, so it stops the test here.
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), kObjects.size());
    for (unsigned int i = 0; i < kObjects.size(); ++i) {
        SgObject* pkLoaded = kStream.GetTopLevelObjectAt(i);
        ASSERT_NE(pkLoaded, nullptr) << i;
        EXPECT_EQ(pkLoaded->GetRuntimeType(), kObjects[i]->GetRuntimeType()) << i;
        EXPECT_TRUE(kObjects[i]->IsEqual(pkLoaded)) << i << ": " << kObjects[i]->GetRuntimeType()->GetName();
    }

    auto* pkFlip = SgDynamicCast<SgFlipController>(kStream.GetTopLevelObjectAt(3));
    ASSERT_NE(pkFlip, nullptr);
    EXPECT_NE(pkFlip->GetTarget(), nullptr);
    // 3 textures × 0.125 = 0.375.
    EXPECT_EQ(pkFlip->GetDuration(), 0.375f);
    // Flip start 1.0 + duration 0.375.
    EXPECT_EQ(pkFlip->GetHiKeyTime(), 1.375f);
    // Checks both the targeted flip and the one without a target, so texture links are proven
    // apart from the target link.
    for (auto [uiAt, uiCount, pcPrefix] : {std::tuple{3u, 3u, "flip"}, std::tuple{9u, 2u, "loose"}}) {
        auto* pkLoaded = SgDynamicCast<SgFlipController>(kStream.GetTopLevelObjectAt(uiAt));
        ASSERT_NE(pkLoaded, nullptr);
        ASSERT_EQ(pkLoaded->GetTextureCount(), uiCount);
        for (unsigned int i = 0; i < uiCount; ++i) {
            auto* pkTexture = SgDynamicCast<SgSourceTexture>(pkLoaded->GetTextureAt(i));
            ASSERT_NE(pkTexture, nullptr) << pcPrefix << i;
            EXPECT_STREQ(pkTexture->GetFileName(), (std::string(pcPrefix) + std::to_string(i) + ".bmp").c_str());
        }
    }

    // The loaded UV controller scrolls the loaded square.
    auto* pkUV = SgDynamicCast<SgUVController>(kStream.GetTopLevelObjectAt(4));
    ASSERT_NE(pkUV, nullptr);
    auto* pkShape = SgDynamicCast<SgTriShape>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    // After loading, the target and data links must point at the loaded objects, not at copies.
    EXPECT_EQ(pkUV->GetTarget(), pkShape);
    EXPECT_EQ(pkUV->GetUVData(), kStream.GetTopLevelObjectAt(5));
    pkUV->Update(0.0f);
    pkUV->ApplyDeferredUpdate();
    const SgPoint2* pkCoords = pkShape->GetModelData()->GetTextureSet(1);
    ASSERT_NE(pkCoords, nullptr);
    // U offset 0, V offset 0.25, U tiling 1, V tiling 2.
    EXPECT_FLOAT_EQ(pkCoords[2].x, 1.0f);
    // V of 1 tiled by 2 gives 2, less 0.5, plus the offset 0.25, which is 1.75.
    EXPECT_FLOAT_EQ(pkCoords[2].y, 1.0f * 2.0f - 0.5f + 0.25f);
}

// Each row differs in exactly one field. IsEqual must fail in both directions and hold for an
// object against itself.
TEST_F(SgRenderStateControllerFile, EqualityNoticesEveryFieldTheRecordsCarry) {
    struct Row {
        const char* pcName;
        SgPointer<SgObject> spA;
        SgPointer<SgObject> spB;
    };
    SgPointer<SgFloatData> spFloat = MakeFloatData({{0, 1.0f}});
    SgPointer<SgPosData> spPos = MakePosData({{0, {1, 1, 1}}});
    SgPointer<SgUVData> spUV = MakeUVData(kEveryChannel);
    // The last row changes only the last key of the fourth channel, from 1.0 to 1.5.
    const Row akRows[] = {
        {"alpha data and none", Alpha(spFloat), Alpha(nullptr)},
        {"alpha keys", Alpha(spFloat), Alpha(MakeFloatData({{0, 0.5f}}))},
        {"colour field", Colour(spPos, SgMaterialColorController::AMB, false),
         Colour(spPos, SgMaterialColorController::DIFF, false)},
        {"colour blocked", Colour(spPos, SgMaterialColorController::AMB, false),
         Colour(spPos, SgMaterialColorController::AMB, true)},
        {"colour keys", Colour(spPos, SgMaterialColorController::AMB, false),
         Colour(MakePosData({{0, {1, 1, 0}}}), SgMaterialColorController::AMB, false)},
        {"flip map slot",
         [] {
             SgFlipController* pkFlip = Flip(1, "a");
             // Slot 0 against GLOW_INDEX, which Flip sets.
             pkFlip->SetAffectedMap(0);
             return pkFlip;
         }(),
         Flip(1, "a")},
        {"flip time per texture",
         [] {
             SgFlipController* pkFlip = Flip(1, "a");
             pkFlip->SetTimePerTexture(0.25f);
             return pkFlip;
         }(),
         Flip(1, "a")},
        {"flip duration (texture count)", Flip(1, "a"), Flip(2, "a")},
        {"UV texture set", UV(spUV, 0), UV(spUV, 1)},
        {"UV data and none", UV(spUV, 0), UV(nullptr, 0)},
        {"UV keys of one channel", MakeUVData(kEveryChannel),
         MakeUVData({{{0, 0.0f}, {1, 0.5f}}, {{0, 0.25f}}, {{0, 1.0f}, {2, 3.0f}}, {{0, 2.0f}, {1, 1.5f}}})},
    };
    for (const Row& kRow : akRows) {
        EXPECT_FALSE(kRow.spA->IsEqual(kRow.spB)) << kRow.pcName;
        EXPECT_FALSE(kRow.spB->IsEqual(kRow.spA)) << kRow.pcName;
        EXPECT_TRUE(kRow.spA->IsEqual(kRow.spA)) << kRow.pcName;
    }
    // The textures themselves are not compared.
    SgPointer<SgFlipController> spA = Flip(2, "a");
    SgPointer<SgFlipController> spB = Flip(2, "b");
    // Names differ but counts and timing match, so the controllers are equal.
    EXPECT_TRUE(spA->IsEqual(spB));
}

TEST_F(SgRenderStateControllerFile, NamedDamageIsRefused) {
    // The refusals are logged in the working folder.
    TempDir kDir(true);
    // The log is reset after the temporary folder is made, so the refusals are logged there.
    VeskLogResetForTests();
    using ByteDamage::WithWord;
    // A controller without data and another object: the second one has link id 1.
    const auto WithOther = [](SgObject* pkController, SgObject* pkOther) {
        SgPointer<SgObject> spController = pkController;
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spController);
        kWriter.AddTopLevelObject(pkOther);
        return kWriter.Write();
    };
    const std::string kAlpha = WithOther(new SgAlphaController, MakePosData({{0, {1, 1, 1}}}));
    // A controller with no data writes a record the same size as a fresh one, so its data link is
    // the record's last 4 bytes. Setting it to 1 points it at the other object, which has the
    // wrong data type.
    const size_t uiAlphaLink = RecordAt(kAlpha, "SgAlphaController") + FreshRecordSize<SgAlphaController>() - 4;
    const std::string kColour = WithOther(new SgMaterialColorController, MakeFloatData({{0, 1.0f}}));
    const size_t uiColourLink =
        RecordAt(kColour, "SgMaterialColorController") + FreshRecordSize<SgMaterialColorController>() - 4;
    const std::string kUV = WithOther(new SgUVController, MakeFloatData({{0, 1.0f}}));
    const size_t uiUVLink = RecordAt(kUV, "SgUVController") + FreshRecordSize<SgUVController>() - 4;
    // The flip controller is link 0, its textures 1 to 3, the float data 4.
    const std::string kFlip = WithOther(Flip(3, "d"), MakeFloatData({{0, 1.0f}}));
    // A fresh flip record ends in its texture count. In kFlip that count is followed by three
    // texture links, at +4, +8 and +12.
    const size_t uiFlipCount = RecordAt(kFlip, "SgFlipController") + FreshRecordSize<SgFlipController>() - 4;
    const std::string kData = WithOther(MakeUVData(kEveryChannel), nullptr);
    // Sixteen bytes before the end of a fresh record is where the first channel's key count sits.
    // In the written data, that channel's key type follows 4 bytes later.
    const size_t uiFirstCount = RecordAt(kData, "SgUVData") + FreshRecordSize<SgUVData>() - 16;
    for (size_t uiAt : {uiAlphaLink, uiColourLink, uiUVLink, uiFlipCount, uiFirstCount}) {
        // A missing class name would have made its offset wrap around from npos. This stops the
        // damage from being written to a bogus place.
        ASSERT_LT(uiAt, std::string::npos / 2);
    }
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    // Links to the wrong class, and to the controller itself as link 0, count as damaged. Counts
    // too large for the file count as truncated, including 0xFFFFFFFF. Cutting at +6 leaves only 2
    // bytes of the first texture link.
    const Row akRows[] = {
        {"alpha data link to position keys", WithWord(kAlpha, uiAlphaLink, 1), SgStream::ERROR_DAMAGED},
        {"colour data link to float keys", WithWord(kColour, uiColourLink, 1), SgStream::ERROR_DAMAGED},
        {"UV data link to float keys", WithWord(kUV, uiUVLink, 1), SgStream::ERROR_DAMAGED},
        {"flip texture link to float keys", WithWord(kFlip, uiFlipCount + 4, 4), SgStream::ERROR_DAMAGED},
        {"flip texture link to itself", WithWord(kFlip, uiFlipCount + 8, 0), SgStream::ERROR_DAMAGED},
        {"flip texture count beyond the file", WithWord(kFlip, uiFlipCount, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"flip texture count of -1", WithWord(kFlip, uiFlipCount, 0xFFFFFFFFu), SgStream::ERROR_TRUNCATED},
        {"flip record cut in its links", kFlip.substr(0, uiFlipCount + 6), SgStream::ERROR_TRUNCATED},
        {"UV key count beyond the file", WithWord(kData, uiFirstCount, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"UV key type 9", WithWord(kData, uiFirstCount + 4, 9), SgStream::ERROR_DAMAGED},
        {"UV data cut in its last channel", kData.substr(0, kData.size() - 12 - 6), SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kRow.kBytes, "damaged.vrf")) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
        // A refused file must leave no partly loaded objects behind.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << kRow.pcName;
    }
    // The undamaged files load.
    for (const std::string* pkFile : {&kAlpha, &kColour, &kUV, &kFlip, &kData}) {
        SgStream kStream;
        EXPECT_TRUE(SgLoadSceneBytes(kStream, *pkFile, "whole.vrf")) << SgStream::LastErrorText();
    }
    // Shut down and reset again so that later tests do not write into the temporary folder.
    VeskLogShutdown();
    VeskLogResetForTests();
}

}  // namespace SgRenderStateControllerFileTestFile
