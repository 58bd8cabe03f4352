/*
 * Google Test cases for the property kinds: how fields and bits pack into the flags word, each
 * kind's defaults and type number, which members equality compares, what cloning copies, material
 * numbering and revisions, renderer-data ownership, viewer lines and controller updates. Most
 * tables make a kind by class name through the stream loader registry, or walk SgPropertyFixtures
 * for one property of each streamed kind. The fixture class puts the process-wide name-copy mode
 * back after each test, because the clone test switches it. OwnViewerLines cuts a kind's viewer
 * output down to the lines that follow the base-property title.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "tests/Libraries/SgSDK/render/SgPropertyFixtures.h"
#include "tests/Libraries/SgSDK/support/TestController.h"

namespace {

class SgPropertyKindsTest : public ::testing::Test {
protected:
    // SetNameCopyMode is called on the class, so the mode is shared by every object. Without this
    // reset, the NAME_COPY_EXACT set by the clone test would leak into every later test.
    void TearDown() override { SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE); }
};

// The kind's own viewer lines: those after the "--- SgProperty ---" title.
std::vector<std::string> OwnViewerLines(const SgProperty& kProperty) {
    SgTArray<char*> kStrings(8, 8);
    kProperty.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    // The flag is checked before the title test, so the "--- SgProperty ---" line is skipped.
    // Everything after it is kept, including the kind's own title line that the expected tables
    // start with.
    bool bOwn = false;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) {
        const std::string kLine = kStrings.GetAt(i);
        if (bOwn) kLines.push_back(kLine);
        if (kLine == "--- SgProperty ---") bOwn = true;
    }
    // The strings are released only after each one has been copied into a std::string, since the
    // returned copies outlive the array.
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// The loader registered under the class name is called, so a kind is built the same way loading a
// file builds it. The result is cast to SgProperty, so every name passed here must be a property
// class.
SgPointer<SgProperty> MakeKind(const char* pcName) { return static_cast<SgProperty*>(SgStream::FindLoader(pcName)()); }

// Renderer data that counts its live copies.
class CountedData : public SgRendererSpecificProperty::RendererData {
public:
    // Construction and destruction adjust s_iLive, so the renderer-data test can see whether the
    // property deletes the data it replaces or holds, and whether cloning makes a new copy.
    explicit CountedData(int iValue) : m_iValue(iValue) { ++s_iLive; }
    ~CountedData() override { --s_iLive; }
    // The clone adds 100 to the value, so a clone can be told apart from its source: data holding
    // 1 clones to 101.
    RendererData* Clone() const override { return new CountedData(m_iValue + 100); }
    int m_iValue;
    // The counter is shared by all instances and across tests, so the renderer-data test zeroes it
    // before counting.
    static int s_iLive;
};
int CountedData::s_iLive = 0;

}  // namespace

TEST_F(SgPropertyKindsTest, FieldsAndBitsOfTheFlags) {
    struct Case {
        unsigned short usBefore, usValue, usMask, usShift, usAfter;
    };
    // The expected values fit (flags & ~(mask << shift)) | (value << shift). For example, 0x00EC
    // with value 1, mask 15 and shift 1 clears 0x1E to give 0xE0, then ORs in 1 << 1 for 0xE2. The
    // second row clears bits 4 to 7 of 0xFFFF to give 0xFF0F.
    const Case akCases[] = {
        {0x0000, 5, 15, 1, 0x000A},
        {0xFFFF, 0, 15, 4, 0xFF0F},
        {0x00EC, 1, 15, 1, 0x00E2},
        // The value is not masked: callers pass values that fit.
        {0x0000, 0x1F, 15, 0, 0x001F},
        {0x0000, 1, 1, 15, 0x8000},
    };
    for (const Case& kCase : akCases) {
        SgDitherProperty kProperty;
        kProperty.SetFlags(kCase.usBefore);
        // SetField returns the property itself, which allows the chained SetBit calls further
        // down.
        EXPECT_EQ(kProperty.SetField(kCase.usValue, kCase.usMask, kCase.usShift), &kProperty);
        EXPECT_EQ(kProperty.GetFlags(), kCase.usAfter) << kCase.usBefore << " " << kCase.usValue;
    }
    SgDitherProperty kProperty;
    // SetBit takes a bit position rather than a mask: position 13 yields 0x2000. If 13 were read
    // as a mask, the result would be 0x000D.
    EXPECT_EQ(kProperty.SetBit(true, 13), &kProperty);
    EXPECT_EQ(kProperty.GetFlags(), 0x2000);
    kProperty.SetBit(true, 0)->SetBit(false, 13);
    EXPECT_EQ(kProperty.GetFlags(), 0x0001);
    // Mask 0x3 at shift 0 reads the two low bits of 0x0001, which gives 1.
    EXPECT_EQ(kProperty.GetField(0x3, 0), 1);
}

TEST_F(SgPropertyKindsTest, DefaultsAndTypesOfEveryKind) {
    SgAlphaProperty kAlpha;
    // The type numbers checked here run from 0 for alpha to 11 for z-buffer. They skip 8, which
    // the state tests show is the texturing slot.
    EXPECT_EQ(kAlpha.Type(), 0);
    EXPECT_EQ(kAlpha.GetFlags(), 0x00EC);
    EXPECT_FALSE(kAlpha.GetAlphaBlending());
    EXPECT_EQ(kAlpha.GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(kAlpha.GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(kAlpha.GetAlphaTesting());
    EXPECT_EQ(kAlpha.GetTestMode(), SgAlphaProperty::TEST_ALWAYS);
    EXPECT_EQ(kAlpha.GetTestRef(), 0);
    EXPECT_EQ(kAlpha.GetSorterPriority(), 1);
    EXPECT_FALSE(kAlpha.GetNoSorter());
    kAlpha.SetAlphaBlending(true);
    // Alpha blending is bit 0: 0x00EC | 0x0001 = 0x00ED. No other bit of the default word changes.
    EXPECT_EQ(kAlpha.GetFlags(), 0x00ED);

    SgDitherProperty kDither;
    SgShadeProperty kShade;
    SgSpecularProperty kSpecular;
    SgWireframeProperty kWireframe;
    EXPECT_EQ(kDither.Type(), 1);
    EXPECT_EQ(kShade.Type(), 5);
    EXPECT_EQ(kSpecular.Type(), 6);
    EXPECT_EQ(kWireframe.Type(), 10);
    EXPECT_EQ(kDither.GetFlags(), 0);
    // Shade is the one switch kind that starts on: its default flags are 1, which reads as smooth.
    EXPECT_EQ(kShade.GetFlags(), 1);
    EXPECT_TRUE(kShade.GetSmooth());
    EXPECT_EQ(kSpecular.GetFlags(), 0);
    EXPECT_EQ(kWireframe.GetFlags(), 0);

    SgFogProperty kFog;
    EXPECT_EQ(kFog.Type(), 2);
    EXPECT_EQ(kFog.GetFlags(), 0);
    EXPECT_EQ(kFog.GetFogFunction(), SgFogProperty::FOG_Z_LINEAR);
    EXPECT_EQ(kFog.GetDepth(), 1.0f);
    EXPECT_EQ(kFog.GetFogColor(), SgColor(0, 0, 0));
    // Fog is bit 1; bit 0 means nothing.
    kFog.SetFlags(0x0001);
    EXPECT_FALSE(kFog.GetFog());
    kFog.SetFlags(0x0002);
    EXPECT_TRUE(kFog.GetFog());

    SgMaterialProperty kMaterial;
    EXPECT_EQ(kMaterial.Type(), 3);
    EXPECT_EQ(kMaterial.GetFlags(), 0);
    EXPECT_EQ(kMaterial.GetAmbientColor(), SgColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kMaterial.GetDiffuseColor(), SgColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kMaterial.GetSpecularColor(), SgColor(0, 0, 0));
    EXPECT_EQ(kMaterial.GetEmittance(), SgColor(0, 0, 0));
    EXPECT_EQ(kMaterial.GetShineness(), 4.0f);
    EXPECT_EQ(kMaterial.GetAlpha(), 1.0f);
    EXPECT_EQ(kMaterial.GetRevisionID(), 1u);

    SgRendererSpecificProperty kSpecific;
    EXPECT_EQ(kSpecific.Type(), 4);
    EXPECT_EQ(kSpecific.GetFlags(), 0);
    EXPECT_EQ(kSpecific.GetRendererData(), nullptr);

    SgStencilProperty kStencil;
    EXPECT_EQ(kStencil.Type(), 7);
    EXPECT_FALSE(kStencil.GetStencilOn());
    EXPECT_EQ(kStencil.GetStencilFunction(), SgStencilProperty::TEST_GREATER);
    EXPECT_EQ(kStencil.GetStencilReference(), 0u);
    EXPECT_EQ(kStencil.GetStencilMask(), 0xFFFFFFFFu);
    EXPECT_EQ(kStencil.GetStencilFailAction(), SgStencilProperty::ACTION_KEEP);
    EXPECT_EQ(kStencil.GetStencilPassZFailAction(), SgStencilProperty::ACTION_KEEP);
    EXPECT_EQ(kStencil.GetStencilPassAction(), SgStencilProperty::ACTION_INCREMENT);
    EXPECT_EQ(kStencil.GetDrawMode(), SgStencilProperty::DRAW_CCW_OR_BOTH);

    SgVertexColorProperty kVertexColor;
    EXPECT_EQ(kVertexColor.Type(), 9);
    EXPECT_EQ(kVertexColor.GetSourceMode(), SgVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(kVertexColor.GetLightingMode(), SgVertexColorProperty::LIGHTING_E_A_D);

    SgZBufferProperty kZBuffer;
    EXPECT_EQ(kZBuffer.Type(), 11);
    // Flags 3 sets both low bits, so the depth test and depth writes both start enabled.
    EXPECT_EQ(kZBuffer.GetFlags(), 3);
    EXPECT_TRUE(kZBuffer.GetZBufferTest());
    EXPECT_TRUE(kZBuffer.GetZBufferWrite());
    EXPECT_EQ(kZBuffer.GetTestFunction(), SgZBufferProperty::TEST_LESSEQUAL);
}

TEST_F(SgPropertyKindsTest, EqualityComparesWhatEachKindGivesAMeaning) {
    using Change = std::function<void(SgProperty&)>;
    struct Case {
        const char* pcKind;
        const char* pcWhat;
        Change pfnChange;
        bool bStillEqual;
    };
    // Each helper builds the change a case applies. Flags replaces the whole flags word with the
    // given value.
    auto Flags = [](unsigned short usFlags) { return [usFlags](SgProperty& k) { k.SetFlags(usFlags); }; };
    // These wrappers downcast to the kind the case is about. The static_cast relies on MakeKind
    // having built that kind, so each case's wrapper must match its pcKind.
    auto Alpha = [](std::function<void(SgAlphaProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgAlphaProperty&>(k)); };
    };
    auto Fog = [](std::function<void(SgFogProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgFogProperty&>(k)); };
    };
    auto Material = [](std::function<void(SgMaterialProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgMaterialProperty&>(k)); };
    };
    auto Stencil = [](std::function<void(SgStencilProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgStencilProperty&>(k)); };
    };
    auto VertexColor = [](std::function<void(SgVertexColorProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgVertexColorProperty&>(k)); };
    };
    auto ZBuffer = [](std::function<void(SgZBufferProperty&)> pfn) {
        return [pfn](SgProperty& k) { pfn(static_cast<SgZBufferProperty&>(k)); };
    };
    // Rows marked true list state that equality ignores. Alpha ignores the top three flag bits,
    // materials ignore the revision, and renderer-specific, stencil and vertex-colour properties
    // ignore their flags word entirely.
    const Case akCases[] = {
        {"SgAlphaProperty", "no-sort hint and unused bits", Flags(0x00EC | 0xE000), true},
        {"SgAlphaProperty", "blending", Flags(0x00ED), false},
        {"SgAlphaProperty", "source factor", Alpha([](auto& k) { k.SetSrcBlendMode(SgAlphaProperty::ALPHA_ONE); }),
         false},
        {"SgAlphaProperty", "destination factor",
         Alpha([](auto& k) { k.SetDestBlendMode(SgAlphaProperty::ALPHA_ONE); }), false},
        {"SgAlphaProperty", "test", Alpha([](auto& k) { k.SetAlphaTesting(true); }), false},
        {"SgAlphaProperty", "test function", Alpha([](auto& k) { k.SetTestMode(SgAlphaProperty::TEST_NEVER); }), false},
        {"SgAlphaProperty", "reference", Alpha([](auto& k) { k.SetTestRef(1); }), false},
        {"SgAlphaProperty", "sorter priority", Alpha([](auto& k) { k.SetSorterPriority(4); }), false},
        {"SgDitherProperty", "bits above 0", Flags(0xFFFE), true},
        {"SgDitherProperty", "bit 0", Flags(0x0001), false},
        {"SgShadeProperty", "bits above 0", Flags(0xFFFF), true},
        {"SgShadeProperty", "bit 0", Flags(0x0000), false},
        {"SgSpecularProperty", "bits above 0", Flags(0xFFFE), true},
        {"SgSpecularProperty", "bit 0", Flags(0x0001), false},
        {"SgWireframeProperty", "bits above 0", Flags(0xFFFE), true},
        {"SgWireframeProperty", "bit 0", Flags(0x0001), false},
        {"SgFogProperty", "bit 0, bit 2 and bits above 4", Flags(0xFFE5), true},
        {"SgFogProperty", "fog bit", Flags(0x0002), false},
        {"SgFogProperty", "function", Fog([](auto& k) { k.SetFogFunction(SgFogProperty::FOG_RANGE_SQ); }), false},
        {"SgFogProperty", "depth", Fog([](auto& k) { k.SetDepth(2.0f); }), false},
        {"SgFogProperty", "colour", Fog([](auto& k) { k.SetFogColor(SgColor(0, 0, 1)); }), false},
        {"SgMaterialProperty", "revision", Material([](auto& k) { k.SetAlpha(1.0f); }), true},
        {"SgMaterialProperty", "ambient", Material([](auto& k) { k.SetAmbientColor(SgColor(1, 0.5f, 0.5f)); }), false},
        {"SgMaterialProperty", "diffuse", Material([](auto& k) { k.SetDiffuseColor(SgColor(0.5f, 1, 0.5f)); }), false},
        {"SgMaterialProperty", "specular", Material([](auto& k) { k.SetSpecularColor(SgColor(0, 0, 1)); }), false},
        {"SgMaterialProperty", "emissive", Material([](auto& k) { k.SetEmittance(SgColor(1, 0, 0)); }), false},
        {"SgMaterialProperty", "shininess", Material([](auto& k) { k.SetShineness(5.0f); }), false},
        {"SgMaterialProperty", "alpha", Material([](auto& k) { k.SetAlpha(0.5f); }), false},
        {"SgRendererSpecificProperty", "flags", Flags(0x1234), true},
        {"SgStencilProperty", "flags", Flags(0xFFFF), true},
        {"SgStencilProperty", "enable", Stencil([](auto& k) { k.SetStencilOn(true); }), false},
        {"SgStencilProperty", "test", Stencil([](auto& k) { k.SetStencilFunction(SgStencilProperty::TEST_NEVER); }),
         false},
        {"SgStencilProperty", "reference", Stencil([](auto& k) { k.SetStencilReference(1); }), false},
        {"SgStencilProperty", "mask", Stencil([](auto& k) { k.SetStencilMask(1); }), false},
        {"SgStencilProperty", "fail", Stencil([](auto& k) { k.SetStencilFailAction(SgStencilProperty::ACTION_ZERO); }),
         false},
        {"SgStencilProperty", "depth fail",
         Stencil([](auto& k) { k.SetStencilPassZFailAction(SgStencilProperty::ACTION_ZERO); }), false},
        {"SgStencilProperty", "pass", Stencil([](auto& k) { k.SetStencilPassAction(SgStencilProperty::ACTION_KEEP); }),
         false},
        {"SgStencilProperty", "draw mode", Stencil([](auto& k) { k.SetDrawMode(SgStencilProperty::DRAW_CW); }), false},
        {"SgVertexColorProperty", "flags", Flags(0xFFFF), true},
        {"SgVertexColorProperty", "source",
         VertexColor([](auto& k) { k.SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE); }), false},
        {"SgVertexColorProperty", "lighting",
         VertexColor([](auto& k) { k.SetLightingMode(SgVertexColorProperty::LIGHTING_E); }), false},
        {"SgZBufferProperty", "bits above 1", Flags(0xFFFF), true},
        {"SgZBufferProperty", "test bit", Flags(0x0002), false},
        {"SgZBufferProperty", "write bit", Flags(0x0001), false},
        {"SgZBufferProperty", "function", ZBuffer([](auto& k) { k.SetTestFunction(SgZBufferProperty::TEST_ALWAYS); }),
         false},
    };
    // Each case starts from two fresh defaults built from the same loader, changes only the
    // second, and then compares.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcKind) + ": " + kCase.pcWhat);
        SgPointer<SgProperty> spA = MakeKind(kCase.pcKind);
        SgPointer<SgProperty> spB = MakeKind(kCase.pcKind);
        // The two defaults must compare equal first; otherwise a later false result would say
        // nothing about the change.
        ASSERT_TRUE(spA->IsEqual(spB));
        kCase.pfnChange(*spB);
        EXPECT_EQ(spA->IsEqual(spB), kCase.bStillEqual);
        // Both directions are checked, so equality must come out the same whichever side is the
        // receiver.
        EXPECT_EQ(spB->IsEqual(spA), kCase.bStillEqual);
    }

    // The named-object part always takes part, and kinds never equal each other.
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        SCOPED_TRACE(kFixture.pcName);
        SgPointer<SgProperty> spA = MakeKind(kFixture.pcName);
        SgPointer<SgProperty> spB = MakeKind(kFixture.pcName);
        // Only the name differs here, which shows that the named-object comparison takes part for
        // every kind.
        spB->SetName("other");
        EXPECT_FALSE(spA->IsEqual(spB));
        SgPointer<SgDitherProperty> spDither = new SgDitherProperty;
        // The dither kind is skipped because its default would equal the fresh dither object,
        // which does not test a mismatch of kinds.
        if (spA->Type() != SgProperty::DITHER) {
            EXPECT_FALSE(spA->IsEqual(spDither));
            EXPECT_FALSE(spDither->IsEqual(spA));
        }
        // Comparing with null yields false rather than a match.
        EXPECT_FALSE(spA->IsEqual(nullptr));
    }
}

TEST_F(SgPropertyKindsTest, ClonesCopyEveryKindWithItsNamedObjectPart) {
    // The exact copy mode makes each clone keep the name "source" unchanged, which the name check
    // relies on.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        SCOPED_TRACE(kFixture.pcName);
        SgPointer<SgProperty> spSource = kFixture.pfnMake();
        spSource->SetName("source");
        spSource->AddExtraData(new SgStringExtraData("text"));
        SgPointer<TestController> spController = new TestController;
        // The controller targets the source, so the source has a controller list for the clone to
        // reproduce.
        spController->SetTarget(spSource);
        // Bit 14 is added on top of the fixture's flags, so the flags comparison below shows the
        // whole word is copied, not only the compared bits.
        spSource->SetFlags(static_cast<unsigned short>(spSource->GetFlags() | 0x4000));

        // Clone returns an SgObject. The dynamic cast confirms the result is still a property
        // before its members are read.
        SgPointer<SgObject> spCloneObject = spSource->Clone();
        auto* pkClone = SgDynamicCast<SgProperty>(spCloneObject.Get());
        ASSERT_NE(pkClone, nullptr);
        EXPECT_NE(pkClone, spSource.Get());
        EXPECT_TRUE(pkClone->IsExactKindOf(spSource->GetRuntimeType()));
        EXPECT_TRUE(pkClone->IsEqual(spSource));
        // Flag bits that take part in no comparison are copied too.
        EXPECT_EQ(pkClone->GetFlags(), spSource->GetFlags());
        EXPECT_STREQ(pkClone->GetName(), "source");
        ASSERT_NE(pkClone->GetExtraData(), nullptr);
        // The clone's extra data is a different object from the source's, so the two never share
        // it.
        EXPECT_NE(pkClone->GetExtraData(), spSource->GetExtraData());
        ASSERT_NE(pkClone->GetControllers(), nullptr);
        // The clone's controller targets the clone, not the source, so the clone does not reuse
        // the source's controller.
        EXPECT_EQ(pkClone->GetControllers()->GetTarget(), pkClone);
    }

    // Members that no comparison looks at.
    SgAlphaProperty kAlpha;
    kAlpha.SetNoSorter(true);
    kAlpha.SetSorterPriority(3);
    // CreateClone returns a raw pointer, which the smart pointer adopts. The no-sorter flag and
    // the sorter priority are copied even though equality ignores them.
    SgPointer<SgAlphaProperty> spAlpha = static_cast<SgAlphaProperty*>(kAlpha.CreateClone());
    EXPECT_TRUE(spAlpha->GetNoSorter());
    EXPECT_EQ(spAlpha->GetSorterPriority(), 3);
    SgRendererSpecificProperty kSpecific;
    kSpecific.SetFlags(0x00F0);
    SgPointer<SgRendererSpecificProperty> spSpecific =
        static_cast<SgRendererSpecificProperty*>(kSpecific.CreateClone());
    EXPECT_EQ(spSpecific->GetFlags(), 0x00F0);
    // With no renderer data set, the clone also has none, while the flags are still copied.
    EXPECT_EQ(spSpecific->GetRendererData(), nullptr);
}

TEST_F(SgPropertyKindsTest, MaterialsAreNumberedAndRevised) {
    // The counter is reset because material indices come from a process-wide counter that earlier
    // tests and default states have advanced.
    SgMaterialProperty::ResetIndexCounter();
    SgPointer<SgMaterialProperty> spFirst = new SgMaterialProperty;
    SgPointer<SgMaterialProperty> spSecond = new SgMaterialProperty;
    SgPointer<SgMaterialProperty> spThird = new SgMaterialProperty;
    EXPECT_EQ(spFirst->GetIndex(), 1);
    EXPECT_EQ(spSecond->GetIndex(), 2);
    EXPECT_EQ(spThird->GetIndex(), 3);
    // After three constructions, the next index to hand out is 4.
    EXPECT_EQ(SgMaterialProperty::GetNextIndex(), 4);

    // Every setter raises the revision, also when it stores the value already held.
    spFirst->SetAmbientColor(SgColor(0.5f, 0.5f, 0.5f));
    spFirst->SetDiffuseColor(SgColor(1, 1, 1));
    spFirst->SetSpecularColor(SgColor(1, 1, 1));
    spFirst->SetEmittance(SgColor(0.25f, 0, 0));
    spFirst->SetShineness(8.0f);
    spFirst->SetAlpha(0.5f);
    // The revision starts at 1, and each of the six setters adds one, giving 7. The first call
    // stores the ambient colour the material already had.
    EXPECT_EQ(spFirst->GetRevisionID(), 7u);

    SgPointer<SgMaterialProperty> spClone = static_cast<SgMaterialProperty*>(spFirst->CreateClone());
    // A clone is a new material, so it takes the next index, 4, and starts its revision again at
    // 1.
    EXPECT_EQ(spClone->GetIndex(), 4);
    EXPECT_EQ(spClone->GetRevisionID(), 1u);
    // The clone still equals its source, so neither the index nor the revision takes part in
    // equality.
    EXPECT_TRUE(spClone->IsEqual(spFirst));
    EXPECT_EQ(spClone->GetDiffuseColor(), SgColor(1, 1, 1));
    EXPECT_EQ(spClone->GetAlpha(), 0.5f);
}

TEST_F(SgPropertyKindsTest, RendererDataIsOwnedClonedAndReplaced) {
    // The static counter may hold leftovers from other tests, so it is zeroed before any counting.
    CountedData::s_iLive = 0;
    {
        SgPointer<SgRendererSpecificProperty> spProperty = new SgRendererSpecificProperty;
        // The property takes ownership of the data passed to it.
        spProperty->SetRendererData(new CountedData(1));
        EXPECT_EQ(CountedData::s_iLive, 1);
        SgPointer<SgRendererSpecificProperty> spClone =
            static_cast<SgRendererSpecificProperty*>(spProperty->CreateClone());
        // Cloning the property cloned the data as well. The copy holds 1 + 100 = 101.
        EXPECT_EQ(CountedData::s_iLive, 2);
        ASSERT_NE(spClone->GetRendererData(), nullptr);
        EXPECT_EQ(static_cast<CountedData*>(spClone->GetRendererData())->m_iValue, 101);

        // The data takes no part in comparisons.
        EXPECT_TRUE(spClone->IsEqual(spProperty));
        SgRendererSpecificProperty kPlain;
        EXPECT_TRUE(kPlain.IsEqual(spProperty));

        spProperty->SetRendererData(new CountedData(2));
        // The count stays at 2 because the replaced data was deleted as the new data came in.
        EXPECT_EQ(CountedData::s_iLive, 2);
        spProperty->SetRendererData(spProperty->GetRendererData());
        // Storing the pointer the property already holds leaves the count at 2, so the setter does
        // not delete data it is about to keep.
        EXPECT_EQ(CountedData::s_iLive, 2);
    }
    // When both properties go out of scope, each deletes its data, so no copies remain.
    EXPECT_EQ(CountedData::s_iLive, 0);
}

TEST_F(SgPropertyKindsTest, ViewerLinesNameTheMembers) {
    SgFogProperty kFog;
    kFog.SetFog(true);
    kFog.SetFogColor(SgColor(1.0f, 0.5f, 0.25f));
    SgStencilProperty kStencil;
    // Out-of-range enum values are set on purpose here. Value 9 for the fail action and 8 for the
    // z-buffer function print as "NULL", while 0 prints as the first name of each list.
    kStencil.SetStencilFunction(0);
    kStencil.SetStencilFailAction(9);
    SgZBufferProperty kZBuffer;
    kZBuffer.SetTestFunction(0);
    SgZBufferProperty kZBufferOutOfRange;
    kZBufferOutOfRange.SetTestFunction(8);
    SgVertexColorProperty kVertexColor;
    SgAlphaProperty kAlpha;

    struct Case {
        const SgProperty* pkProperty;
        std::vector<std::string> kLines;
    };
    // Colours print with three decimals, as in (1.000,0.500,0.250), while plain floats such as the
    // depth print without trailing zeros, as "1".
    const Case akCases[] = {
        {&kAlpha, {"--- SgAlphaProperty ---", "m_bAlpha = false", "m_destBlend = ALPHA_INVSRCALPHA"}},
        {&kFog,
         {"--- SgFogProperty ---", "m_bFog = true", "m_uiFunc = FOG_Z_LINEAR", "m_fDepth = 1",
          "m_color = (1.000,0.500,0.250)"}},
        {&kStencil,
         {"--- SgStencilProperty ---", "m_bEnable = false", "m_uiRef = 0", "m_uiMask = 4294967295",
          "m_eTest = TEST_NEVER", "m_eFailAct = NULL", "m_eZFailAct = ACTION_KEEP", "m_ePassAct = ACTION_INCREMENT",
          "m_eDrawMode = DRAW_CCW_OR_BOTH"}},
        {&kZBuffer, {"--- SgZBufferProperty ---", "m_bZTest = true", "m_bZWrite = true", "m_eTest = TEST_ALWAYS"}},
        {&kZBufferOutOfRange, {"--- SgZBufferProperty ---", "m_bZTest = true", "m_bZWrite = true", "m_eTest = NULL"}},
        {&kVertexColor, {"--- SgVertexColorProperty ---", "m_eSource = SOURCE_IGNORE", "m_eLighting = LIGHTING_E_A_D"}},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(OwnViewerLines(*kCase.pkProperty), kCase.kLines);
    }

    SgMaterialProperty kMaterial;
    EXPECT_EQ(OwnViewerLines(kMaterial),
              (std::vector<std::string>{"--- SgMaterialProperty ---", "m_amb = (0.500,0.500,0.500)",
                                        "m_diff = (0.500,0.500,0.500)", "m_spec = (0.000,0.000,0.000)",
                                        "m_emit = (0.000,0.000,0.000)", "m_fShine = 4", "m_fAlpha = 1"}));
    // Each switch kind prints its title plus a single boolean line showing its default state.
    const char* apcSwitches[][2] = {{"SgDitherProperty", "m_bDither = false"},
                                    {"SgShadeProperty", "m_bSmooth = true"},
                                    {"SgSpecularProperty", "m_bSpec = false"},
                                    {"SgWireframeProperty", "m_bWireframe = false"}};
    for (const auto& apcSwitch : apcSwitches) {
        EXPECT_EQ(OwnViewerLines(*MakeKind(apcSwitch[0])),
                  (std::vector<std::string>{std::string("--- ") + apcSwitch[0] + " ---", apcSwitch[1]}));
    }
    SgRendererSpecificProperty kSpecific;
    // The renderer-specific kind adds no lines, not even its own title.
    EXPECT_EQ(OwnViewerLines(kSpecific), std::vector<std::string>{});

    // The named-object lines come first.
    SgTArray<char*> kStrings(8, 8);
    kAlpha.GetViewerStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    // The full output starts with the named-object section, ahead of the property and kind lines.
    EXPECT_STREQ(kStrings.GetAt(0), "--- SgObject ---");
    SgDeleteViewerStrings(kStrings);
}

TEST_F(SgPropertyKindsTest, UpdateRunsEveryControllerOfTheProperty) {
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    SgPointer<TestController> spFirst = new TestController;
    SgPointer<TestController> spSecond = new TestController;
    // Two controllers target the same material, so Update has to run both, not only the first one.
    spFirst->SetTarget(spMaterial);
    spSecond->SetTarget(spMaterial);
    spFirst->SetLoKeyTime(0.0f);
    spFirst->SetHiKeyTime(10.0f);
    spSecond->SetLoKeyTime(0.0f);
    spSecond->SetHiKeyTime(10.0f);
    spMaterial->Update(2.5f);
    // TestController records each time it is given, and each controller records 2.5 exactly once.
    EXPECT_EQ(spFirst->m_kApplied, std::vector<float>{2.5f});
    EXPECT_EQ(spSecond->m_kApplied, std::vector<float>{2.5f});

    // Without controllers nothing happens.
    SgAlphaProperty kAlpha;
    // Update on a property without controllers does nothing and leaves the controller list null.
    kAlpha.Update(1.0f);
    EXPECT_EQ(kAlpha.GetControllers(), nullptr);
}
