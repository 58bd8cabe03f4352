// Screen textures: the rectangles and the property they are drawn with, their records, clones and
// comparison, and how a camera's frame hands them to the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// Each test starts from reset camera state, render-state globals and texture globals; teardown
// also purges the shared textures, so a texture loaded by name in one test is never handed back by
// a load in the next.
class SgScreenTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        SgTextureGlobals::ResetForTests();
    }
    void TearDown() override {
        SgCameraState::ResetForTests();
        SgTextureGlobals::ResetForTests();
        SgStream::PurgeSharedTextures();
    }
};

// Returns a new texturing property whose base map holds a source texture for the given file name
// with default load options; the tests that use it switch preloading off first, so no renderer is
// asked to prepare the file.
SgTexturingProperty* PropertyShowing(const char* pcFile) {
    SgTexturingProperty* pkProperty = new SgTexturingProperty;
    pkProperty->SetBaseTexture(SgSourceTexture::CreateFromFile(pcFile, SgTexture::GetDefaultLoadOptions()));
    return pkProperty;
}

// Three rectangles covering the edge cases: the first has a negative left and its own colour; the
// second leaves the colour out (logged as rgba(1,1,1,1) below) and lies above and right of a 640 x
// 480 screen; the third sits on the last pixel, with both texel coordinates at the unsigned 16-bit
// maximum and a fully transparent colour. Arguments run top, left, width, height, texel top, texel
// left, colour, and the property may be null.
SgScreenTexture* ThreeRects(SgTexturingProperty* pkProperty) {
    SgScreenTexture* pkTexture = new SgScreenTexture(pkProperty);
    pkTexture->AddScreenRect(10, -10, 64, 32, 0, 128, SgColorA(1.0f, 0.5f, 0.25f, 0.75f));
    pkTexture->AddScreenRect(-5, 700, 16, 16, 32, 0);
    pkTexture->AddScreenRect(479, 639, 1, 1, 65535, 65535, SgColorA(0.0f, 0.0f, 0.0f, 0.0f));
    return pkTexture;
}

// Returns the first top-level object as a screen texture, or null for another class; a failed load
// adds a non-fatal failure carrying the stream's error text and also returns null, so callers
// still check the result.
SgPointer<SgScreenTexture> LoadOne(const std::string& kBytes) {
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes)) {
        ADD_FAILURE() << SgStream::LastErrorText();
        return nullptr;
    }
    return SgDynamicCast<SgScreenTexture>(kStream.GetTopLevelObjectAt(0));
}

// The offset just behind the class name of the first record of that class.
size_t RecordStart(const std::string& kBytes, const char* pcClass) {
    // The name is searched for in its length-prefixed encoding, so the match plus that encoding's
    // size is where the rectangle count begins; npos is passed through rather than having the size
    // added to it.
    const size_t uiAt = kBytes.find(SgBytesString(pcClass));
    return uiAt == std::string::npos ? uiAt : uiAt + SgBytesString(pcClass).size();
}

}  // namespace

TEST_F(SgScreenTextureTest, RecordsHoldTheRectanglesFieldByFieldThenThePropertyLink) {
    SgPointer<SgScreenTexture> spTexture = new SgScreenTexture;
    spTexture->AddScreenRect(-2, 3, 4, 5, 6, 7, SgColorA(0.5f, 0.25f, 1.0f, 2.0f));
    // A rectangle is six 16-bit fields then four 32-bit floats, so a top of -2 is written as
    // 0xFFFE and the out-of-range alpha 2.0 is kept as given; 0xFFFFFFFF after the rectangles is
    // the link for no property.
    EXPECT_EQ(SgRecordBytes(*spTexture),
              SgBytesString("SgScreenTexture") + SgBytesU32(1) + SgBytesU16(0xFFFE) + SgBytesU16(3) + SgBytesU16(4) +
                  SgBytesU16(5) + SgBytesU16(6) + SgBytesU16(7) + SgBytesF32(0.5f) + SgBytesF32(0.25f) +
                  SgBytesF32(1.0f) + SgBytesF32(2.0f) + SgBytesU32(0xFFFFFFFF));

    // An empty one still carries the link id, and loads with nothing and no property.
    SgPointer<SgScreenTexture> spEmpty = static_cast<SgScreenTexture*>(SgStream::FindLoader("SgScreenTexture")());
    // A count of 0 is followed directly by the link, with no rectangle bytes between them.
    EXPECT_EQ(SgRecordBytes(*spEmpty), SgBytesString("SgScreenTexture") + SgBytesU32(0) + SgBytesU32(0xFFFFFFFF));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spEmpty);
    SgPointer<SgScreenTexture> spLoaded = LoadOne(kWriter.Write());
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_EQ(spLoaded->GetNumScreenRects(), 0u);
    EXPECT_EQ(spLoaded->GetTexturingProperty(), nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spEmpty));
}

