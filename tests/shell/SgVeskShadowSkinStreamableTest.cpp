/*
 * Loads shadow-skin records from hand-built streams and checks what the reader keeps.
 * ShadowSkinFile wraps a tail of 32-bit words and floats into a scene file, and LoadOne reads back
 * its single object. The second test also writes the loaded object with SgSceneFileWriter, reads
 * that output again and compares record bytes.
 */
#include <gtest/gtest.h>

#include "shell/SgVeskShadowSkinStreamable.h"
#include "tests/game/track/TrackFixtures.h"

TEST(SgVeskShadowSkinStreamable, EmptyObjectReadsTheEndMark) {
    // The tail opens and closes with the same 100 word, with a vertex count of 0 and a list-pair
    // count of 0 between them, so nothing else follows.
    const S kFile = ShadowSkinFile(I32(100) + I32(0) + I32(0) + I32(100));
    SgPointer<SgVeskShadowSkinStreamable> spSkin = LoadOne<SgVeskShadowSkinStreamable>(kFile);
    ASSERT_TRUE(spSkin);
    EXPECT_EQ(spSkin->GetVertices().GetCount(), 0);
    EXPECT_EQ(spSkin->GetFirstLists().GetCount(), 0);
}

TEST(SgVeskShadowSkinStreamable, PartsKeepFileOrderAndSurviveARoundTrip) {
    // Traced layout: 2 vertices, then 2 pairs, and for each pair a first list and a second list,
    // each a count followed by its indices: {0, 3} and {} for the first pair, {6} and {9, 12} for
    // the second.
    const S kTail = I32(100) + I32(2) + F3(1.0f, 2.0f, 3.0f) + F3(4.0f, 5.0f, 6.0f) + I32(2) + I32(2) + I32(0) + I32(3) +
                    I32(0) + I32(1) + I32(6) + I32(2) + I32(9) + I32(12) + I32(100);
    SgPointer<SgVeskShadowSkinStreamable> spSkin = LoadOne<SgVeskShadowSkinStreamable>(ShadowSkinFile(kTail));
    ASSERT_TRUE(spSkin);
    ASSERT_EQ(spSkin->GetVertices().GetCount(), 2);
    EXPECT_EQ(spSkin->GetVertices()[1], SgPoint3(4.0f, 5.0f, 6.0f));
    ASSERT_EQ(spSkin->GetFirstLists().GetCount(), 2);
    ASSERT_EQ(spSkin->GetSecondLists().GetCount(), 2);
    EXPECT_EQ(spSkin->GetFirstLists()[0]->GetIndices().GetCount(), 2);
    EXPECT_EQ(spSkin->GetFirstLists()[0]->GetIndices()[1], 3u);
    EXPECT_EQ(spSkin->GetSecondLists()[0]->GetIndices().GetCount(), 0);
    EXPECT_EQ(spSkin->GetFirstLists()[1]->GetIndices()[0], 6u);
    EXPECT_EQ(spSkin->GetSecondLists()[1]->GetIndices()[1], 12u);
    EXPECT_EQ(spSkin->GetFirstLists()[0]->GetSkin(), nullptr);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spSkin.Get());
    SgPointer<SgVeskShadowSkinStreamable> spAgain = LoadOne<SgVeskShadowSkinStreamable>(kWriter.Write());
    ASSERT_TRUE(spAgain);
    EXPECT_EQ(SgRecordBytes(*spAgain), SgRecordBytes(*spSkin));
}

