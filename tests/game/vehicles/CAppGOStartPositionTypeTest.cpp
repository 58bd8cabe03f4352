// The grid and the police posts of a track: marker nodes become ordered start records and police
// posts with their kind, and the markers leave the drawn scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/CAppGOStartPositionType.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// The node created through the type with its INI text, as the level hands it over.
template <class TType>
CVeskRCPtr<CVeskIniFile> Create(TType& kType, SgNode* pkNode, const char* pcIni) {
    // The fake file carries the node's name and the given text; returning the pointer keeps it
    // alive, so a caller can read back what the type wrote into it during CreateObject.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile(VeskString(pkNode->GetName()), VeskString(pcIni));
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = pkNode;
    kDescription.m_pkIni = spIni.Get();
    // A marker yields no game object; the type only keeps a record of it, which the tests read
    // back through GetStartPosition or GetCopStart.
    EXPECT_EQ(kType.CreateObject(kDescription), nullptr);
    return spIni;
}

}  // namespace

TEST(CAppGOStartPositionType, StartsAreOrderedByStartOrderEqualOnesInCreationOrder) {
    CAppGOStartPositionType kType;
    const struct {
        const char* pcName;
        const char* pcIni;
    } akMarkers[] = {
        {"third", "[playerstart]\r\nstartorder=3\r\ncarname=van\r\n"},
        {"firstA", "[playerstart]\r\nstartorder=1\r\ncarname=coupe\r\n"},
        {"second", "[playerstart]\r\nstartorder=2\r\ncarname=truck\r\n"},
        {"firstB", "[playerstart]\r\nstartorder=1\r\ncarname=bus\r\n"},
    };
    // The markers are created in start order 3, 1, 2, 1, so the sorted result below cannot come
    // from creation order alone.
    for (const auto& kMarker : akMarkers) Create(kType, MakeNode(kMarker.pcName), kMarker.pcIni);
    ASSERT_EQ(kType.GetStartPositionCount(), 4);
    std::vector<std::string> kOrder;
    for (int i = 0; i < kType.GetStartPositionCount(); ++i) {
        const CAppStartRecord& kStart = kType.GetStartPosition(i);
        // Each record becomes one string such as "1 firstA coupe", so a single comparison checks
        // order, node and car name together.
        kOrder.push_back(std::to_string(kStart.m_iStartOrder) + " " + kStart.m_spNode->GetName() + " " +
                         kStart.m_kCarName.GetText());
    }
    // firstA and firstB share start order 1 and keep the order they were created in.
    EXPECT_EQ(kOrder, (std::vector<std::string>{"1 firstA coupe", "1 firstB bus", "2 second truck", "3 third van"}));
}

TEST(CAppGOStartPositionType, AMarkerWithoutKeysGainsThemAndAnEmptyCarNameBecomesTheDefault) {
    CAppGOStartPositionType kType;
    // This marker has no [playerstart] section at all; its record still gets start order 1 and the
    // default car.
    CVeskRCPtr<CVeskIniFile> spBare = Create(kType, MakeNode("bare"), "[General]\r\nType=PlayerStart\r\n");
    // An empty carname value ends up like a missing one, as "default_racer".
    Create(kType, MakeNode("empty"), "[playerstart]\r\nstartorder=2\r\ncarname=\r\n");
    ASSERT_EQ(kType.GetStartPositionCount(), 2);
    EXPECT_EQ(kType.GetStartPosition(0).m_iStartOrder, 1);
    EXPECT_STREQ(kType.GetStartPosition(0).m_kCarName.GetText(), "default_racer");
    EXPECT_STREQ(kType.GetStartPosition(1).m_kCarName.GetText(), "default_racer");
    // The node's text gained both keys with their defaults.
    CVeskIniSection* pkSection = spBare->FindSection("playerstart");
    ASSERT_NE(pkSection, nullptr);
    // The fallback -5 would come back if the key were absent, so reading 1 shows the type wrote
    // the default into the text.
    EXPECT_EQ(pkSection->GetInt("startorder", -5), 1);
    EXPECT_STREQ(pkSection->GetString("carname", "").GetText(), "default_racer");
}