TEST_F(SgScreenTextureTest, RoundTripKeepsRectanglesAndLinksTheProperty) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgScreenTexture> spTexture = ThreeRects(PropertyShowing("hud\\digits.tga"));
    SgPointer<SgScreenTexture> spBare = ThreeRects(nullptr);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spTexture);
    kWriter.AddTopLevelObject(spBare);

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgScreenTexture>(kStream.GetTopLevelObjectAt(0));
    auto* pkBare = SgDynamicCast<SgScreenTexture>(kStream.GetTopLevelObjectAt(1));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_NE(pkBare, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spTexture));
    EXPECT_TRUE(pkBare->IsEqual(spBare));
    // The two differ only in whether they hold a property, so this fails unless equality looks at
    // the property.
    EXPECT_FALSE(pkLoaded->IsEqual(pkBare));

    ASSERT_EQ(pkLoaded->GetNumScreenRects(), 3u);
    const SgScreenTexture::ScreenRect& kFirst = *pkLoaded->GetScreenRect(0);
    EXPECT_EQ(kFirst.m_sPixTop, 10);
    EXPECT_EQ(kFirst.m_sPixLeft, -10);
    EXPECT_EQ(kFirst.m_usPixWidth, 64);
    EXPECT_EQ(kFirst.m_usPixHeight, 32);
    EXPECT_EQ(kFirst.m_usTexTop, 0);
    EXPECT_EQ(kFirst.m_usTexLeft, 128);
    EXPECT_EQ(kFirst.m_kColor, SgColorA(1.0f, 0.5f, 0.25f, 0.75f));
    // 65535 comes back unchanged, so the texel fields are not read as signed.
    EXPECT_EQ(pkLoaded->GetScreenRect(2)->m_usTexLeft, 65535);
    // One past the last rectangle gives null, not an element.
    EXPECT_EQ(pkLoaded->GetScreenRect(3), nullptr);

    SgTexturingProperty* pkProperty = pkLoaded->GetTexturingProperty();
    ASSERT_NE(pkProperty, nullptr);
    auto* pkShown = SgDynamicCast<SgSourceTexture>(pkProperty->GetBaseTexture());
    ASSERT_NE(pkShown, nullptr);
    // The name comes back byte for byte, backslash included.
    EXPECT_STREQ(pkShown->GetFileName(), "hud\\digits.tga");
}

TEST_F(SgScreenTextureTest, ACamerasScreenTexturesTravelWithIt) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgTexturingProperty> spProperty = PropertyShowing("hud.bmp");
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->AttachScreenTexture(ThreeRects(spProperty));
    // A null attachment still takes a slot, which is why three textures load with a null at index
    // 1.
    spCamera->AttachScreenTexture(nullptr);
    // Two screen textures sharing one property keep sharing it.
    spCamera->AttachScreenTexture(new SgScreenTexture(spProperty));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spCamera);

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkCamera = SgDynamicCast<SgCamera>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkCamera, nullptr);
    EXPECT_TRUE(pkCamera->IsEqual(spCamera));
    const SgTArray<SgPointer<SgScreenTexture>>& kTextures = pkCamera->GetScreenTextures();
    ASSERT_EQ(kTextures.GetSize(), 3u);
    ASSERT_NE(kTextures.GetAt(0), nullptr);
    EXPECT_EQ(kTextures.GetAt(1), nullptr);
    ASSERT_NE(kTextures.GetAt(2), nullptr);
    EXPECT_EQ(kTextures.GetAt(0)->GetNumScreenRects(), 3u);
    EXPECT_NE(kTextures.GetAt(0)->GetTexturingProperty(), nullptr);
    // Pointers, not contents, are compared: after loading both textures link to one property
    // object.
    EXPECT_EQ(kTextures.GetAt(0)->GetTexturingProperty(), kTextures.GetAt(2)->GetTexturingProperty());
}

