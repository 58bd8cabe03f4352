/*
 * Tests the global shared-texture map. Lookups ignore case and slash direction, and the file
 * extension still has to match. Adding under an existing key replaces the texture and releases the
 * old one, and purging drops only the textures that nothing but the map still holds. Loading a
 * stream also empties the map of textures added before it.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "tests/Libraries/SgSDK/render/TestTexture.h"

TEST(SgSharedTextureMap, FindsByPathWithoutCaseAndPurgesUnusedEntries) {
    SgPointer<TestTexture> spKept = new TestTexture("kept");
    SgAddSharedTexture("Maps\\Wood.BMP", spKept);
    SgAddSharedTexture("maps/stone.bmp", new TestTexture("unused"));
    EXPECT_EQ(SgFindSharedTexture("maps/wood.bmp"), spKept.Get());
    ASSERT_NE(SgFindSharedTexture("MAPS\\STONE.bmp"), nullptr);
    EXPECT_EQ(SgFindSharedTexture("maps/wood.tga"), nullptr);
    // Two references: the test's pointer and the map's entry.
    EXPECT_EQ(spKept->GetRefCount(), 2u);

    // Replacing an entry releases the old texture.
    SgPointer<TestTexture> spReplaced = new TestTexture("first");
    SgPointer<TestTexture> spSky = new TestTexture("sky");
    SgAddSharedTexture("sky.dds", spReplaced);
    SgAddSharedTexture("SKY.dds", spSky);
    // Only spReplaced still holds "first", because adding under "SKY.dds" released the map's
    // reference to it.
    EXPECT_EQ(spReplaced->GetRefCount(), 1u);
    // The map holds three entries: wood, stone, and sky, whose key was reused.
    EXPECT_EQ(SgGetSharedTextureMap().GetCount(), 3u);

    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    SgStream::PurgeSharedTextures();
    // Exactly one object is freed, the "unused" texture, which only the map held.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive - 1);
    EXPECT_EQ(SgFindSharedTexture("maps/stone.bmp"), nullptr);
    EXPECT_EQ(SgFindSharedTexture("maps/wood.bmp"), spKept.Get());
    EXPECT_EQ(SgFindSharedTexture("sky.dds"), spSky.Get());

    spKept = nullptr;
    spSky = nullptr;
    SgPurgeSharedTextures();
    // Once the test drops its pointers, no texture is held outside the map, so a purge empties it.
    EXPECT_EQ(SgGetSharedTextureMap().GetCount(), 0u);
}

TEST(SgSharedTextureMap, ALoadPurgesTexturesOfEarlierScenes) {
    SgAddSharedTexture("old.bmp", new TestTexture("old"));
    SgStream kStream;
    SgMemoryStream kInput;
    const char acFile[] = "Vantrel File Format\n\x00\x02\x02\x04\x00\x00\x00\x00\x00\x00\x00\x00";
    // The size leaves out the string literal's terminating zero.
    kInput.Write(acFile, sizeof acFile - 1);
    ASSERT_TRUE(kStream.Load(kInput)) << SgStream::LastErrorText();
    // The successful load removed the texture added before it.
    EXPECT_EQ(SgFindSharedTexture("old.bmp"), nullptr);
}