TEST(CAppGOStartPositionCopType, TheKindIsLookedUpIgnoringCaseAndAnUnknownOneIsTheDefault) {
    const struct {
        const char* pcIni;
        int iKind;
    } akCases[] = {
        {"[Cop]\r\nType=State\r\n", 1},
        {"[Cop]\r\nType=FBI\r\n", 2},
        {"[Cop]\r\nType=fbi\r\n", 2},
        {"[Cop]\r\nType=Helicopter\r\n", 1},
        {"[General]\r\nType=Cop\r\n", 1},
    };
    CAppGOStartPositionCopType kType;
    for (const auto& kCase : akCases) {
        CVeskRCPtr<CVeskIniFile> spIni = Create(kType, MakeNode("post"), kCase.pcIni);
        // The newest post sits at count - 1; "fbi" matches like "FBI", while "Helicopter" and a
        // text without [Cop] both get kind 1.
        EXPECT_EQ(kType.GetCopStart(kType.GetCopStartCount() - 1).m_iCopKind, kCase.iKind) << kCase.pcIni;
        // The key is only read.
        CVeskIniSection* pkCop = spIni->FindSection("Cop");
        // The [Cop] section must hold just its Type entry, and in a text without [Cop] the section
        // stays absent or empty, so looking up the kind adds nothing to the text, unlike the start
        // markers.
        EXPECT_EQ(pkCop ? pkCop->GetEntryCount() : 0, std::string(kCase.pcIni).find("[Cop]") == 0 ? 1 : 0) << kCase.pcIni;
    }
    EXPECT_EQ(kType.GetCopStartCount(), 5);
}

TEST(CAppGOStartPositionType, MarkersLeaveTheDrawnSceneButKeepTheirStartTransform) {
    CAppGOStartPositionType kStarts;
    CAppGOStartPositionCopType kPosts;
    SgMatrix3 kTurn;
    // A turn of 0.5 about z makes the rotation check below meaningful once the markers have left
    // their parent.
    kTurn.MakeZRotation(0.5f);
    SgPointer<SgNode> spRoot = MakeNode("track");
    SgNode* apkMarkers[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Each marker gets an "arrow" child; every child slot reading null afterwards shows the
        // marker's drawn children are dropped.
        SgPointer<SgNode> spMarker = MakeNode(i == 0 ? "start" : "post", nullptr, {MakeNode("arrow")});
        spMarker->SetTranslate(SgPoint3(10.0f * static_cast<float>(i + 1), 20.0f, 3.0f));
        spMarker->SetRotate(kTurn);
        spRoot->AttachChild(spMarker);
        apkMarkers[i] = spMarker;
    }
    // Updating the root computes the world transforms that the markers must still report once they
    // are detached.
    spRoot->Update(0.0f);
    Create(kStarts, apkMarkers[0], "[playerstart]\r\nstartorder=1\r\n");
    Create(kPosts, apkMarkers[1], "[Cop]\r\nType=State\r\n");
    const SgNode* apkKept[2] = {kStarts.GetStartPosition(0).m_spNode, kPosts.GetCopStart(0).m_spNode};
    for (int i = 0; i < 2; ++i) {
        const SgNode* pkMarker = apkKept[i];
        ASSERT_EQ(pkMarker, apkMarkers[i]);
        EXPECT_TRUE(pkMarker->GetAppCulled()) << i;
        // With no parent and every root slot null, the markers are out of the track, yet the world
        // translate stays (10, 20, 3) for the start and (20, 20, 3) for the post.
        EXPECT_EQ(pkMarker->GetParent(), nullptr) << i;
        for (unsigned int c = 0; c < pkMarker->GetArrayCount(); ++c) EXPECT_EQ(pkMarker->GetAt(c), nullptr) << i;
        EXPECT_EQ(pkMarker->GetWorldTranslate(), SgPoint3(10.0f * static_cast<float>(i + 1), 20.0f, 3.0f)) << i;
        EXPECT_EQ(pkMarker->GetWorldRotate(), kTurn) << i;
    }
    for (unsigned int c = 0; c < spRoot->GetArrayCount(); ++c) EXPECT_EQ(spRoot->GetAt(c), nullptr);

    // The node hook hides the node and lets it be.
    SgPointer<SgNode> spOther = MakeNode("other");
    // Here the hook gets a bare node with no INI text; only its return value and cull flag are
    // checked.
    EXPECT_TRUE(kStarts.OnNode(spOther));
    EXPECT_TRUE(spOther->GetAppCulled());
    SgPointer<SgNode> spOtherPost = MakeNode("otherpost");
    EXPECT_TRUE(kPosts.OnNode(spOtherPost));
    EXPECT_TRUE(spOtherPost->GetAppCulled());
}