TEST_F(SgScreenTextureTest, EqualityComparesEveryRectangleFieldAndTheProperty) {
    struct Case {
        const char* pcChange;
        void (*pfnChange)(SgScreenTexture&);
    };
    // Each case makes one edit to a fresh copy of the reference: one rectangle field, one colour
    // channel (alpha alone counts), the number of rectangles (appending a copy of the first keeps
    // the first three unchanged), or the property, removed or replaced by one showing another
    // file.
    const Case akCases[] = {
        {"top", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_sPixTop = 0; }},
        {"left", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_sPixLeft = 0; }},
        {"width", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_usPixWidth = 0; }},
        {"height", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_usPixHeight = 0; }},
        {"texel row", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_usTexTop = 1; }},
        {"texel column", [](SgScreenTexture& k) { k.GetScreenRect(1)->m_usTexLeft = 1; }},
        {"red", [](SgScreenTexture& k) { k.GetScreenRect(2)->m_kColor.r = 0.5f; }},
        {"alpha only", [](SgScreenTexture& k) { k.GetScreenRect(0)->m_kColor.a = 0.5f; }},
        {"one more rectangle", [](SgScreenTexture& k) { k.AddScreenRect(*k.GetScreenRect(0)); }},
        {"no rectangles", [](SgScreenTexture& k) { k.RemoveAllScreenRects(); }},
        {"no property", [](SgScreenTexture& k) { k.SetTexturingProperty(nullptr); }},
        {"another image", [](SgScreenTexture& k) { k.SetTexturingProperty(PropertyShowing("other.bmp")); }},
    };
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgScreenTexture> spReference = ThreeRects(PropertyShowing("hud.bmp"));
    // Equal properties need not be the same object.
    SgPointer<SgScreenTexture> spSame = ThreeRects(PropertyShowing("hud.bmp"));
    EXPECT_TRUE(spReference->IsEqual(spSame));
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcChange);
        SgPointer<SgScreenTexture> spChanged = ThreeRects(PropertyShowing("hud.bmp"));
        kCase.pfnChange(*spChanged);
        // Both directions are checked, so each change must be seen whichever texture is the
        // receiver.
        EXPECT_FALSE(spReference->IsEqual(spChanged));
        EXPECT_FALSE(spChanged->IsEqual(spReference));
    }
    SgPointer<SgFadeProperty> spOther = new SgFadeProperty;
    // An object of another class never equals a screen texture, and neither does null.
    EXPECT_FALSE(spReference->IsEqual(spOther));
    EXPECT_FALSE(spReference->IsEqual(nullptr));
}

TEST_F(SgScreenTextureTest, AppendingGrowsWithoutLosingRectangles) {
    SgPointer<SgScreenTexture> spTexture = new SgScreenTexture;
    spTexture->AddScreenRect(0, 0, 1, 1, 0, 0);
    // Appending a rectangle of its own while the storage is full must copy it before growing.
    for (int i = 1; i < 70; ++i) {
        // AddScreenRect returns whether it succeeded; its argument refers to an element inside the
        // texture's own storage.
        ASSERT_TRUE(spTexture->AddScreenRect(*spTexture->GetScreenRect(static_cast<unsigned int>(i - 1))));
        // Each copy is given a top equal to its index, so the loop below finds any rectangle lost
        // or moved while the array grew.
        spTexture->GetScreenRect(static_cast<unsigned int>(i))->m_sPixTop = static_cast<short>(i);
    }
    ASSERT_EQ(spTexture->GetNumScreenRects(), 70u);
    for (unsigned int i = 0; i < 70; ++i) {
        EXPECT_EQ(spTexture->GetScreenRect(i)->m_sPixTop, static_cast<short>(i));
        EXPECT_EQ(spTexture->GetScreenRect(i)->m_usPixWidth, 1);
    }
}

