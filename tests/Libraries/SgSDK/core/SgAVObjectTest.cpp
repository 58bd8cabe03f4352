/*
 * Tests the scene-object base class through a test shape. It covers default flags and their
 * setters, the property list and the culling-callback list, cloning, equality, viewer strings and
 * the saved record. The round-trip tests write one shape with the scene-file writer for a chosen
 * version, patch bytes at fixed offsets counted from where the class name appears, load the result
 * through a stream and compare. The fixture registers the test shape's loader before each test.
 * Afterwards it restores the old-file update hook and the name copy mode, because single tests
 * change both process-wide settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgMemoryStream.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgAVObjectTest : public ::testing::Test {
protected:
    void SetUp() override { TestShape::RegisterLoader(); }
    // FlagsOfOlderFilesAreRemapped clears the old-file update hook and
    // CloneKeepsPropertyOrderAndSharing sets the exact name copy mode; both are reset here so that
    // later tests start from the defaults.
    void TearDown() override {
        SgStream::SetOldFileUpdate(&SgAVObject::UpdateOldFileObject);
        SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE);
    }
};

// Walks the property list from head to tail. The loop has no other step, so GetItem must move pos
// on and leave it null after the last entry.
std::vector<SgProperty*> Properties(const SgAVObject& kObject) {
    std::vector<SgProperty*> kList;
    SgPropertyList::Position pos = kObject.GetPropertyList().GetHeadPos();
    while (pos) kList.push_back(kObject.GetPropertyList().GetItem(pos));
    return kList;
}

// Copies each viewer string into a std::string before SgDeleteViewerStrings frees the array's
// entries, so the returned lines do not point into freed memory.
std::vector<std::string> ViewerStrings(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// Bytes of a test shape's scene-object record from its flags on: the shape is unnamed and has no
// extra data or controllers, so the record starts after the class name, an empty name and two
// link ids.
constexpr size_t FLAGS_OFFSET = 4 + 9 + 4 + 8;
// Flags, translation, rotation, scale and velocity.
constexpr size_t PROPERTY_COUNT_OFFSET = FLAGS_OFFSET + 2 + 64;

// Returns null when the bytes fail to load, so callers can assert on the result; otherwise it
// casts the first top-level object of the stream to a test shape.
SgPointer<TestShape> LoadShape(const std::string& kBytes, SgStream& kStream) {
    if (!SgLoadSceneBytes(kStream, kBytes)) return nullptr;
    return SgDynamicCast<TestShape>(kStream.GetTopLevelObjectAt(0));
}

// The result is the whole file for uiVersion with the shape as its only top-level object, so
// offsets found in it line up with what LoadShape reads back.
std::string ShapeFile(TestShape* pkShape, unsigned int uiVersion) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkShape);
    return kWriter.Write();
}

}  // namespace

TEST_F(SgAVObjectTest, NewObjectDefaults) {
    SgPointer<TestShape> spShape = new TestShape("shape");
    // 0x0084 has bits 2 and 7 set; clearing bit 7 below removes the 0x80 part.
    EXPECT_EQ(spShape->GetFlags(), 0x0084);
    EXPECT_EQ(spShape->GetPropagationMode(), SgAVObject::USE_OBBS);
    EXPECT_FALSE(spShape->GetAppCulled());
    EXPECT_EQ(spShape->GetExtraFlags(), 0x0040);
    EXPECT_TRUE(spShape->ContributesBound());
    EXPECT_EQ(spShape->GetFadeValue(), 255);
    EXPECT_EQ(spShape->GetLocalTransform(), SgTransform());
    EXPECT_EQ(spShape->GetWorldTransform(), SgTransform());
    EXPECT_EQ(spShape->GetParent(), nullptr);
    EXPECT_EQ(spShape->GetObjectByName("shape"), spShape.Get());
    EXPECT_EQ(spShape->GetObjectByName("other"), nullptr);
    // A null name finds nothing rather than matching the shape's name.
    EXPECT_EQ(spShape->GetObjectByName(nullptr), nullptr);

    spShape->SetAppCulled(true);
    spShape->SetPropagationMode(SgAVObject::CONTINUE);
    // Culling the shape and choosing CONTINUE together raise the low bits from 0x4 to 0x7, while
    // bit 7 stays set.
    EXPECT_EQ(spShape->GetFlags(), 0x0087);
    spShape->SetFlagBit(false, 7);
    EXPECT_EQ(spShape->GetFlags(), 0x0007);
}

TEST_F(SgAVObjectTest, PropertiesAreFoundByTypeAndRemoved) {
    SgPointer<TestShape> spShape = new TestShape;
    SgPointer<SgAlphaProperty> spFirstAlpha = new SgAlphaProperty;
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    SgPointer<SgAlphaProperty> spSecondAlpha = new SgAlphaProperty;
    spShape->AttachProperty(spFirstAlpha);
    spShape->AttachProperty(spMaterial);
    // Attaching null adds no entry: only three properties are listed below.
    spShape->AttachProperty(nullptr);
    spShape->AttachProperty(spSecondAlpha);
    // Each attach goes to the head, so the list reads newest first, the reverse of the attach
    // order.
    EXPECT_EQ(Properties(*spShape), (std::vector<SgProperty*>{spSecondAlpha, spMaterial, spFirstAlpha}));
    // One reference is held by spFirstAlpha and one by the shape's list.
    EXPECT_EQ(spFirstAlpha->GetRefCount(), 2u);

    // With two alpha properties, the lookup returns the one nearest the head, which is the one
    // attached last.
    EXPECT_EQ(spShape->GetProperty(SgProperty::ALPHA), spSecondAlpha.Get());
    EXPECT_EQ(spShape->GetProperty(SgProperty::MATERIAL), spMaterial.Get());
    EXPECT_EQ(spShape->GetProperty(SgProperty::FOG), nullptr);
    // Types outside the known range, here -1 and 13, return null from both calls and leave the
    // list at three entries.
    for (int iType : {-1, 13}) {
        EXPECT_EQ(spShape->GetProperty(iType), nullptr);
        EXPECT_EQ(spShape->RemoveProperty(iType), nullptr);
    }
    EXPECT_EQ(Properties(*spShape).size(), 3u);

    // Removal takes the head-most property of the type and drops the list's reference: the count
    // falls from 2 to 1, and the older alpha becomes the one found.
    EXPECT_EQ(spShape->RemoveProperty(SgProperty::ALPHA), spSecondAlpha.Get());
    EXPECT_EQ(spSecondAlpha->GetRefCount(), 1u);
    EXPECT_EQ(spShape->GetProperty(SgProperty::ALPHA), spFirstAlpha.Get());
    EXPECT_EQ(spShape->RemoveProperty(SgProperty::FOG), nullptr);
    EXPECT_EQ(Properties(*spShape), (std::vector<SgProperty*>{spMaterial, spFirstAlpha}));
}

TEST_F(SgAVObjectTest, CullingCallbacksAreNewestFirstOncePerGameObject) {
    struct GameObject : SgCullingCallback {};
    SgPointer<TestShape> spShape = new TestShape;
    GameObject akGameObjects[3];
    SgCullingCallback* pkFirst = &akGameObjects[0];
    SgCullingCallback* pkSecond = &akGameObjects[1];
    spShape->AddCullingCallback(pkFirst);
    spShape->AddCullingCallback(pkSecond);
    // The repeated add is ignored. Moving pkFirst to the head would have given the order first,
    // second, not second, first.
    spShape->AddCullingCallback(pkFirst);
    std::vector<SgCullingCallback*> kList;
    SgTList<SgCullingCallback*>::Position pos = spShape->GetCullingCallbacks().GetHeadPos();
    while (pos) kList.push_back(spShape->GetCullingCallbacks().GetNext(pos));
    EXPECT_EQ(kList, (std::vector<SgCullingCallback*>{pkSecond, pkFirst}));
    spShape->RemoveCullingCallback(pkSecond);
    // Removing a callback that was never added changes nothing, so one entry is left.
    spShape->RemoveCullingCallback(&akGameObjects[2]);
    EXPECT_EQ(spShape->GetCullingCallbacks().GetSize(), 1u);
}

TEST_F(SgAVObjectTest, FlagsOfOlderFilesAreRemapped) {
    struct Case {
        unsigned int uiVersion;
        unsigned short usStored;
        unsigned short usLoaded;
    };
    const Case akCases[] = {
        // Propagation grew to three bits at 4.1.0.11, the selective-update bits came at 4.1.0.12.
        {SgMakeVersion(4, 1, 0, 10), 0x000E, 0x0176},
        {SgMakeVersion(4, 1, 0, 10), 0x0009, 0x0171},
        {SgMakeVersion(4, 1, 0, 11), 0x000E, 0x007E},
        {SgMakeVersion(4, 1, 0, 11), 0x001F, 0x017F},
        {SgMakeVersion(4, 1, 0, 12), 0x01A5, 0x01A5},
        {SgStream::NEWEST_VERSION, 0x0184, 0x0184},
    };
    // The old-file update would recompute bits 4-7; the remap itself is under test here.
    SgStream::SetOldFileUpdate(nullptr);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.usStored);
        SgPointer<TestShape> spShape = new TestShape;
        std::string kBytes = ShapeFile(spShape, kCase.uiVersion);
        // The flags start FLAGS_OFFSET, 25 bytes, after the class-name string. The class name is
        // found in the written file so that the offset does not depend on the header's length.
        const size_t uiFlags = kBytes.find(SgBytesString("TestShape")) + FLAGS_OFFSET;
        // The two flag bytes are overwritten with the value as an older writer would have stored
        // it.
        kBytes.replace(uiFlags, 2, SgBytesU16(kCase.usStored));

        SgStream kStream;
        SgPointer<TestShape> spLoaded = LoadShape(kBytes, kStream);
        ASSERT_TRUE(spLoaded);
        EXPECT_EQ(spLoaded->GetFlags(), kCase.usLoaded);

        // Writing for the same version gives the stored flags back, but for the selective-update
        // bits, which older files did not have.
        const std::string kWritten = ShapeFile(spLoaded, kCase.uiVersion);
        // The same offset holds in the rewritten file, since the shape and its record layout are
        // unchanged.
        EXPECT_EQ(kWritten.substr(uiFlags, 2), SgBytesU16(kCase.usStored));
    }
}

TEST_F(SgAVObjectTest, PropertyLinksKeepTheListOrderInEveryVersion) {
    for (unsigned int uiVersion : {SgStream::NEWEST_VERSION, SgMakeVersion(4, 1, 0, 8), SgMakeVersion(4, 1, 0, 7),
                                   SgStream::OLDEST_VERSION}) {
        SCOPED_TRACE(uiVersion);
        SgPointer<TestShape> spShape = new TestShape;
        SgAlphaProperty* pkB = new SgAlphaProperty;
        pkB->SetAlphaBlending(true);
        SgMaterialProperty* pkA = new SgMaterialProperty;
        spShape->AttachProperty(pkB);
        spShape->AttachProperty(pkA);

        // The shape is object 0 and its properties 1 (A, the head) and 2 (B).
        const std::string kBytes = ShapeFile(spShape, uiVersion);
        // The property count lies 91 bytes past the class name: 25 for the flags' offset, 2 for
        // the flags and 64 for the transform and velocity.
        const size_t uiCount = kBytes.find(SgBytesString("TestShape")) + PROPERTY_COUNT_OFFSET;
        // The 12 bytes are the count and the two 4-byte link ids.
        const std::string kIds = kBytes.substr(uiCount, 12);
        if (uiVersion > SgMakeVersion(4, 1, 0, 7)) {
            EXPECT_EQ(kIds, SgBytesU32(2) + SgBytesU32(2) + SgBytesU32(1));
        } else {
            EXPECT_EQ(kIds, SgBytesU32(2) + SgBytesU32(1) + SgBytesU32(2));
        }

        SgStream kStream;
        SgPointer<TestShape> spLoaded = LoadShape(kBytes, kStream);
        ASSERT_TRUE(spLoaded);
        const std::vector<SgProperty*> kLoaded = Properties(*spLoaded);
        ASSERT_EQ(kLoaded.size(), 2u);
        EXPECT_TRUE(SgDynamicCast<SgMaterialProperty>(kLoaded[0]));
        EXPECT_TRUE(kLoaded[1]->IsEqual(pkB));
        EXPECT_TRUE(spLoaded->IsEqual(spShape));
    }
}

TEST_F(SgAVObjectTest, PropertyLinksOfMinusOneAddNothing) {
    SgPointer<TestShape> spShape = new TestShape;
    spShape->AttachProperty(new SgWireframeProperty);
    std::string kBytes = ShapeFile(spShape, SgStream::NEWEST_VERSION);
    const size_t uiCount = kBytes.find(SgBytesString("TestShape")) + PROPERTY_COUNT_OFFSET;
    // The word after the count is the only link id. Setting it to 0xFFFFFFFF leaves the count at
    // 1, yet the loaded list is empty.
    kBytes.replace(uiCount + 4, 4, SgBytesU32(0xFFFFFFFFu));
    SgStream kStream;
    SgPointer<TestShape> spLoaded = LoadShape(kBytes, kStream);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->GetPropertyList().IsEmpty());
}

TEST_F(SgAVObjectTest, APresentCollisionVolumeCannotBeRead) {
    struct Case {
        unsigned int uiVersion;
        std::string kVolume;
        bool bLoads;
    };
    const unsigned int uiOld = SgMakeVersion(4, 0, 0, 2);
    const Case akCases[] = {
        {SgStream::NEWEST_VERSION, std::string(1, '\0'), true},
        // No kind of volume is known, so its data cannot be read.
        {SgStream::NEWEST_VERSION, std::string(1, '\1') + SgBytesU32(0), false},
        {SgStream::NEWEST_VERSION, std::string(1, '\1') + SgBytesU32(5), false},
        // A type outside 0-5 has no data: no volume, and the record goes on.
        {SgStream::NEWEST_VERSION, std::string(1, '\1') + SgBytesU32(6), true},
        {uiOld, SgBytesU32(0), true},
        {uiOld, SgBytesU32(2) + SgBytesU32(3), false},
        {uiOld, SgBytesU32(1) + SgBytesU32(17), true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.kVolume.size());
        SgPointer<TestShape> spShape = new TestShape("s", SgBound(SgPoint3(1.0f, 2.0f, 3.0f), 4.0f));
        std::string kBytes = ShapeFile(spShape, kCase.uiVersion);
        // The record ends with the volume field and the model bound; the top-level list follows.
        const size_t uiFieldSize = kCase.uiVersion < SgMakeVersion(4, 1, 0, 0) ? 4 : 1;
        const size_t uiVolume = kBytes.size() - 8 - 16 - uiFieldSize;
        // The replacement may be longer than the field, for example a flag byte plus a 4-byte
        // type. The record grows in place and the bound and list after it stay intact.
        kBytes.replace(uiVolume, uiFieldSize, kCase.kVolume);

        SgStream kStream;
        SgPointer<TestShape> spLoaded = LoadShape(kBytes, kStream);
        EXPECT_EQ(spLoaded != nullptr, kCase.bLoads);
        if (kCase.bLoads) {
            ASSERT_TRUE(spLoaded);
            EXPECT_TRUE(spLoaded->IsEqual(spShape));
        } else {
            // The failure is reported through the stream's static last error code, not through the
            // returned object.
            EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
        }
    }
}

TEST_F(SgAVObjectTest, CloneKeepsPropertyOrderAndSharing) {
    SgPointer<SgNode> spRoot = new SgNode;
    TestShape* pkShape = new TestShape("shape");
    spRoot->AttachChild(pkShape);
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    spMaterial->SetAlpha(0.5f);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    pkShape->AttachProperty(spMaterial);
    pkShape->AttachProperty(spAlpha);
    // The material is attached twice, so the shape's list reads material, alpha, material.
    pkShape->AttachProperty(spMaterial);
    spRoot->AttachProperty(spAlpha);
    pkShape->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    pkShape->SetVelocity(SgPoint3(0.0f, 0.0f, 9.0f));
    pkShape->SetFlags(0x0183);
    pkShape->SetExtraFlagBit(true, SgAVObject::FIXED_BOUND_BIT);
    pkShape->SetFadeValue(7);

    // Set so that the clone's names match the original's for the IsEqual check below; TearDown
    // resets it.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(spRoot->Clone());
    ASSERT_TRUE(spClone);
    TestShape* pkShapeClone = SgDynamicCast<TestShape>(spClone->GetAt(0));
    ASSERT_TRUE(pkShapeClone);
    const std::vector<SgProperty*> kProperties = Properties(*pkShapeClone);
    ASSERT_EQ(kProperties.size(), 3u);
    // The clone has its own material, used at positions 0 and 2. Its count of 2 comes from those
    // two list entries alone.
    EXPECT_NE(kProperties[0], spMaterial.Get());
    EXPECT_EQ(kProperties[0], kProperties[2]);
    EXPECT_EQ(kProperties[0]->GetRefCount(), 2u);
    // The alpha property shared with the node stays shared in the copy.
    EXPECT_EQ(kProperties[1], Properties(*spClone)[0]);
    EXPECT_TRUE(pkShapeClone->IsEqual(pkShape));
    EXPECT_EQ(pkShapeClone->GetFlags(), 0x0183);
    // Only the main flags, local transform and velocity are copied.
    EXPECT_EQ(pkShapeClone->GetExtraFlags(), 0x0040);
    // The fade value set to 7 and the fixed-bound extra flag were not carried over: the clone
    // shows the defaults of 255 and 0x0040.
    EXPECT_EQ(pkShapeClone->GetFadeValue(), 255);
    EXPECT_EQ(pkShapeClone->GetVelocity(), SgPoint3(0.0f, 0.0f, 9.0f));
}

TEST_F(SgAVObjectTest, EqualityComparesTheRecordedMembers) {
    auto MakeShape = []() {
        TestShape* pkShape = new TestShape("s");
        pkShape->AttachProperty(new SgMaterialProperty);
        pkShape->SetTranslate(SgPoint3(1.0f, 0.0f, 0.0f));
        return pkShape;
    };
    SgPointer<TestShape> spA = MakeShape();
    SgPointer<TestShape> spB = MakeShape();
    EXPECT_TRUE(spA->IsEqual(spB));
    // Comparing with null gives false.
    EXPECT_FALSE(spA->IsEqual(nullptr));

    // Selective-update bits and extra flags are not compared.
    spB->SetFlagBit(true, SgAVObject::SELECTIVE_UPDATE_BIT);
    spB->SetExtraFlags(0);
    // Setting the selective-update bit and clearing the extra flags still leave the shapes equal.
    EXPECT_TRUE(spA->IsEqual(spB));

    // Each case below starts from a fresh shape and changes one member, so any single difference
    // must make the shapes unequal.
    spB->SetAppCulled(true);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeShape();
    spB->SetPropagationMode(SgAVObject::NONE);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeShape();
    spB->SetScale(2.0f);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeShape();
    spB->SetVelocity(SgPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeShape();
    spB->AttachProperty(new SgAlphaProperty);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeShape();
    // Only the material's content changes here, so properties are compared by value, not by
    // pointer.
    SgMaterialProperty* pkMaterial = SgDynamicCast<SgMaterialProperty>(spB->GetProperty(SgProperty::MATERIAL));
    pkMaterial->SetAlpha(0.25f);
    EXPECT_FALSE(spA->IsEqual(spB));
}

TEST_F(SgAVObjectTest, ViewerStrings) {
    SgPointer<TestShape> spShape = new TestShape;
    SgPointer<SgWireframeProperty> spWireframe = new SgWireframeProperty;
    spShape->AttachProperty(spWireframe);
    spShape->SetTranslate(SgPoint3(1.0f, 2.5f, -3.0f));
    spShape->SetWorldBound(SgBound(SgPoint3(1.0f, 2.0f, 3.0f), 4.0f));
    spShape->SetPropagationMode(SgAVObject::CONTINUE);
    const std::vector<std::string> kLines = ViewerStrings(*spShape);

    char acProperty[64];
    // The property line gives the property's address as %p prints it, so the expected text is
    // built at run time.
    snprintf(acProperty, sizeof acProperty, "SgWireframeProperty = %p", static_cast<void*>(spWireframe.Get()));
    const std::vector<std::string> kExpected = {
        "--- SgAVObject ---",
        "m_bAppCulled = false",
        "m_localTranslate = (1,2.5,-3)",
        "m_localRotate = ((1,0,0),(0,1,0),(0,0,1))",
        "m_fLocalScale = 1",
        "m_kLocalVelocity = (0,0,0)",
        "m_worldTranslate = (0,0,0)",
        "m_worldRotate = ((1,0,0),(0,1,0),(0,0,1))",
        "m_worldScale = 1",
        "m_kWorldVelocity = (0,0,0)",
        "m_kWorldBound = (1, 2, 3) , 4",
        "m_ePropagate = CONTINUE",
        acProperty,
    };
    ASSERT_GE(kLines.size(), kExpected.size());
    // Only the last lines are compared. Lines written before the SgAVObject header are not
    // checked.
    EXPECT_EQ(std::vector<std::string>(kLines.end() - static_cast<long>(kExpected.size()), kLines.end()), kExpected);
}
