/*
 * Tests for the base effect object and the helpers it uses when loaded from a scene node. A node's
 * text is parsed into an ini by CVeskGameLevel::ParseNodeIni and read by CEffect::Load, which sets
 * the visibility kind, effect name, initial switch, event translations and depth-buffer property.
 * Effects added to a level are linked with AddListener, so switching one or posting an event to it
 * reaches its listeners. The tests also cover resolving dotted node references, the children
 * actions, resetting an animation controller, and the single error-log line each bad word or
 * missing reference produces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/support/TempDir.h"

namespace {

// An effect that logs every change of its switch.
class LoggingEffect : public CEffect {
public:
    // The log is shared by several effects and is not owned, so it must outlive each effect that
    // writes to it.
    LoggingEffect(const char* pcName, TestLog* pkLog) : CEffect(pcName, nullptr), m_pkLog(pkLog) {}

protected:
    // Records "name on" or "name off" each time the effect's own switch changes. The load test
    // shows that Load sets the switch without calling this.
    void OnEnabledChanged() override {
        m_pkLog->push_back(std::string(GetName().GetText()) + (IsEffectEnabled() ? " on" : " off"));
    }

private:
    TestLog* m_pkLog;
};

// The effect loaded from the node's own text, as a type loads it.
void LoadFromNode(CEffect& kEffect, SgNode* pkNode) {
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    kEffect.Load(pkNode, spIni.Get());
}

// A controller that remembers the times it was run at.
class TimeRecordingController : public SgKeyframeController {
public:
    // Evaluates no keys and only records each time it is run at. A reset can therefore be checked
    // by the exact list of times.
    void Update(float fTime) override { m_afTimes.push_back(fTime); }
    // Reports a valid target whenever one is set, so the controller is accepted for any node.
    bool IsTargetTypeValid() const override { return GetTarget() != nullptr; }

    std::vector<float> m_afTimes;
};

}  // namespace

// SetEnabled(on, false) switches only the gate and returns 0. With the second argument true, the
// lamp and the bulb are switched as well, and the call returns 2.
TEST_F(GameLevelTest, AnEffectSwitchCarriesItsListenersAlongOnlyWhenAsked) {
    TestLog kSwitches;
    auto* pkGate = new LoggingEffect("gate", &kSwitches);
    auto* pkLamp = new LoggingEffect("lamp", &kSwitches);
    auto* pkBulb = new LoggingEffect("bulb", &kSwitches);
    for (CVeskGameObject* pkObject : {static_cast<CVeskGameObject*>(pkGate), static_cast<CVeskGameObject*>(pkLamp),
                                      static_cast<CVeskGameObject*>(pkBulb)})
        m_spLevel->AddObject(pkObject);
    TestGameObject* pkPlain = Add("plain");
    pkGate->AddListener(pkLamp);
    pkGate->AddListener(pkPlain);
    pkLamp->AddListener(pkBulb);

    EXPECT_FALSE(pkGate->IsEffectEnabled());
    EXPECT_EQ(pkGate->SetEnabled(true, false), 0);
    EXPECT_EQ(kSwitches, TestLog({"gate on"}));
    EXPECT_FALSE(pkLamp->IsEffectEnabled());

    // Listeners of listeners are reached; the plain object is counted but not switched.
    kSwitches.clear();
    // The gate is already on, so it logs nothing itself; only the lamp and then the bulb log.
    EXPECT_EQ(pkGate->SetEnabled(true, true), 2);
    EXPECT_EQ(kSwitches, TestLog({"lamp on", "bulb on"}));
    EXPECT_TRUE(pkBulb->IsEffectEnabled());

    kSwitches.clear();
    EXPECT_EQ(pkGate->SetEnabled(false, true), 2);
    // Switching off logs the gate first, then its listener, then that listener's listener.
    EXPECT_EQ(kSwitches, TestLog({"gate off", "lamp off", "bulb off"}));

    // The game object's own switch leaves an effect as it is.
    kSwitches.clear();
    // The single-argument SetEnabled of the game object is a separate switch. It neither turns the
    // effect on nor calls OnEnabledChanged.
    static_cast<CVeskGameObject*>(pkGate)->SetEnabled(true);
    EXPECT_FALSE(pkGate->IsEffectEnabled());
    EXPECT_TRUE(kSwitches.empty());
}

// Reset returns the animation time to zero and runs every controller in the node's subtree once at
// time 0. It then brings the subtree's world data up to date. The state is not left as ended, so
// the animation can still play.
TEST(CEffectAnimationController, AResetPosesTheNodeAtTimeZeroAndLeavesTheAnimationPlayable) {
    SgPointer<SgNode> spChild = MakeNode("IntroCamera.Target");
    SgPointer<SgNode> spRoot = MakeNode("IntroCamera", nullptr, {spChild});
    SgPointer<TimeRecordingController> spRootKeys = new TimeRecordingController;
    spRootKeys->SetTarget(spRoot);
    SgPointer<TimeRecordingController> spChildKeys = new TimeRecordingController;
    spChildKeys->SetTarget(spChild);
    spChild->SetTranslate(SgPoint3(0, 5, 0));

    CEffectAnimationController kIntro("IntroCamera_0", nullptr);
    kIntro.SetEffectName("IntroCamera");
    kIntro.SetNode(spRoot, CVeskGameObject::VIZ_NONE);
    EXPECT_EQ(kIntro.GetEffectName(), VeskString("IntroCamera"));
    EXPECT_NE(kIntro.GetAnimationState(), CEffectAnimationController::STATE_ENDED);
    // A non-zero time gives the reset something to bring back.
    kIntro.SetAnimationTime(4.5f);

    kIntro.Reset();
    EXPECT_EQ(kIntro.GetAnimationTime(), 0.0f);
    EXPECT_NE(kIntro.GetAnimationState(), CEffectAnimationController::STATE_ENDED);
    EXPECT_EQ(spRootKeys->m_afTimes, std::vector<float>({0.0f}));
    EXPECT_EQ(spChildKeys->m_afTimes, std::vector<float>({0.0f}));
    // The whole subtree's world data follow.
    EXPECT_EQ(spChild->GetWorldTranslate(), SgPoint3(0, 5, 0));

    // Without a node there is nothing to pose.
    CEffectAnimationController kBare("bare", nullptr);
    // With no node bound, Reset still zeroes the time.
    kBare.SetAnimationTime(1.0f);
    kBare.Reset();
    EXPECT_EQ(kBare.GetAnimationTime(), 0.0f);
}

// No text, an empty value and an unknown word all give VIZ_STATIC. "ignore" gives VIZ_NONE, and
// "PERMANENT" gives VIZ_STATIC_FIXED. The comparison ignores letter case.
TEST(CEffectLoad, TheVisibilityKindComesFromVizTypeInAnyLetterCase) {
    struct Case {
        const char* pcIni;
        int iMode;
    };
    const Case kCases[] = {
        {nullptr, CVeskGameObject::VIZ_STATIC},
        {"[Effect]\r\nVizType=\r\n", CVeskGameObject::VIZ_STATIC},
        {"[Effect]\r\nVizType=ignore\r\n", CVeskGameObject::VIZ_NONE},
        {"[Effect]\r\nVizType=Dynamic\r\n", CVeskGameObject::VIZ_DYNAMIC},
        {"[Effect]\r\nVizType=PERMANENT\r\n", CVeskGameObject::VIZ_STATIC_FIXED},
        {"[Effect]\r\nVizType=static\r\n", CVeskGameObject::VIZ_STATIC},
        {"[Effect]\r\nVizType=xyz\r\n", CVeskGameObject::VIZ_STATIC},
    };
    for (const Case& kCase : kCases) {
        SgPointer<SgNode> spNode = MakeNode("lamp", kCase.pcIni);
        CEffect kEffect("effect", nullptr);
        LoadFromNode(kEffect, spNode);
        EXPECT_EQ(kEffect.GetEffectVizMode(), kCase.iMode) << (kCase.pcIni ? kCase.pcIni : "no text");
        // Only a dynamic node is updated every frame, and only once the node is bound.
        EXPECT_FALSE(kEffect.WantsUpdate());
        // Binding copies the loaded visibility kind into the game object's own mode. Activation
        // and per-frame updates follow from that mode.
        kEffect.BindNodeAndActivate(spNode);
        EXPECT_EQ(kEffect.WantsUpdate(), kCase.iMode == CVeskGameObject::VIZ_DYNAMIC);
        EXPECT_EQ(kEffect.IsActive(), kCase.iMode == CVeskGameObject::VIZ_DYNAMIC);
        EXPECT_EQ(kEffect.GetVizMode(), kCase.iMode);
    }
}

// Load takes the effect name and the initial switch straight from the "[Effect]" section without
// calling OnEnabledChanged. A node with no "[EffectEvents]" section gets no translation list at
// all.
TEST(CEffectLoad, NameAndInitialSwitchComeFromTheNodeWithoutAChangeCall) {
    TestLog kSwitches;
    SgPointer<SgNode> spNode = MakeNode("lamp", "[Effect]\r\nEffectName=Beacon\r\nInitiallyEnabled=1\r\n");
    LoggingEffect kEffect("effect", &kSwitches);
    LoadFromNode(kEffect, spNode);
    EXPECT_TRUE(kEffect.IsEffectEnabled());
    EXPECT_TRUE(kSwitches.empty());
    EXPECT_EQ(kEffect.GetEffectName(), VeskString("Beacon"));
    EXPECT_EQ(kEffect.GetEventTranslations(), nullptr);

    // Without the key the switch stays off.
    LoggingEffect kPlain("plain", &kSwitches);
    LoadFromNode(kPlain, MakeNode("plain", "[Effect]\r\nEffectName=x\r\n"));
    EXPECT_FALSE(kPlain.IsEffectEnabled());
}

// Of the four keys, "OPEN" repeats "open" when letter case is ignored, so only three entries are
// kept and the first translation stands. Find returns the 0-based index, so "open" is at 2, and a
// missing word gives −1. Translate works one step only: "A" gives "B", not "C". A word without an
// entry, such as "C", comes back unchanged.
TEST(CEffectLoad, TheFirstTranslationOfAWordWinsAndTheSectionsGoIntoTheTextOnly) {
    SgPointer<SgNode> spNode = MakeNode("relay", "[EffectEvents]\r\nA=B\r\nB=C\r\nopen=toggle\r\nOPEN=off\r\n");
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
    CEffect kEffect("relay", nullptr);
    kEffect.Load(spNode, spIni.Get());
    const CEffectEventTranslationList* pkList = kEffect.GetEventTranslations();
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetCount(), 3);
    EXPECT_EQ(pkList->Find("Open"), 2);
    EXPECT_EQ(pkList->Find("missing"), -1);
    EXPECT_EQ(pkList->Translate("open"), VeskString("toggle"));
    EXPECT_EQ(pkList->Translate("A"), VeskString("B"));
    EXPECT_EQ(pkList->Translate("C"), VeskString("C"));
    // The sections read are there in the parsed text; the node's own text is unchanged.
    EXPECT_NE(spIni->FindSection("Effect"), nullptr);
    EXPECT_EQ(GetNodeStringData(spNode), VeskString("[EffectEvents]\r\nA=B\r\nB=C\r\nopen=toggle\r\nOPEN=off\r\n"));
}

TEST(CEffectLoad, DepthBufferKeysPutANewPropertyAtTheHeadOverTheInheritedState) {
    // Only ZBufferTest=0 on a node without a property of its own: test off, write on.
    SgPointer<SgNode> spNode = MakeNode("glow", "[EffectSgProperties]\r\nZBufferTest=0\r\n");
    SgPointer<SgNode> spParent = MakeNode("parent", nullptr, {spNode});
    CEffect kEffect("glow", nullptr);
    LoadFromNode(kEffect, spNode);
    // With no property on the node or above it, the new property has test off (from the key) and
    // keeps write on and the less-or-equal test function.
    auto* pkZ = SgDynamicCast<SgZBufferProperty>(spNode->GetProperty(SgProperty::ZBUFFER));
    ASSERT_NE(pkZ, nullptr);
    EXPECT_FALSE(pkZ->GetZBufferTest());
    EXPECT_TRUE(pkZ->GetZBufferWrite());
    EXPECT_EQ(pkZ->GetTestFunction(), static_cast<unsigned int>(SgZBufferProperty::TEST_LESSEQUAL));

    // The defaults are the state the node draws with: its own property replaced at the head of the
    // list, or the one it inherits.
    SgPointer<SgZBufferProperty> spOwn = new SgZBufferProperty;
    spOwn->SetZBufferWrite(false);
    SgPointer<SgNode> spOwner = MakeNode("owner", "[EffectSgProperties]\r\nZBufferTest=0\r\n");
    spOwner->AttachProperty(spOwn);
    SgPointer<SgZBufferProperty> spNoWrite = new SgZBufferProperty;
    spNoWrite->SetZBufferWrite(false);
    SgPointer<SgNode> spHeir = MakeNode("heir", "[EffectSgProperties]\r\nZBufferTest=1\r\n");
    SgPointer<SgNode> spHolder = MakeNode("holder", nullptr, {spHeir});
    spHolder->AttachProperty(spNoWrite);
    // For both nodes, the head of the list is a new property rather than the owner's old one. Its
    // test follows the key (1 for the heir, 0 for the owner), and writing off is carried over from
    // the state the node drew with.
    for (SgNode* pkNode : {spOwner.Get(), spHeir.Get()}) {
        SCOPED_TRACE(pkNode->GetName());
        CEffect kNode("node", nullptr);
        LoadFromNode(kNode, pkNode);
        SgTList<SgPointer<SgProperty>>::Position kPos = pkNode->GetPropertyList().GetHeadPos();
        auto* pkHead = SgDynamicCast<SgZBufferProperty>(pkNode->GetPropertyList().GetNext(kPos).Get());
        ASSERT_NE(pkHead, nullptr);
        EXPECT_NE(pkHead, spOwn.Get());
        EXPECT_EQ(pkHead->GetZBufferTest(), pkNode == spHeir.Get());
        EXPECT_FALSE(pkHead->GetZBufferWrite());
        // The node's earlier property of the kind is gone.
        EXPECT_EQ(kPos, nullptr);
    }

    // Without the section, or with neither key, the node keeps its properties.
    for (const char* pcIni : {"[Effect]\r\nEffectName=x\r\n", "[EffectSgProperties]\r\nOther=1\r\n"}) {
        SgPointer<SgNode> spBare = MakeNode("bare", pcIni);
        CEffect kBare("bare", nullptr);
        LoadFromNode(kBare, spBare);
        EXPECT_EQ(spBare->GetProperty(SgProperty::ZBUFFER), nullptr) << pcIni;
    }
}

// PostEvent translates the word once and applies "on", "off" or "toggle" to the switch. "Collide"
// turns an enabled effect off. Any other word leaves the switch alone. The listener then hears the
// translated word along with the posted value.
TEST_F(GameLevelTest, AnEventWordIsTranslatedOnceSwitchesTheEffectAndReachesTheListeners) {
    struct Case {
        bool bOn;
        const char* pcWord;
        bool bOnAfter;
        const char* pcHeard;
    };
    // "A=B" and "B=C": A becomes B, not C; "open" becomes "toggle".
    const Case kCases[] = {
        {false, "on", true, "on"},        {true, "on", true, "on"},
        {true, "off", false, "off"},      {false, "off", false, "off"},
        {false, "toggle", true, "toggle"}, {true, "toggle", false, "toggle"},
        {true, "Collide", false, "Collide"}, {false, "Collide", false, "Collide"},
        {false, "open", true, "toggle"},  {true, "OPEN", false, "toggle"},
        {false, "A", false, "B"},         {false, "B", false, "C"},
    };
    TestLog kSwitches;
    auto* pkRelay = new LoggingEffect("relay", &kSwitches);
    SgPointer<SgNode> spNode = MakeNode("relay", "[EffectEvents]\r\nA=B\r\nB=C\r\nopen=toggle\r\n");
    LoadFromNode(*pkRelay, spNode);
    m_spLevel->AddObject(pkRelay);
    TestGameObject* pkHeard = Add("heard");
    pkRelay->AddListener(pkHeard);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.bOn ? "on, " : "off, ") + kCase.pcWord);
        // The starting state is set without reaching listeners, and both logs are cleared
        // afterwards, so only the event's own effects are checked.
        pkRelay->SetEnabled(kCase.bOn, false);
        kSwitches.clear();
        m_kLog.clear();
        pkRelay->PostEvent(7, kCase.pcWord);
        EXPECT_EQ(pkRelay->IsEffectEnabled(), kCase.bOnAfter);
        // A change of the switch logs exactly once; for example, "on" while already on logs
        // nothing.
        EXPECT_EQ(kSwitches.size(), kCase.bOn != kCase.bOnAfter ? 1u : 0u);
        // The fixture's log holds each listener's events as "name:event word", so this shows the
        // listener heard the translated word.
        EXPECT_EQ(m_kLog, TestLog({std::string("heard:event ") + kCase.pcHeard}));
        EXPECT_EQ(pkHeard->m_iLastEventValue, 7);
    }
}

namespace {

// root { EffectName=Top; parent { sibling (Target), self { child (Target), pair (A\B) } }, uncle (Target) }
struct PathTree {
    SgPointer<SgNode> spChild = MakeNode("child", "[Effect]\r\nEffectName=target\r\n");
    SgPointer<SgNode> spPair = MakeNode("pair", "[Effect]\r\nEffectName=A\\B\r\n");
    SgPointer<SgNode> spSelf = MakeNode("self", "[Effect]\r\nEffectName=self\r\n", {spChild, spPair});
    SgPointer<SgNode> spSibling = MakeNode("sibling", "[Effect]\r\nEffectName=Target\r\n");
    SgPointer<SgNode> spParent = MakeNode("parent", nullptr, {spSibling, spSelf});
    SgPointer<SgNode> spUncle = MakeNode("uncle", "[Effect]\r\nEffectName=TARGET\r\n");
    SgPointer<SgNode> spRoot = MakeNode("root", "[Effect]\r\nEffectName=Top\r\n", {spUncle, spParent});
};

}  // namespace

// The number of dots before a single leading backslash sets how far to climb: one dot stays at the
// node, two go to its parent and three to the grandparent. For example, "..\\target" starts at the
// parent and finds the sibling, whose name "Target" matches when letter case is ignored.
// "......\\top" stops climbing at the root and matches the root itself, which shows that the start
// node is checked too.
TEST(CEffectNodePath, DotsBeforeOneBackslashClimbAndTheNameMatchesInAnyCase) {
    PathTree kTree;
    struct Case {
        const char* pcReference;
        SgNode* pkStart;
        const char* pcName;
        SgNode* pkFound;
    };
    const Case kCases[] = {
        {"target", kTree.spSelf, "target", kTree.spChild},
        {"..\\target", kTree.spParent, "target", kTree.spSibling},
        {"...\\TARGET", kTree.spRoot, "TARGET", kTree.spUncle},
        {".\\target", kTree.spSelf, "target", kTree.spChild},
        {"\\target", kTree.spSelf, "target", kTree.spChild},
        // A letter before the backslash, or a second backslash: the search stays at the node.
        {"a.\\target", kTree.spSelf, "target", kTree.spChild},
        {"..\\A\\B", kTree.spSelf, "A\\B", kTree.spPair},
        // Climbing stops at the root.
        {"......\\top", kTree.spRoot, "top", kTree.spRoot},
        {"..\\nothing", kTree.spParent, "nothing", nullptr},
        {"SELF", kTree.spSelf, "SELF", kTree.spSelf},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcReference);
        const CEffectNodePath kPath(kTree.spSelf, kCase.pcReference);
        EXPECT_EQ(kPath.GetStartNode(), kCase.pkStart);
        EXPECT_EQ(kPath.GetName(), VeskString(kCase.pcName));
        EXPECT_EQ(kPath.Find(), kCase.pkFound);
    }
    // A null start node still gives a name that can be compared, and "TARGET" matches "target".
    EXPECT_TRUE(NodeHasEffectName(kTree.spUncle, CEffectNodePath(nullptr, "target")));
    // A node without text has an empty effect name.
    EXPECT_EQ(GetNodeEffectName(kTree.spParent), VeskString());
}

// In the non-recursive pass, only the root's own HIDE is applied. It culls its direct children but
// not the root or the grandchild, and the remover's own action is not applied, so its two children
// stay.
TEST(EffectChildrenAction, HideCullsOnlyTheChildrenRemoveEmptiesTheArrayAndLeaveHoldsInRecursion) {
    SgPointer<SgNode> spGrandchild = MakeNode("grandchild");
    SgPointer<SgNode> spKept = MakeNode("kept", "[Effect]\r\nEffectChildrenAction=Leave\r\n", {spGrandchild});
    SgPointer<SgNode> spGone = MakeNode("gone");
    SgPointer<SgNode> spRemover = MakeNode("remover", "[Effect]\r\nEffectChildrenAction=remove\r\n", {spGone, MakeNode("gone2")});
    SgPointer<SgNode> spRoot = MakeNode("root", "[Effect]\r\nEffectChildrenAction=HIDE\r\n", {spKept, spRemover});

    // Not recursive: the root's children only.
    ApplyEffectChildrenAction(spRoot, false);
    EXPECT_FALSE(spRoot->GetAppCulled());
    EXPECT_TRUE(spKept->GetAppCulled());
    EXPECT_TRUE(spRemover->GetAppCulled());
    EXPECT_FALSE(spGrandchild->GetAppCulled());
    EXPECT_EQ(spRemover->GetArrayCount(), 2u);

    // Recursive: each child by its own setting.
    ApplyEffectChildrenAction(spRoot, true);
    EXPECT_FALSE(spGrandchild->GetAppCulled());
    EXPECT_EQ(spRemover->GetArrayCount(), 0u);
    EXPECT_EQ(spGone->GetParent(), nullptr);
    EXPECT_EQ(spRoot->GetArrayCount(), 2u);
}

// An unknown VizType falls back to static. An unknown children action neither culls nor removes,
// and an unresolved reference gives null. Each of the three writes a log line that also carries
// the node's name.
TEST(EffectBadInput, UnknownWordsAndReferencesTakeTheirFallbacksWithOneErrorLogLineEach) {
    SgPointer<SgNode> spChild = MakeNode("child");
    SgPointer<SgNode> spNode =
        MakeNode("Flicker", "[Effect]\r\nVizType=Sometimes\r\nEffectChildrenAction=Shred\r\n", {spChild});
    CEffect kEffect("effect", nullptr);
    SgAVObject* pkFound = spNode;
    const std::string kLog = ErrorLogOf([&] {
        LoadFromNode(kEffect, spNode);
        pkFound = CEffectNodePath(spNode, "..\\Nowhere").FindOrLog(spNode);
    });
    EXPECT_EQ(kEffect.GetEffectVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_FALSE(spChild->GetAppCulled());
    EXPECT_EQ(spNode->GetArrayCount(), 1u);
    EXPECT_EQ(pkFound, nullptr);
    for (const char* pcWord : {"Sometimes", "Shred", "Nowhere"}) {
        const size_t uiAt = kLog.find(pcWord);
        ASSERT_NE(uiAt, std::string::npos) << pcWord << " in " << kLog;
        // If no newline comes before the word, the word is on the first line, so the line starts
        // at 0.
        const size_t uiLineStart = kLog.rfind('\n', uiAt);
        const std::string kLine = kLog.substr(uiLineStart == std::string::npos ? 0 : uiLineStart + 1,
                                              kLog.find('\n', uiAt) - (uiLineStart == std::string::npos ? 0 : uiLineStart + 1));
        EXPECT_NE(kLine.find("Flicker"), std::string::npos) << kLine;
    }
    // Good words and a found reference leave the log alone.
    SgPointer<SgNode> spGood = MakeNode("Good", "[Effect]\r\nVizType=dynamic\r\nEffectChildrenAction=leave\r\nEffectName=me\r\n");
    EXPECT_EQ(ErrorLogOf([&] {
                  CEffect kGood("good", nullptr);
                  LoadFromNode(kGood, spGood);
                  CEffectNodePath(spGood, "me").FindOrLog(spGood);
              }),
              "");
}