TEST_F(SgScreenTextureTest, ClonesCopyTheRectanglesAndShareTheProperty) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgTexturingProperty> spProperty = PropertyShowing("hud.bmp");
    SgPointer<SgScreenTexture> spSource = ThreeRects(spProperty);
    // Taken after ThreeRects holds its reference, so the check below counts only what the clone
    // adds.
    const unsigned int uiReferences = spProperty->GetRefCount();

    SgPointer<SgScreenTexture> spClone = SgDynamicCast<SgScreenTexture>(spSource->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone.Get(), spSource.Get());
    EXPECT_TRUE(spClone->IsEqual(spSource));
    EXPECT_EQ(spClone->GetTexturingProperty(), spProperty.Get());
    // Exactly one more reference: the clone points at the same property instead of a copy.
    EXPECT_EQ(spProperty->GetRefCount(), uiReferences + 1);
    // The rectangles are the clone's own.
    spSource->GetScreenRect(0)->m_sPixLeft = 99;
    // Still the -10 ThreeRects gave the first rectangle, after the source's copy became 99.
    EXPECT_EQ(spClone->GetScreenRect(0)->m_sPixLeft, -10);

    // A camera's clone gets clones of its screen textures in the same places.
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->AttachScreenTexture(spSource);
    SgPointer<SgCamera> spCameraClone = SgDynamicCast<SgCamera>(spCamera->Clone());
    ASSERT_NE(spCameraClone, nullptr);
    SgScreenTexture* pkCloned = spCameraClone->GetScreenTextures().GetAt(0);
    ASSERT_NE(pkCloned, nullptr);
    // Another object that still compares equal, so the camera clone holds a clone and not the
    // original.
    EXPECT_NE(pkCloned, spSource.Get());
    EXPECT_TRUE(pkCloned->IsEqual(spSource));
}

TEST_F(SgScreenTextureTest, ACameraFrameDrawsEachRectangleWrappedOntoTheScreen) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    // Makes the renderer log every rectangle of a drawn screen texture, not just the call.
    spRenderer->SetLogScreenRects(true);
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    spCamera->SetRenderer(spRenderer);
    SgScreenTexture* pkTexture = ThreeRects(PropertyShowing("hud.bmp"));
    // Labels let the log name these objects by the given words.
    spRenderer->Label(pkTexture, "hud");
    spRenderer->Label(pkTexture->GetTexturingProperty()->GetBaseTexture(), "digits");
    SgScreenTexture* pkPlain = new SgScreenTexture;
    spRenderer->Label(pkPlain, "plain");
    spCamera->AttachScreenTexture(pkTexture);
    spCamera->AttachScreenTexture(pkPlain);

    EXPECT_TRUE(spCamera->Render());
    // Each logged rectangle reads left,top width x height at texel left,texel top and colour; a
    // texture without a property logs tex=null and no rectangles.
    std::vector<std::string> kDrawn;
    for (const std::string& kLine : spRenderer->TakeLog()) {
        // rfind from position 0 matches only at the start, so just the RenderScreenTexture lines
        // are kept.
        if (kLine.rfind("RenderScreenTexture", 0) == 0) kDrawn.push_back(kLine);
    }
    // 640 x 480: left -10 lands on 630, top -5 on 475, left 700 on 60; positions inside stay.
    EXPECT_EQ(kDrawn, (std::vector<std::string>{
                          "RenderScreenTexture(hud) tex=digits [630,10 64x32 at 128,0 rgba(1,0.5,0.25,0.75)] "
                          "[60,475 16x16 at 0,32 rgba(1,1,1,1)] [639,479 1x1 at 65535,65535 rgba(0,0,0,0)]",
                          "RenderScreenTexture(plain) tex=null",
                      }));

    int iX = 0, iY = 0;
    SgScreenTexture::ScreenRect kFarOff;
    kFarOff.m_sPixLeft = -1290;
    kFarOff.m_sPixTop = 960;
    // Wrapping is a remainder, not a single step: -1290 + 3 * 640 = 630 and 960 - 2 * 480 = 0.
    SgScreenTexture::GetWrappedPosition(kFarOff, 640, 480, iX, iY);
    EXPECT_EQ(iX, 630);
    EXPECT_EQ(iY, 0);
}

