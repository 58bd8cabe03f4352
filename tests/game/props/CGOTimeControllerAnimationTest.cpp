/*
 * Tests three animation object types. CGOTimeControllerAnimation reads its Animation section,
 * collects the controllers of its subtree and plays them in several modes, with on, off and toggle
 * events and a life timer. CVeskRaceGameObjectAnimation loops keyframes on the game clock and
 * stops on any event. The intro camera animation hides its children, waits for Start and plays
 * once to its end. The fixture builds a node, wraps it in an object of the named type under a
 * shared root, and drives it with Step. Step measures each update from the field last, so tests
 * reset last before stepping a new object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/props/CGOTimeControllerAnimation.h"
#include "game/props/CGOTimeControllerAnimationType.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "game/props/CVeskRaceGameObjectAnimation.h"
#include "game/props/CVeskRaceGameObjectAnimationType.h"
#include "tests/Libraries/SgSDK/support/TestController.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/MadeByType.h"
#include "tests/game/objects/TestAnimationControllers.h"

namespace {

class AnimationObjectTest : public GameLevelTest {
protected:
    void SetUp() override {
        // The base fixture's registration must have succeeded before any type can be added.
        ASSERT_TRUE(m_bRegistered);
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CGOTimeControllerAnimationType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskRaceGameObjectAnimationType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectIntroCameraAnimationType));
        // Objects are created under this root, which serves as the level's scene root.
        SetSceneRoot(*m_spLevel, root);
    }

    // The node "Door" with the INI text and a keyframe controller, made into an object of the type
    // and added to the level.
    template <class T>
    T* Make(const char* type, const char* ini) {
        // Each call replaces node and keyframes, so those fields always refer to the most recently
        // made object's node and controller.
        node = MakeNode("Door", ini);
        // Setting the target adds the controller to the node, where the animation object finds it
        // when it is created.
        keyframes = new TestKeyframeController;
        keyframes->SetTarget(node);
        return MakeFor<T>(type, node);
    }
    template <class T>
    T* MakeFor(const char* type, SgNode* pkNode) {
        // The node is attached before creation, so the object sees it already in the scene.
        root->AttachChild(pkNode);
        CVeskGameObject* object = MadeByType(*m_spLevel, type, pkNode);
        // A failed creation gives a null object, and static_cast keeps it null, so callers check
        // against nullptr.
        return static_cast<T*>(object);
    }

    // The object's update at the game time, with the step since the previous one.
    void Step(CVeskGameObject* object, float time) {
        // The delta is taken from the previous call, for example last = 1.0 and time = 1.5 give a
        // step of 0.5.
        object->Update(FrameInfo(m_spLevel.Get(), time, time - last));
        last = time;
    }

    SgPointer<SgNode> root = MakeNode("Root");
    SgPointer<SgNode> node;
    SgPointer<TestKeyframeController> keyframes;
    float last = 0.0f;
};

// A node moved by a keyframe controller from x = 0 at time 0 to x = 2 at time 2 (x tells the time
// the keys were read at), written into a scene file and loaded back.
SgPointer<SgNode> LoadedMovingNode(const char* name, const char* ini = nullptr) {
    SgPointer<SgNode> node = MakeNode(name, ini);
    // The first key keeps its default values, while the second puts x at 2 at time 2. Between them
    // x equals the time the controller was evaluated at.
    SgLinPosKey* keys = SgMakeKeyArray<SgLinPosKey>(2);
    keys[1].m_fTime = 2.0f;
    keys[1].m_kPoint = SgPoint3(2.0f, 0.0f, 0.0f);
    SgPointer<SgKeyframeData> data = new SgKeyframeData;
    data->ReplacePosKeys(keys, 2, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> controller = new SgKeyframeController;
    controller->SetKeyframeData(data);
    // The key range 0 to 2 is computed from the keys, and the intro object later uses it as its
    // end time.
    controller->ComputeKeyRange();
    controller->SetTarget(node);
    // The round trip through a scene file makes the objects find the controller as it comes out of
    // loading.
    return ThroughSceneFile(node);
}

}  // namespace

TEST_F(AnimationObjectTest, TheSettingsAreReadAndWrittenIntoTheControllers) {
    auto* animation = Make<CGOTimeControllerAnimation>(
        "GOTimeControllerAnimation",
        "[Animation]\nLifeTime=2.5\ncycleType=5\nfrequency=2\nUpdateAlways=1\nUseGameTime=0\nAnimType=backwards\n"
        "Start=30\nDuration=31\n");
    ASSERT_NE(animation, nullptr);
    // The name is the type name followed by an index.
    EXPECT_STREQ(animation->GetName().GetText(), "GOTimeControllerAnimation_0");
    EXPECT_TRUE(animation->IsAnimationEnabled());
    EXPECT_FLOAT_EQ(animation->GetLifeTime(), 2.5f);
    EXPECT_TRUE(animation->UpdatesAlways());
    EXPECT_EQ(animation->GetPlayMode(), CGOTimeControllerAnimation::PLAY_BACKWARDS);
    // Frames are counted at 30 per second: Start=30 gives 1.0 s and Duration=31 ends at frame 60,
    // which is 2.0 s.
    EXPECT_FLOAT_EQ(animation->GetStartTime(), 1.0f);
    EXPECT_FLOAT_EQ(animation->GetEndTime(), 2.0f);
    // Backwards starts from the end, in object time.
    EXPECT_FLOAT_EQ(animation->GetCurrentTime(), 1.0f);
    ASSERT_EQ(animation->GetControllerCount(), 1);
    EXPECT_EQ(keyframes->GetCycleType(), SgTimeController::LOOP);
    EXPECT_FLOAT_EQ(keyframes->GetFrequency(), 2.0f);
    // The loop cycle and frequency from the INI are written into the keyframe controller, which is
    // switched active.
    EXPECT_TRUE(keyframes->GetActive());
    EXPECT_TRUE(animation->IsActive());
    // The node itself is recorded as the object's one extra node.
    ASSERT_EQ(animation->GetExtraNodeCount(), 1);
    EXPECT_EQ(animation->GetExtraNode(0), node.Get());

    // Unknown play kinds hold still; with the game time the rest is not read.
    EXPECT_EQ(Make<CGOTimeControllerAnimation>("GOTimeControllerAnimation",
                                               "[Animation]\nUseGameTime=0\nAnimType=Sideways\n")
                  ->GetPlayMode(),
              CGOTimeControllerAnimation::PLAY_NONE);
    EXPECT_EQ(Make<CGOTimeControllerAnimation>("GOTimeControllerAnimation", "[Animation]\nAnimType=Forwards\n")
                  ->GetPlayMode(),
              CGOTimeControllerAnimation::PLAY_GAME_TIME);
}

// A path controller wins over keyframe controllers on the same object; controllers are gathered
// from the object, then its properties, then its children.
TEST_F(AnimationObjectTest, ControllersAreCollectedFromTheSubtreeAndPathsWinOverKeyframes) {
    // The door's own controller comes first, then the one on its alpha property, then the child's.
    // On the wing, the path controller is taken and the keyframe controller turn is not.
    SgPointer<SgNode> door = MakeNode("Door");
    SgPointer<TestController> own = new TestController;
    own->SetTarget(door);
    SgPointer<SgAlphaProperty> alpha = new SgAlphaProperty;
    door->AttachProperty(alpha);
    SgPointer<TestController> fade = new TestController;
    fade->SetTarget(alpha);
    SgPointer<SgNode> wing = MakeNode("Wing");
    door->AttachChild(wing);
    SgPointer<TestKeyframeController> turn = new TestKeyframeController;
    turn->SetTarget(wing);
    SgPointer<TestPathController> path = new TestPathController;
    path->SetTarget(wing);

    auto* animation = MakeFor<CGOTimeControllerAnimation>("GOTimeControllerAnimation", door);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetControllerCount(), 3);
    EXPECT_EQ(animation->GetController(0), own.Get());
    EXPECT_EQ(animation->GetController(1), fade.Get());
    EXPECT_EQ(animation->GetController(2), path.Get());
    EXPECT_EQ(wing->GetControllers(), path.Get());
}

// Forwards from 0 over 31 frames at frequency 1 plays 0 to 1 s and then holds; looped at
// frequency 2 wraps every half second of object time; backwards stops at the start.
TEST_F(AnimationObjectTest, PlayModesAdvanceTheTimeAndPoseTheNode) {
    // Each case steps by 0.3 s. Forwards holds at 1.0 once it gets there, while Looped wraps at
    // 0.5, so 0.6 becomes 0.1 and 0.5 becomes 0.0. Backwards runs from 1.0 down to its start of
    // 0.5 and stays there. The bare section follows the game time without any limit.
    const struct {
        const char* ini;
        std::vector<float> expected;
    } cases[] = {
        {"[Animation]\nUseGameTime=0\nAnimType=Forwards\nStart=0\nDuration=31\n", {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}},
        {"[Animation]\nUseGameTime=0\nAnimType=Looped\nStart=0\nDuration=31\nfrequency=2\n",
         {0.3f, 0.1f, 0.4f, 0.2f, 0.0f}},
        {"[Animation]\nUseGameTime=0\nAnimType=Backwards\nStart=15\nDuration=16\n", {0.7f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"[Animation]\n", {0.3f, 0.6f, 0.9f, 1.2f, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        auto* animation = Make<CGOTimeControllerAnimation>("GOTimeControllerAnimation", c.ini);
        ASSERT_NE(animation, nullptr);
        // Each case makes a new object, so the step clock is restarted to measure from time 0.
        last = 0.0f;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(animation, 0.3f * static_cast<float>(i + 1));
            EXPECT_NEAR(animation->GetCurrentTime(), c.expected[i], 1e-4f) << "step " << i;
            // The controller is evaluated at the object's time, not at the game time.
            EXPECT_FLOAT_EQ(keyframes->GetLastTime(), animation->GetCurrentTime()) << "step " << i;
        }
    }
}

// "toggle" on an enabled animation with a life time of 2 lets it run 2 more seconds of animation
// time and then freezes it; a second "toggle" enables it again without arming the timer.
TEST_F(AnimationObjectTest, ToggleRunsOutTheLifeTimeAndEnablesAgain) {
    auto* animation = Make<CGOTimeControllerAnimation>("GOTimeControllerAnimation", "[Animation]\nLifeTime=2\n");
    ASSERT_NE(animation, nullptr);
    TestGameObject* listener = Add("Listener");
    animation->AddListener(listener);
    Step(animation, 1.0f);
    // The event value 7 is passed on to the listener, and event names match regardless of case.
    animation->HandleEvent(7, VeskString("TOGGLE"));
    EXPECT_TRUE(animation->IsLifeTimerArmed());
    EXPECT_EQ(listener->m_iLastEventValue, 7);
    Step(animation, 1.5f);
    // Half a second and then two seconds after the toggle, the animation is still enabled.
    Step(animation, 3.5f);
    EXPECT_TRUE(animation->IsAnimationEnabled());
    Step(animation, 3.6f);
    // The update at 3.6 disables it and disarms the timer, yet that same update still poses the
    // node at 3.6; the update at 4.0 no longer does.
    EXPECT_FALSE(animation->IsAnimationEnabled());
    EXPECT_FALSE(animation->IsLifeTimerArmed());
    Step(animation, 4.0f);
    EXPECT_FLOAT_EQ(keyframes->GetLastTime(), 3.6f);

    animation->HandleEvent(0, VeskString("off"));
    EXPECT_FALSE(animation->IsAnimationEnabled());
    // Toggling a disabled animation enables it without arming the life timer, so it keeps running
    // afterwards.
    animation->HandleEvent(0, VeskString("toggle"));
    EXPECT_TRUE(animation->IsAnimationEnabled());
    EXPECT_FALSE(animation->IsLifeTimerArmed());
    Step(animation, 5.0f);
    EXPECT_FLOAT_EQ(keyframes->GetLastTime(), 5.0f);
}

TEST_F(AnimationObjectTest, ADisabledAnimationHoldsUntilSwitchedOn) {
    auto* animation = Make<CGOTimeControllerAnimation>("GOTimeControllerAnimation", "[Animation]\nEnabled=0\n");
    ASSERT_NE(animation, nullptr);
    Step(animation, 1.0f);
    EXPECT_FALSE(animation->IsAnimationEnabled());
    // While disabled, updates leave the controller unevaluated.
    EXPECT_NE(keyframes->GetLastTime(), 1.0f);
    animation->HandleEvent(0, VeskString("On"));
    Step(animation, 2.0f);
    EXPECT_FLOAT_EQ(keyframes->GetLastTime(), 2.0f);
}

TEST_F(AnimationObjectTest, AnAnimationLoopsItsKeyframesOnTheGameClockAndStopsOnAnyEvent) {
    node = MakeNode("Door");
    keyframes = new TestKeyframeController;
    keyframes->SetTarget(node);
    // The controller starts inactive and set to app-init, so the checks below show that the object
    // rewrites both.
    keyframes->SetAnimType(SgTimeController::APP_INIT);
    keyframes->SetActive(false);
    SgPointer<SgNode> sceneRoot = MakeNode("Scene Root");
    // The controller on the node named "Scene Root" is left alone: it stays clamped and inactive.
    SgPointer<TestKeyframeController> untouched = new TestKeyframeController;
    untouched->SetTarget(sceneRoot);
    untouched->SetActive(false);
    node->AttachChild(sceneRoot);
    auto* animation = MakeFor<CVeskRaceGameObjectAnimation>("Animation", node);
    ASSERT_NE(animation, nullptr);
    // This type's name has no underscore before its index.
    EXPECT_STREQ(animation->GetName().GetText(), "Animation0");
    EXPECT_EQ(keyframes->GetCycleType(), SgTimeController::LOOP);
    EXPECT_EQ(keyframes->GetAnimType(), SgTimeController::APP_TIME);
    EXPECT_TRUE(keyframes->GetActive());
    EXPECT_EQ(untouched->GetCycleType(), SgTimeController::CLAMP);
    EXPECT_FALSE(untouched->GetActive());

    Step(animation, 2.5f);
    EXPECT_FLOAT_EQ(keyframes->GetLastTime(), 2.5f);
    TestGameObject* listener = Add("Listener");
    animation->AddListener(listener);
    // Any event name stops the keyframes, and the listener receives 0 instead of the event's value
    // 3.
    animation->HandleEvent(3, VeskString("anything"));
    EXPECT_FALSE(keyframes->GetActive());
    EXPECT_EQ(listener->m_iLastEventValue, 0);
}

TEST_F(AnimationObjectTest, TheIntroCameraPathIsUnseenWaitsForItsStartAndPlaysOnceToItsEnd) {
    node = MakeNode("IntroPath");
    keyframes = new TestKeyframeController;
    keyframes->SetTarget(node);
    // The high key time sets the intro's end time to 2.
    keyframes->SetHiKeyTime(2.0f);
    SgPointer<SgNode> marker = MakeNode("Marker");
    SgPointer<SgNode> seen = MakeNode("Seen");
    auto* seenMaterial = new SgMaterialProperty;
    seen->AttachProperty(seenMaterial);
    node->AttachChild(marker);
    node->AttachChild(seen);
    auto* intro = MakeFor<CVeskGameObjectIntroCameraAnimation>("IntroCameraAnimation", node);
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->GetName().GetText(), "IntroPath_0");
    EXPECT_EQ(keyframes->GetCycleType(), SgTimeController::CLAMP);
    EXPECT_EQ(keyframes->GetAnimType(), SgTimeController::APP_TIME);
    EXPECT_TRUE(keyframes->GetActive());
    // Both children are drawn transparent, the one without a material through a new one.
    for (SgNode* child : {marker.Get(), seen.Get()}) {
        auto* material = static_cast<SgMaterialProperty*>(child->GetProperty(SgProperty::MATERIAL));
        auto* alpha = static_cast<SgAlphaProperty*>(child->GetProperty(SgProperty::ALPHA));
        ASSERT_NE(material, nullptr) << child->GetName();
        ASSERT_NE(alpha, nullptr) << child->GetName();
        EXPECT_EQ(material->GetAlpha(), 0.0f) << child->GetName();
        EXPECT_TRUE(alpha->GetAlphaBlending()) << child->GetName();
        EXPECT_EQ(alpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA) << child->GetName();
        EXPECT_EQ(alpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA) << child->GetName();
    }
    EXPECT_EQ(seen->GetProperty(SgProperty::MATERIAL), seenMaterial);

    for (int i = 1; i <= 3; ++i) Step(intro, 0.3f * static_cast<float>(i));
    // Before Start, updates do not advance the intro's time.
    EXPECT_EQ(intro->GetTime(), 0.0f);
    intro->Start();
    float previous = 0.0f;
    // Start comes at 0.9 s, and after that each update adds 0.3 s. Six steps give 1.8, which is
    // below the end, and the seventh gives 2.1, which reaches it. The time then stays there, at
    // most one step past the end.
    for (int i = 4; i <= 15; ++i) {
        Step(intro, 0.3f * static_cast<float>(i));
        EXPECT_GE(intro->GetTime(), previous);
        EXPECT_LE(intro->GetTime(), intro->GetEndTime() + 0.3f + 1e-5f);
        previous = intro->GetTime();
    }
    EXPECT_EQ(intro->GetEndTime(), 2.0f);
    EXPECT_NEAR(intro->GetTime(), 2.1f, 1e-5f);
    EXPECT_FLOAT_EQ(keyframes->GetLastTime(), intro->GetTime());
}

// The objects find the keyframe controllers of a loaded scene by their class and pose the node by
// their keys.
TEST_F(AnimationObjectTest, KeyframeControllersOfASceneFileMoveTheNodeAtTheObjectsTime) {
    SgPointer<SgNode> door =
        LoadedMovingNode("Door", "[Animation]\nUseGameTime=0\nAnimType=Forwards\nStart=0\nDuration=31\n");
    ASSERT_NE(door, nullptr);
    // The loaded node must carry a plain keyframe controller as its first controller.
    ASSERT_TRUE(door->GetControllers() && door->GetControllers()->IsExactKindOf(&SgKeyframeController::ms_RTTI));
    auto* animation = MakeFor<CGOTimeControllerAnimation>("GOTimeControllerAnimation", door);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetControllerCount(), 1);
    for (int i = 1; i <= 4; ++i) {
        Step(animation, 0.3f * static_cast<float>(i));
        // Forwards over 0 to 1 s: x follows the object time and stops at 1.0 after the step to
        // 1.2.
        EXPECT_NEAR(door->GetTranslate().x, animation->GetCurrentTime(), 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(door->GetTranslate().x, 1.0f, 1e-4f);

    // The race animation loops the keys on the game clock.
    SgPointer<SgNode> flag = LoadedMovingNode("Flag");
    ASSERT_NE(flag, nullptr);
    auto* looping = MakeFor<CVeskRaceGameObjectAnimation>("Animation", flag);
    ASSERT_NE(looping, nullptr);
    last = 0.0f;
    // The race object loops the key range of 0 to 2, so game time 2.5 poses x at 0.5.
    Step(looping, 2.5f);
    EXPECT_NEAR(flag->GetTranslate().x, 0.5f, 1e-4f);

    // The intro camera path plays to the high key time of its keys and holds there.
    SgPointer<SgNode> path = LoadedMovingNode("IntroPath");
    ASSERT_NE(path, nullptr);
    auto* intro = MakeFor<CVeskGameObjectIntroCameraAnimation>("IntroCameraAnimation", path);
    ASSERT_NE(intro, nullptr);
    last = 0.0f;
    // The step before Start does not move the path. Afterwards x follows the time until the end
    // time of 2 and then holds there.
    Step(intro, 0.5f);
    intro->Start();
    for (int i = 1; i <= 6; ++i) {
        Step(intro, 0.5f + 0.5f * static_cast<float>(i));
        EXPECT_NEAR(path->GetTranslate().x, std::min(intro->GetTime(), 2.0f), 1e-4f) << "step " << i;
    }
    EXPECT_EQ(intro->GetEndTime(), 2.0f);
    EXPECT_NEAR(path->GetTranslate().x, 2.0f, 1e-4f);
}

// A scene file's path controller beside a keyframe controller: the keyframes are dropped and the
// path moves the node at the object's time.
TEST_F(AnimationObjectTest, APathControllerOfASceneFileMovesTheNodeInsteadOfItsKeyframes) {
    SgPointer<SgNode> car = MakeNode("Car", "[Animation]\nUseGameTime=0\nAnimType=Forwards\nStart=0\nDuration=31\n");
    SgLinPosKey* keys = SgMakeKeyArray<SgLinPosKey>(2);
    keys[1].m_fTime = 1.0f;
    keys[1].m_kPoint = SgPoint3(3.0f, 0.0f, 0.0f);
    SgPointer<SgKeyframeData> data = new SgKeyframeData;
    data->ReplacePosKeys(keys, 2, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> sideways = new SgKeyframeController;
    sideways->SetKeyframeData(data);
    sideways->ComputeKeyRange();
    sideways->SetTarget(car);
    // Along y from 0 to 5 over the first two seconds.
    SgLinPosKey* pathKeys = SgMakeKeyArray<SgLinPosKey>(2);
    pathKeys[1].m_fTime = 1.0f;
    pathKeys[1].m_kPoint = SgPoint3(0.0f, 5.0f, 0.0f);
    SgPointer<SgPosData> pathData = new SgPosData;
    pathData->ReplaceKeys(pathKeys, 2, SG_KEY_LINEAR);
    SgLinFloatKey* percentKeys = SgMakeKeyArray<SgLinFloatKey>(2);
    percentKeys[1].m_fTime = 2.0f;
    percentKeys[1].m_fValue = 1.0f;
    SgPointer<SgFloatData> percentData = new SgFloatData;
    percentData->ReplaceKeys(percentKeys, 2, SG_KEY_LINEAR);
    SgPointer<SgPathController> path = new SgPathController;
    path->SetPathData(pathData);
    path->SetPercentData(percentData);
    path->SetLoKeyTime(0.0f);
    path->SetHiKeyTime(2.0f);
    path->SetTarget(car);
    SgPointer<SgNode> loaded = ThroughSceneFile(car);
    ASSERT_NE(loaded, nullptr);

    auto* animation = MakeFor<CGOTimeControllerAnimation>("GOTimeControllerAnimation", loaded);
    ASSERT_NE(animation, nullptr);
    // Only the path controller remains after loading, and x staying at 0 shows that the sideways
    // keyframes are not applied.
    ASSERT_EQ(animation->GetControllerCount(), 1);
    EXPECT_TRUE(animation->GetController(0)->IsExactKindOf(&SgPathController::ms_RTTI));
    for (int i = 1; i <= 3; ++i) {
        Step(animation, 0.3f * static_cast<float>(i));
        EXPECT_NEAR(loaded->GetTranslate().y, 2.5f * animation->GetCurrentTime(), 1e-4f) << "step " << i;
        EXPECT_EQ(loaded->GetTranslate().x, 0.0f) << "step " << i;
    }
}
