/*
 * Checks the collision traversal of scene graphs. One test drives SgCollisionPair::ResolveModes
 * through every mix of propagation modes and compares its four flags with decision tables written
 * as short strings. The traversal tests build small node and triangle trees, run TestCollisions
 * and FindCollisions, and read back the contacts that LogContact appends to a shared log. Further
 * tests cover flag bits set through SgCollisionSwitch, class records, bounding volumes kept
 * through clones, scene files and transforms, and the pair tables that SgBoundingVolume consults.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgBSPNode.h"
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgBoundingVolume.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgCollisionPair.h"
#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgCollisionSwitch.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "tests/Libraries/SgSDK/geometry/TestTriGeometry.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgCollisionTraversalTestFile {

namespace {

using Mode = SgAVObject::PropagationMode;

// How a case gives an object its mode: the stored value, and whether it has a model volume.
struct ModeCase {
    // The value handed to SetPropagationMode, which may lie outside the named modes.
    int iStored;
    bool bVolume;
    // Column or row of the decision tables: NONE, CONTINUE, USE_OBBS without volume, other.
    int iColumn;
};

// Seven ways to set a mode; USE_TRIANGLES, USE_OBBS with a volume and the raw values 4 and 7 all
// land in the table's last column.
const ModeCase g_akModes[] = {
    {SgAVObject::NONE, false, 0},          {SgAVObject::CONTINUE, false, 1},
    {SgAVObject::USE_OBBS, false, 2},      {SgAVObject::USE_TRIANGLES, false, 3},
    {SgAVObject::USE_OBBS, true, 3},       {4, false, 3},
    {7, false, 3},
};

void ApplyMode(SgAVObject* pkObject, const ModeCase& kMode) {
    pkObject->SetPropagationMode(static_cast<Mode>(kMode.iStored));
    // A fresh unit sphere at the origin, or nullptr for no volume.
    pkObject->SetModelABV(kMode.bVolume ? new TestSphereVolume(SgPoint3(), 1.0f) : nullptr);
}

// The four flags ResolveModes leaves on a pair, compared all at once.
struct Decision {
    bool bHandOver = false;
    bool bReport = false;
    bool bDescend0 = false;
    bool bDescend1 = false;

    bool operator==(const Decision& k) const {
        return bHandOver == k.bHandOver && bReport == k.bReport && bDescend0 == k.bDescend0 && bDescend1 == k.bDescend1;
    }
};

// Reads a cell of the decision tables: "h" hand over, "r" report, "0"/"1" descend into side 0/1;
// a suffix "?" means only when the first-level result H holds, "N" only when side 1 is a node,
// "HN" both.
Decision ReadCell(const char* pcCell, bool bH, bool bNode1) {
    Decision kDecision;
    std::istringstream kIn(pcCell);
    std::string kToken;
    while (kIn >> kToken) {
        // The token's first character picks the flag and the rest is its condition; e.g. hHN sets
        // hand-over only when H holds and side 1 is a node, 0? sets descent into side 0 only when
        // H holds, and a bare r always reports.
        const std::string kCondition = kToken.substr(1);
        const bool bOn = kCondition.empty() || (kCondition == "?" && bH) || (kCondition == "N" && bNode1) ||
                         (kCondition == "HN" && bH && bNode1);
        // An empty cell yields no flags, and a token with any other suffix is skipped.
        if (!bOn) continue;
        switch (kToken[0]) {
            case 'h': kDecision.bHandOver = true; break;
            case 'r': kDecision.bReport = true; break;
            case '0': kDecision.bDescend0 = true; break;
            case '1': kDecision.bDescend1 = true; break;
            default: ADD_FAILURE() << "bad cell " << pcCell;
        }
    }
    return kDecision;
}

// Rows: side 0's mode; columns: side 1's mode (NONE, CONTINUE, USE_OBBS without volume, other).
const char* const g_aacFreshTable[4][4] = {
    {"r?", "h r?", "hN", "h?"},
    {"0 hHN", "h 0", "0 hHN", "0 h?"},
    {"0", "h 0", "h 0", "0 h?"},
    {"0?", "h 0?", "0?", "0?"},
};
// While side 0 is in descent and H holds. Rows: NONE or CONTINUE, USE_OBBS without volume,
// other; columns: NONE, CONTINUE, other.
const char* const g_aacDescentTable[3][3] = {
    {"r", "r 1", "1"},
    {"", "1", "1"},
    {"0", "0", "0"},
};

// Fresh pairs read the 4 by 4 table directly. In descent without H, only a CONTINUE side 1 (column
// 1) gives descent into side 1. In descent with H, the rows NONE and CONTINUE share one row, and
// the columns USE_OBBS and other share one column. E.g. row 3, column 2 in descent with H reads
// g_aacDescentTable[2][2], which is 0.
Decision TableDecision(bool bInDescent, int iRow, int iColumn, bool bH, bool bNode1) {
    if (!bInDescent) return ReadCell(g_aacFreshTable[iRow][iColumn], bH, bNode1);
    if (!bH) return ReadCell(iColumn == 1 ? "1" : "", bH, bNode1);
    const int iDescentRow = iRow <= 1 ? 0 : iRow - 1;
    const int iDescentColumn = iColumn <= 1 ? iColumn : 2;
    return ReadCell(g_aacDescentTable[iDescentRow][iDescentColumn], bH, bNode1);
}

// ---- Contact log shared by the callbacks

struct Contact {
    // pkOwner is the record's m_pkRoot0, the side-0 root for the call that logged the contact.
    const SgAVObject* pkOwner;
    const SgAVObject* pkObject0;
    const SgAVObject* pkObject1;
    float fTime;
};

// Shared by every LogContact callback and cleared by the fixture before each test.
std::vector<Contact> g_kContacts;
// The callback answers non-zero on this call (1-based), 0 for never.
size_t g_uiEndAtCall = 0;

int LogContact(SgIntersectRecord& kRecord) {
    g_kContacts.push_back({kRecord.m_pkRoot0, kRecord.m_pkObject0, kRecord.m_pkObject1, kRecord.m_fTime});
    // The count after the push is at least 1, so an end call of 0 never matches; with 3, the third
    // contact answers 1.
    return g_kContacts.size() == g_uiEndAtCall ? 1 : 0;
}

// The sphere volume kind is reset after each test because some tests install it.
class SgCollisionTraversalTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_kContacts.clear();
        g_uiEndAtCall = 0;
    }
    void TearDown() override { ResetSphereVolumeKind(); }
};

// A triangle around the origin in the plane x = x0, facing +x.
SgPointer<TestTriGeom> WallAt(float fX) {
    return MakeTriangle(SgPoint3(fX, -1.0f, -1.0f), SgPoint3(fX, 1.0f, -1.0f), SgPoint3(fX, 0.0f, 1.0f));
}

SgPointer<SgNode> NodeOver(std::initializer_list<SgAVObject*> kChildren) {
    SgPointer<SgNode> spNode = new SgNode;
    for (SgAVObject* pkChild : kChildren) spNode->AttachChild(pkChild);
    // Update(0) right after attaching brings the node's world data, such as its bound, up to date
    // before any query.
    spNode->Update(0.0f);
    return spNode;
}

}  // namespace

// Every combination: descent or not, 7 by 7 modes, side 1 a node or a triangle, H or not, which
// makes 392 cases.
TEST_F(SgCollisionTraversalTest, DecisionsFollowTheModeTables) {
    int iCases = 0;
    for (bool bInDescent : {false, true}) {
        for (const ModeCase& kA : g_akModes) {
            for (const ModeCase& kB : g_akModes) {
                for (bool bNode1 : {false, true}) {
                    for (bool bH : {false, true}) {
                        // Fresh objects for each case, so no mode or volume from an earlier case
                        // carries over.
                        SgPointer<SgNode> spNode0 = new SgNode;
                        ApplyMode(spNode0, kA);
                        SgPointer<SgAVObject> spObject1;
                        if (bNode1) {
                            spObject1 = new SgNode;
                        } else {
                            spObject1 = WallAt(0.0f).Get();
                        }
                        ApplyMode(spObject1, kB);

                        SgCollisionRecord kRecord0(spNode0, spNode0, -1, 1);
                        SgCollisionRecord kRecord1(spObject1, spObject1, -1, 1);
                        // The descent flag selects the table and H settles the ? conditions.
                        kRecord0.m_bInDescent = bInDescent;
                        kRecord0.m_iFirstLevel = bH ? SgCollisionRecord::FIRST_LEVEL_TRUE
                                                    : SgCollisionRecord::FIRST_LEVEL_FALSE;
                        SgCollisionPair kPair(1.0f, &kRecord0, &kRecord1);
                        // Building the pair takes H from the record into m_bFirstLevel and puts
                        // the record back to unknown.
                        EXPECT_EQ(kPair.m_bFirstLevel, bH);
                        EXPECT_EQ(kRecord0.m_iFirstLevel, SgCollisionRecord::FIRST_LEVEL_UNKNOWN);
                        kPair.ResolveModes();

                        // kA's column index serves as the row, since rows and columns use the same
                        // four groups.
                        const Decision kExpected = TableDecision(bInDescent, kA.iColumn, kB.iColumn, bH, bNode1);
                        const Decision kActual{kPair.m_bHandOver, kPair.m_bReport, kPair.m_bDescend0,
                                               kPair.m_bDescend1};
                        EXPECT_TRUE(kActual == kExpected)
                            << "descent " << bInDescent << " A " << kA.iStored << (kA.bVolume ? "+volume" : "")
                            << " B " << kB.iStored << (kB.bVolume ? "+volume" : "") << " node1 " << bNode1
                            << " H " << bH << ": got h" << kActual.bHandOver << " r" << kActual.bReport << " d0"
                            << kActual.bDescend0 << " d1" << kActual.bDescend1;
                        ++iCases;
                    }
                }
            }
        }
    }
    EXPECT_EQ(iCases, 2 * 7 * 7 * 2 * 2);
}

TEST_F(SgCollisionTraversalTest, ANoneNodeReportsItsBoundWithoutVisitingChildren) {
    SgPointer<TestTriGeom> spChild = WallAt(0.0f);
    spChild->SetPropagationMode(SgAVObject::NONE);
    SgPointer<SgNode> spNode = NodeOver({spChild});
    spNode->SetPropagationMode(SgAVObject::NONE);
    spNode->SetCollisionCallback(LogContact, nullptr);
    // Touching the node's bound (radius about 1.1) only at the end of the step.
    SgPointer<TestTriGeom> spOther = WallAt(4.0f);
    spOther->SetPropagationMode(SgAVObject::NONE);
    spOther->SetWorldVelocity(SgPoint3(-1.8f, 0.0f, 0.0f));

    SgCollisionRecord kRecord0(spNode, spNode, -1, 1);
    SgCollisionRecord kRecord1(spOther, spOther, -1, 1);
    EXPECT_TRUE(spNode->TestCollisions(1.0f, &kRecord0, &kRecord1));
    // FindCollisions returns 0 because LogContact answered 0; the one contact names the node
    // itself, not its child.
    EXPECT_EQ(spNode->FindCollisions(1.0f, &kRecord0, &kRecord1), 0);
    // m_iQueries counts the queries made on the child, so 0 shows that the node's children were
    // never opened.
    EXPECT_EQ(spChild->m_iQueries, 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    EXPECT_EQ(g_kContacts[0].pkObject0, spNode.Get());
    EXPECT_EQ(g_kContacts[0].pkObject1, spOther.Get());

    // Too slow to reach the bound within the step.
    spOther->SetWorldVelocity(SgPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(spNode->TestCollisions(1.0f, &kRecord0, &kRecord1));
}

TEST_F(SgCollisionTraversalTest, ChildrenWithModeFourAreNeverVisited) {
    SgPointer<TestTriGeom> spSkipped = WallAt(0.0f);
    SgPointer<TestTriGeom> spVisited = WallAt(0.1f);
    // Mode 4 on this child is what keeps it out of the traversal; its sibling with NONE is still
    // queried.
    spSkipped->SetPropagationMode(static_cast<Mode>(4));
    spVisited->SetPropagationMode(SgAVObject::NONE);
    SgPointer<SgNode> spContinue = NodeOver({spSkipped, spVisited});
    spContinue->SetPropagationMode(SgAVObject::CONTINUE);
    spContinue->SetCollisionCallback(LogContact, nullptr);
    SgPointer<SgNode> spNone = NodeOver({WallAt(0.5f)});
    spNone->SetPropagationMode(SgAVObject::NONE);

    // The CONTINUE node as side 0 descends into its own children; as side 1 the other node
    // descends into them after handing over.
    SgCollisionRecord kRecord0(spContinue, spContinue, -1, 1);
    // Both orders are run, so the mode-4 child is skipped whether its node is side 0 or side 1.
    SgCollisionRecord kRecord1(spNone, spNone, -1, 1);
    spContinue->FindCollisions(1.0f, &kRecord0, &kRecord1);
    SgCollisionRecord kSwapped0(spNone, spNone, -1, 1);
    SgCollisionRecord kSwapped1(spContinue, spContinue, -1, 1);
    spNone->FindCollisions(1.0f, &kSwapped0, &kSwapped1);

    EXPECT_EQ(spSkipped->m_iQueries, 0);
    EXPECT_GT(spVisited->m_iQueries, 0);
    for (const Contact& kContact : g_kContacts) {
        EXPECT_NE(kContact.pkObject0, spSkipped.Get());
        EXPECT_NE(kContact.pkObject1, spSkipped.Get());
    }
    // Contacts did occur, so the skip does not come from nothing being reached.
    EXPECT_FALSE(g_kContacts.empty());
}

TEST_F(SgCollisionTraversalTest, TwoMovingSubtreesReportTheirTriangleContactsInTraversalOrder) {
    // Subtree X stands still; subtree Y comes in along -x and its triangle (in the plane y = 0)
    // reaches X's triangle (in the plane x = 0) halfway through the step.
    SgPointer<TestTriGeom> spA = WallAt(0.0f);
    // b spans x 2 to 3 in the plane y = 0; at speed 4 its edge at x = 2 reaches the wall's plane x
    // = 0 after 0.5, with z between -0.5 and 0.5, inside the wall's span at y = 0.
    SgPointer<TestTriGeom> spB = MakeTriangle(SgPoint3(2, 0, -0.5f), SgPoint3(3, 0, -0.5f), SgPoint3(2, 0, 0.5f));
    spA->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    spB->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    SgPointer<SgNode> spX = NodeOver({spA});
    SgPointer<SgNode> spY = NodeOver({spB});
    // Node Y and its triangle b get the same velocity, so the bound and the triangle move
    // together.
    const SgPoint3 kVelocity(-4.0f, 0.0f, 0.0f);
    spY->SetWorldVelocity(kVelocity);
    spB->SetWorldVelocity(kVelocity);
    spX->SetCollisionCallback(LogContact, nullptr);
    spY->SetCollisionCallback(LogContact, nullptr);

    SgCollisionRecord kRecordX(spX, spX, -1, 1);
    SgCollisionRecord kRecordY(spY, spY, -1, 1);
    // TestCollisions finds the contact without calling any callback.
    EXPECT_TRUE(spX->TestCollisions(1.0f, &kRecordX, &kRecordY));
    EXPECT_TRUE(g_kContacts.empty());

    // Boxes-only nodes without volumes pair their triangle children three times: inside the
    // hand-over, from Y's side when X's child meets node Y, and after X's own descent. Each
    // contact goes to the root of side 0 first, then to the other root with the sides exchanged.
    EXPECT_EQ(spX->FindCollisions(1.0f, &kRecordX, &kRecordY), 0);
    const SgAVObject* X = spX;
    const SgAVObject* Y = spY;
    const SgAVObject* a = spA;
    const SgAVObject* b = spB;
    const std::vector<std::vector<const SgAVObject*>> kExpected = {
        {X, a, b}, {Y, b, a}, {Y, b, a}, {X, a, b}, {X, a, b}, {Y, b, a}};
    // Six contacts: three pairings of a and b, each heard by both roots.
    ASSERT_EQ(g_kContacts.size(), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        EXPECT_EQ(g_kContacts[i].pkOwner, kExpected[i][0]) << i;
        EXPECT_EQ(g_kContacts[i].pkObject0, kExpected[i][1]) << i;
        EXPECT_EQ(g_kContacts[i].pkObject1, kExpected[i][2]) << i;
        EXPECT_NEAR(g_kContacts[i].fTime, 0.5f, 1e-5f) << i;
    }
    // After the query the record is out of descent and its first-level state is unknown again, so
    // the same records serve the next query.
    EXPECT_FALSE(kRecordX.m_bInDescent);
    EXPECT_EQ(kRecordX.m_iFirstLevel, SgCollisionRecord::FIRST_LEVEL_UNKNOWN);

    // Y's answer on the third call (its own first as side 0) ends the query; X still hears of
    // that contact.
    g_kContacts.clear();
    g_uiEndAtCall = 3;
    // The answer 1 makes FindCollisions return 1 and stop after X's copy of the third contact, so
    // four of the six contacts are logged.
    EXPECT_EQ(spX->FindCollisions(1.0f, &kRecordX, &kRecordY), 1);
    ASSERT_EQ(g_kContacts.size(), 4u);
    EXPECT_EQ(g_kContacts[2].pkOwner, Y);
    EXPECT_EQ(g_kContacts[3].pkOwner, X);
    EXPECT_EQ(g_kContacts[3].pkObject0, a);

    // Slower, Y stops short of X: nothing.
    g_kContacts.clear();
    g_uiEndAtCall = 0;
    // At speed 1 the edge of b only gets from x = 2 to x = 1, short of the wall at x = 0.
    spY->SetWorldVelocity(SgPoint3(-1.0f, 0.0f, 0.0f));
    spB->SetWorldVelocity(SgPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(spX->TestCollisions(1.0f, &kRecordX, &kRecordY));
    EXPECT_EQ(spX->FindCollisions(1.0f, &kRecordX, &kRecordY), 0);
    EXPECT_TRUE(g_kContacts.empty());
}

TEST_F(SgCollisionTraversalTest, NullOtherSide) {
    SgPointer<TestTriGeom> spGeom = WallAt(0.0f);
    SgPointer<SgNode> spNode = NodeOver({WallAt(0.0f)});
    SgCollisionRecord kGeom(spGeom, spGeom, -1, 1);
    SgCollisionRecord kNode(spNode, spNode, -1, 1);
    // A record with no objects stands for an empty side 1.
    SgCollisionRecord kEmpty(nullptr, nullptr, -1, 1);
    // A triangle against the empty side counts as a contact, yet FindCollisions returns 0; a node
    // against it finds none, and TestCollision with nullptr is false.
    EXPECT_TRUE(spGeom->TestCollisions(1.0f, &kGeom, &kEmpty));
    EXPECT_EQ(spGeom->FindCollisions(1.0f, &kGeom, &kEmpty), 0);
    EXPECT_FALSE(spNode->TestCollisions(1.0f, &kNode, &kEmpty));
    EXPECT_EQ(spNode->FindCollisions(1.0f, &kNode, &kEmpty), 0);
    EXPECT_FALSE(spGeom->TestCollision(1.0f, nullptr));
}

TEST_F(SgCollisionTraversalTest, FlagBitsForObjectsAndSubtrees) {
    SgPointer<TestTriGeom> spLeaf = WallAt(0.0f);
    SgPointer<SgNode> spInner = NodeOver({spLeaf});
    SgPointer<SgNode> spRoot = NodeOver({spInner});
    spRoot->SetAt(3, WallAt(1.0f));  // leaves empty slots 1 and 2

    // The last argument false sets the bit on the root only.
    SgCollisionSwitch::SetFlagBitRecursive(spRoot, 1, true, false);
    EXPECT_TRUE(spRoot->GetExtraFlagBit(1));
    EXPECT_FALSE(spInner->GetExtraFlagBit(1));

    // With true, every object below is reached too, including the child in slot 3 past the empty
    // slots.
    SgCollisionSwitch::SetFlagBitRecursive(spRoot, 4, true, true);
    for (SgAVObject* pkObject : {static_cast<SgAVObject*>(spRoot), static_cast<SgAVObject*>(spInner), static_cast<SgAVObject*>(spLeaf),
                                 spRoot->GetAt(3)}) {
        EXPECT_TRUE(pkObject->GetExtraFlagBit(4));
    }
    // Clearing from spInner down reaches its leaf but not its parent.
    SgCollisionSwitch::SetFlagBitRecursive(spInner, 6, false, true);
    EXPECT_FALSE(spLeaf->GetExtraFlagBit(6));
    EXPECT_TRUE(spRoot->GetExtraFlagBit(6));
    // A null root is accepted; the call only has to return.
    SgCollisionSwitch::SetFlagBitRecursive(nullptr, 6, true, true);
}

// Both record-only node classes carry their own class name and SgNode as base type.
TEST_F(SgCollisionTraversalTest, ClassRecordsOfTheRecordOnlyNodes) {
    EXPECT_STREQ(SgCollisionSwitch::ms_RTTI.GetName(), "SgCollisionSwitch");
    EXPECT_STREQ(SgBSPNode::ms_RTTI.GetName(), "SgBSPNode");
    EXPECT_EQ(SgCollisionSwitch::ms_RTTI.GetBaseType(), &SgNode::ms_RTTI);
    EXPECT_EQ(SgBSPNode::ms_RTTI.GetBaseType(), &SgNode::ms_RTTI);
}

TEST_F(SgCollisionTraversalTest, VolumesFollowTheObjectThroughFilesClonesAndTransforms) {
    // Installs the test sphere kind so scene files can write and read it back; false leaves out
    // the volume-from-bound hook that the last pair test turns on.
    InstallSphereVolumeKind(false);
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
    spNode->SetScale(2.0f);
    spNode->SetModelABV(new TestSphereVolume(SgPoint3(1.0f, 0.0f, 0.0f), 0.5f));
    // The world volume exists as soon as a model volume is set, before any update.
    const auto* pkWorld = static_cast<const TestSphereVolume*>(spNode->GetWorldABV());
    ASSERT_NE(pkWorld, nullptr);
    spNode->Update(0.0f);
    spNode->UpdateWorldABV();
    // Centre 10 + 2 · 1 = 12 on x and radius 0.5 · 2 = 1, after the node's scale and translation.
    EXPECT_EQ(pkWorld->m_kCenter, SgPoint3(12.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkWorld->m_fRadius, 1.0f);
    // Setting the volume the node already holds leaves it intact.
    spNode->SetModelABV(spNode->GetModelABV());
    EXPECT_EQ(static_cast<const TestSphereVolume*>(spNode->GetModelABV())->m_fRadius, 0.5f);

    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(spNode->Clone());
    ASSERT_TRUE(spClone);
    ASSERT_NE(spClone->GetModelABV(), nullptr);
    // The clone holds its own copy of the volume, yet it compares equal.
    EXPECT_NE(spClone->GetModelABV(), spNode->GetModelABV());
    EXPECT_TRUE(spClone->IsEqual(spNode));
    spClone->SetModelABV(new TestSphereVolume(SgPoint3(1.0f, 0.0f, 0.0f), 0.25f));
    EXPECT_FALSE(spClone->IsEqual(spNode));
    // Removing the model volume removes the world volume too, and the missing volume still makes
    // the nodes differ.
    spClone->SetModelABV(nullptr);
    EXPECT_EQ(spClone->GetWorldABV(), nullptr);
    EXPECT_FALSE(spClone->IsEqual(spNode));

    // A round trip through scene bytes, at the newest version and at an older one, keeps the
    // volume and the equality.
    for (unsigned int uiVersion : {SgStream::NEWEST_VERSION, SgMakeVersion(4, 0, 0, 2)}) {
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spNode);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << uiVersion;
        SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        ASSERT_NE(pkLoaded->GetModelABV(), nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(spNode)) << uiVersion;
    }

    // Without the kind's reader the file cannot go on past the volume.
    SgSceneFileWriter kWriter(SgStream::NEWEST_VERSION);
    kWriter.AddTopLevelObject(spNode);
    const std::string kBytes = kWriter.Write();
    // Reset before loading, so the reader for the volume kind is gone.
    ResetSphereVolumeKind();
    SgStream kStream;
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
}

TEST_F(SgCollisionTraversalTest, APairEntryServesBothOrdersWithTheNormalsKeptToTheirOwners) {
    auto AsBound = [](const SgBoundingVolume& kVolume) {
        const auto& kSphere = static_cast<const TestSphereVolume&>(kVolume);
        return SgBound(kSphere.m_kCenter, kSphere.m_fRadius);
    };
    // Captureless lambdas are stored in the tables below, so they reach AsBound through this
    // static pointer rather than through a capture.
    static SgBound (*s_pfnAsBound)(const SgBoundingVolume&) = AsBound;
    // Slots are indexed as type0 · N + type1; only slot 1 · N + 2 is set here.
    SgCollisionTables& kTables = SgCollisionTables::Get();
    // Only the entry for (type 1, type 2) exists.
    kTables.m_apfnPairTest[1 * SgCollisionTables::N + 2] = [](float fStep, const SgBoundingVolume& kV0,
                                                              const SgPoint3& kVel0, const SgBoundingVolume& kV1,
                                                              const SgPoint3& kVel1) {
        // The entry always sees type 1 first, even when the caller passes type 2 as side 0.
        EXPECT_EQ(kV0.GetType(), 1);
        return SgBound::TestMovingIntersect(fStep, s_pfnAsBound(kV0), kVel0, s_pfnAsBound(kV1), kVel1);
    };
    kTables.m_apfnPairFind[1 * SgCollisionTables::N + 2] =
        [](float fStep, const SgBoundingVolume& kV0, const SgPoint3& kVel0, const SgBoundingVolume& kV1,
           const SgPoint3& kVel1, float& fTime, SgPoint3& kPoint, bool bNormals, SgPoint3& kN0, SgPoint3& kN1) {
            EXPECT_EQ(kV0.GetType(), 1);
            return SgBound::FindMovingIntersect(fStep, s_pfnAsBound(kV0), kVel0, s_pfnAsBound(kV1), kVel1, fTime,
                                                kPoint, bNormals, kN0, kN1);
        };

    const TestSphereVolume kTypeTwo(SgPoint3(0, 0, 0), 1.0f, 2);
    const TestSphereVolume kTypeOne(SgPoint3(3, 0, 0), 1.0f, 1);
    const TestSphereVolume kOther(SgPoint3(3, 0, 0), 1.0f, 3);
    const SgPoint3 kStill;
    // Centres 3 apart with unit radii leave a gap of 1, closed at speed 2 at t = 0.5; when both
    // stand still the gap stays open.
    const SgPoint3 kComing(-2.0f, 0.0f, 0.0f);
    // Side 1 (type 1) comes towards side 0 (type 2): the entry runs with the sides exchanged.
    EXPECT_TRUE(SgBoundingVolume::TestIntersect(1.0f, kTypeTwo, kStill, kTypeOne, kComing));
    EXPECT_FALSE(SgBoundingVolume::TestIntersect(1.0f, kTypeTwo, kStill, kTypeOne, kStill));
    float fTime = 0.0f;
    SgPoint3 kPoint, kNormal0, kNormal1;
    ASSERT_TRUE(SgBoundingVolume::FindIntersect(1.0f, kTypeTwo, kStill, kTypeOne, kComing, fTime, kPoint, true,
                                                kNormal0, kNormal1));
    EXPECT_FLOAT_EQ(fTime, 0.5f);
    // After the exchanged call the normals are exchanged back, so each goes to its own volume.
    EXPECT_EQ(kNormal0, SgPoint3(1, 0, 0)) << "side 0's normal points at side 1";
    EXPECT_EQ(kNormal1, SgPoint3(-1, 0, 0));

    // No entry either way, or a type beyond the tables: no contact.
    EXPECT_FALSE(SgBoundingVolume::TestIntersect(1.0f, kTypeTwo, kStill, kOther, kComing));
    // Type 6 lies beyond the tables and gives no contact.
    const TestSphereVolume kBeyond(SgPoint3(3, 0, 0), 1.0f, 6);
    EXPECT_FALSE(SgBoundingVolume::FindIntersect(1.0f, kTypeTwo, kStill, kBeyond, kComing, fTime, kPoint, true,
                                                 kNormal0, kNormal1));

    // An object with a volume meets one without only through the volume-from-bound hook.
    SgPointer<TestTriGeom> spWithVolume = WallAt(0.0f);
    // The walls at x = 0 and x = 0.5 overlap from the start, so a false result comes from the
    // volume pairing alone.
    SgPointer<TestTriGeom> spWithout = WallAt(0.5f);
    spWithVolume->SetModelABV(new TestSphereVolume(SgPoint3(), 1.0f));
    EXPECT_FALSE(spWithVolume->TestCollision(1.0f, spWithout));
    // true installs the volume-from-bound hook, after which the contact is found in both orders.
    InstallSphereVolumeKind(true);
    EXPECT_TRUE(spWithVolume->TestCollision(1.0f, spWithout));
    EXPECT_TRUE(spWithout->TestCollision(1.0f, spWithVolume));
}

}  // namespace SgCollisionTraversalTestFile