TEST_F(SgScreenTextureTest, DyingTellsEveryRendererFirst) {
    std::vector<std::string> kShared;
    SgPointer<RecordingRenderer> spFirst = new RecordingRenderer;
    SgPointer<RecordingRenderer> spSecond = new RecordingRenderer;
    // Both renderers write into one log, so the order of their release calls can be checked.
    spFirst->SetSharedLog(&kShared, "A");
    spSecond->SetSharedLog(&kShared, "B");
    SgScreenTexture* pkTexture = new SgScreenTexture;
    spFirst->Label(pkTexture, "hud");
    spSecond->Label(pkTexture, "hud");
    SgPointer<SgScreenTexture> spHeld = pkTexture;
    // Clearing the pointer is expected to destroy the texture, and its destruction must reach both
    // renderers, A before B.
    spHeld = nullptr;
    EXPECT_EQ(kShared, (std::vector<std::string>{"A: ReleaseScreenTexture(hud)", "B: ReleaseScreenTexture(hud)"}));
}

TEST_F(SgScreenTextureTest, DamagedRecordsFailTheLoad) {
    SgPointer<SgScreenTexture> spTexture = ThreeRects(nullptr);
    // Written second, so its record id is 1, the value patched into the link below.
    SgPointer<SgFadeProperty> spNotTexturing = new SgFadeProperty;
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spTexture);
    kWriter.AddTopLevelObject(spNotTexturing);
    const std::string kGood = kWriter.Write();
    const size_t uiRecord = RecordStart(kGood, "SgScreenTexture");
    ASSERT_NE(uiRecord, std::string::npos);
    // The first test shows 28 bytes per rectangle, so with three rectangles the link sits 4 + 84 =
    // 88 bytes after the count.
    const size_t uiLink = uiRecord + 4 + 3 * SgScreenTexture::RECT_RECORD_SIZE;

    struct Case {
        const char* pcWhat;
        size_t uiAt;
        uint32_t uiValue;
        int iError;
    };
    // 0x10000000 rectangles need far more bytes than remain, and 0xFFFFFFFF times 28 does not fit
    // in 32 bits; both must be refused as truncated.
    const Case akCases[] = {
        // More rectangles than the file holds: refused before anything is allocated.
        {"count beyond the file", uiRecord, 0x10000000u, SgStream::ERROR_TRUNCATED},
        {"largest count", uiRecord, 0xFFFFFFFFu, SgStream::ERROR_TRUNCATED},
        // The property link names the fade property.
        {"link to another class", uiLink, 1u, SgStream::ERROR_DAMAGED},
    };
    {
        // The unpatched bytes must load, so each failure below comes from the one patched field.
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kGood)) << SgStream::LastErrorText();
    }
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::string kBytes = kGood;
        // Replaces exactly four bytes, so the file keeps its length.
        kBytes.replace(kCase.uiAt, 4, SgBytesU32(kCase.uiValue));
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError);
        // A failed load leaves no top-level objects behind.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
    // Cut inside the rectangles.
    SgStream kStream;
    // 40 bytes after the count are one whole 28-byte rectangle and 12 bytes of the second.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kGood.substr(0, uiRecord + 4 + 40)));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
}
