// The director framework: controllers sorted by name, phase switches at the next update, next
// camera, property orders, the moving-property index and its swap, and the listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgScene.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/cameras/CameraTestKinds.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

// Fixture for the director tests: each controller and property made through Add writes into the
// one shared log m_kLog, so a test checks the order of activation, update, render and destruction
// across controllers by comparing that log after a Frame.
class DirectorTest : public ::testing::Test {
protected:
    CVeskGameObjectCinematicDirector* Director() const {
        // m_kDirector holds the object under a general reference; the cast is sound because the
        // member is always built from a CVeskGameObjectCinematicDirector.
        return static_cast<CVeskGameObjectCinematicDirector*>(m_kDirector.Get());
    }
    // A controller of the phase with one moving property named "<phase>.p", added to the director.
    LoggedController* Add(const char* pcPhase, bool bSelectable = true) {
        auto* pkController = new LoggedController(pcPhase, &m_kLog);
        // Update and render key 0 each: as the first property of the controller the key stays 0,
        // so "<phase>.p" is logged right after its controller in every sequence.
        pkController->AddProperty(new LoggedProperty((std::string(pcPhase) + ".p").c_str(), &m_kLog), 0, 0);
        pkController->Initialize();
        pkController->SetSelectable(bSelectable);
        // The controller is added only after Initialize and SetSelectable, so the director
        // receives it fully set up.
        Director()->AddController(pkController);
        return pkController;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> kNames;
        // Reports names in the director's stored order, which the sorting test compares against.
        for (int i = 0; i < Director()->GetControllerCount(); ++i) kNames.push_back(Director()->GetController(i)->GetName().GetText());
        return kNames;
    }
    // The director's update with the frame step; returns what it logged.
    CameraLog Frame(float fStep = 0.02f) {
        // Cleared first so the returned log holds only what this one update wrote.
        m_kLog.clear();
        CVeskGameFrameInfo kInfo;
        // The step drives the listener's velocity; a step of 0 is used to show that no placement
        // happens.
        kInfo.m_fFrameStep = fStep;
        Director()->Update(kInfo);
        return m_kLog;
    }
    std::string CurrentName() const {
        const CVeskCameraController* pkCurrent = Director()->GetCurrentController();
        return pkCurrent ? pkCurrent->GetName().GetText() : "none";
    }

    CameraLog m_kLog;
    CVeskObjectRef m_kDirector{new CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr)};
};

}  // namespace

TEST_F(DirectorTest, ControllersAreSortedByNameIgnoringCaseAndAnEqualNameIsRefused) {
    EXPECT_EQ(Director()->GetRequestedIndex(), -1);
    Add("race");
    // The first controller is requested at once.
    EXPECT_EQ(Director()->GetRequestedIndex(), 0);
    // Sorting ignores case: "Bumber cam" goes before "countdown", and "Intro" falls between
    // "countdown" and "race".
    Add("Bumber cam");
    Add("countdown");
    m_kLog.clear();
    // "Race" equals the stored "race" when case is ignored, so the newcomer is refused; the log
    // shows the newcomer and its property destroyed while the first "race" stays.
    Add("Race");
    EXPECT_EQ(m_kLog, (CameraLog{"Race destroyed", "Race.p destroyed"}));
    Add("Intro");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bumber cam", "countdown", "Intro", "race"}));
    // Requested stays index 0, the alphabetically first controller; nothing is current yet.
    EXPECT_EQ(Director()->GetRequestedIndex(), 0);
    EXPECT_EQ(Director()->GetCurrentController(), nullptr);
    EXPECT_EQ(Director()->GetPhaseState(), CVeskGameObjectCinematicDirector::PHASE_NO_CONTROLLER);
}

TEST_F(DirectorTest, PhasesSwitchAtTheNextUpdateOnlyAndTheLastSelectionCounts) {
    Add("Countdown");
    Add("Race");
    Add("Intro");
    // The viz info logs "viz reset" on each controller switch, which marks in the expected logs
    // where a switch happened.
    Director()->SetVizInfo(new LoggedVizInfo(&m_kLog));
    // Selections are only recorded, not applied: the second one overrides the first, and nothing
    // becomes current until the next update.
    Director()->SelectPhase("race");
    Director()->SelectPhase("Intro");
    EXPECT_EQ(CurrentName(), "none");
    EXPECT_EQ(Frame(), (CameraLog{"viz reset", "Intro activate", "Intro.p activate", "Intro update", "Intro.p update"}));
    EXPECT_EQ(Director()->GetPhaseState(), CVeskGameObjectCinematicDirector::PHASE_RUNNING);

    Director()->SelectPhase("Race");
    // On a switch the old property deactivates before its controller, the reverse of the
    // activation order, and the new controller is updated in the same frame.
    EXPECT_EQ(Frame(), (CameraLog{"viz reset", "Intro.p deactivate", "Intro deactivate", "Race activate", "Race.p activate",
                                  "Race update", "Race.p update"}));
    // The current phase again, and an unknown one, keep the phase without a switch.
    for (const char* pcPhase : {"RACE", "Finish", ""}) {
        Director()->SelectPhase(pcPhase);
        EXPECT_EQ(Frame(), (CameraLog{"Race update", "Race.p update"})) << pcPhase;
    }
    // A controller that reports itself finished ends the phase and is no longer updated.
    Director()->GetCurrentController()->SetFinished(true);
    EXPECT_EQ(Director()->GetPhaseState(), CVeskGameObjectCinematicDirector::PHASE_FINISHED);
    EXPECT_EQ(Frame(), CameraLog{});
}

TEST_F(DirectorTest, NextCameraCyclesThroughTheSelectableControllers) {
    Add("A");
    Add("B", false);
    Add("C");
    Add("D", false);
    // Without a current controller the first selectable one.
    Director()->SelectPhase("D");
    Frame();
    // D is current but not selectable; the next selectable one after it, wrapping round the end,
    // is A.
    Director()->SelectNextController();
    Frame();
    EXPECT_EQ(CurrentName(), "A");
    // B is not selectable and is skipped.
    Director()->SelectNextController();
    Frame();
    EXPECT_EQ(CurrentName(), "C");
    // D is skipped and the search wraps round to A again.
    Director()->SelectNextController();
    Frame();
    EXPECT_EQ(CurrentName(), "A");
}

TEST_F(DirectorTest, NextCameraWithOnlyTheCurrentControllerSelectableKeepsItWithoutASwitch) {
    LoggedController* pkRace = Add("Race");
    Add("TotalLoss", false);
    // The first controller added is requested at once, so this update makes Race current without
    // any SelectPhase.
    Frame();
    EXPECT_EQ(CurrentName(), "Race");
    // Race is the only selectable controller, so it is requested again; the log shows a plain
    // update and no deactivate or activate.
    Director()->SelectNextController();
    EXPECT_EQ(Frame(), (CameraLog{"Race update", "Race.p update"}));
    // With nothing selectable, a current controller that is not selectable itself is requested
    // again too.
    pkRace->SetSelectable(false);
    Director()->SelectPhase("TotalLoss");
    Frame();
    Director()->SelectNextController();
    EXPECT_EQ(Frame(), (CameraLog{"TotalLoss update", "TotalLoss.p update"}));
}

TEST_F(DirectorTest, CallsWithoutAnythingToSelectOrCurrentChangeNothing) {
    // No controllers at all.
    Director()->SelectNextController();
    Director()->SelectPhase("Race");
    EXPECT_EQ(Director()->GetRequestedIndex(), -1);
    EXPECT_EQ(Frame(), CameraLog{});
    EXPECT_EQ(Director()->GetCurrentController(), nullptr);
    // Nothing selectable and nothing current: nothing new is requested.
    Add("Intro", false);
    Add("Line up", false);
    // SelectPhase ignores selectability, so "Line up", sorted after "Intro" at index 1, is
    // requested; the following next-camera call finds nothing selectable and keeps it.
    Director()->SelectPhase("Line up");
    Director()->SelectNextController();
    EXPECT_EQ(Director()->GetRequestedIndex(), 1);
    EXPECT_EQ(Director()->GetCurrentController(), nullptr);
    // With no current controller the render call has nothing to draw and must not fail.
    Director()->Render(CVeskGameFrameInfo(), 0);
}

TEST_F(DirectorTest, TheDirectorDrawsItsCurrentControllersPropertiesOnly) {
    Add("Race");
    m_kLog.clear();
    // Before the first update nothing is current, so nothing is drawn.
    Director()->Render(CVeskGameFrameInfo(), 0);
    EXPECT_EQ(m_kLog, CameraLog{});
    Frame();
    m_kLog.clear();
    Director()->Render(CVeskGameFrameInfo(), 1);
    // The render index is passed through to the property; the controller logs no render of its
    // own.
    EXPECT_EQ(m_kLog, (CameraLog{"Race.p render 1"}));
}

TEST(CameraControllerTest, KeysBelowTheLengthGoToTheEndAndAnEqualKeyPutsTheNewcomerFirst) {
    CameraLog kLog;
    CVeskRCPtr<CVeskCameraController> spController = new CVeskCameraController(VeskString("Race"));
    const struct {
        const char* pcName;
        int iUpdate;
        int iRender;
    } akAdds[] = {{"a", 0, 3}, {"b", 0, 0}, {"c", 0, 2}, {"d", 0, 9}, {"e", 5, 1}, {"f", 2, 1}};
    // A key below the list's current length is raised to that length, and an equal key inserts the
    // newcomer before the older entry. Update trace: a 0 (length 0) stays 0, b, c and d are raised
    // to 1, 2 and 3, e keeps 5, f's 2 is raised to 5 and goes before e. Render trace: a 3, b 0 to
    // 1, c 2, d 9, e 1 to 4, f 1 to 5.
    for (const auto& kAdd : akAdds) spController->AddProperty(new LoggedProperty(kAdd.pcName, &kLog), kAdd.iUpdate, kAdd.iRender);
    // Renders each entry as name plus key, so both the order and the adjusted keys are compared.
    const auto Order = [](const CVeskCameraController::OrderList& kList) {
        std::vector<std::string> kOrder;
        for (int i = 0; i < kList.GetCount(); ++i)
            kOrder.push_back(std::string(kList[i].m_pkProperty->GetName().GetText()) + std::to_string(kList[i].m_iKey));
        return kOrder;
    };
    EXPECT_EQ(Order(spController->GetUpdateOrder()), (std::vector<std::string>{"a0", "b1", "c2", "d3", "f5", "e5"}));
    EXPECT_EQ(Order(spController->GetRenderOrder()), (std::vector<std::string>{"b1", "c2", "a3", "e4", "f5", "d9"}));
    // The properties array keeps the order added.
    EXPECT_STREQ(spController->GetProperty(4)->GetName().GetText(), "e");
}

TEST(CameraControllerTest, ActivationUpdateRenderAndDeactivationFollowTheOrders) {
    CameraLog kLog;
    CVeskRCPtr<CVeskCameraController> spController = new LoggedController("Race", &kLog);
    spController->AddProperty(new LoggedProperty("p", &kLog), 1, 0);
    spController->AddProperty(new LoggedStaticProperty("q", &kLog), 0, 1);
    const CVeskGameFrameInfo kInfo;
    // A controller that has not been activated reports itself finished.
    EXPECT_TRUE(spController->IsFinished());
    // Finished controllers are not updated.
    spController->Update(kInfo, nullptr);
    EXPECT_EQ(kLog, CameraLog{});

    spController->Activate(kInfo, nullptr);
    EXPECT_FALSE(spController->IsFinished());
    spController->Update(kInfo, nullptr);
    spController->Render(kInfo, 0, nullptr);
    // Properties deactivate in update order, q then p, and the controller goes last, unlike
    // activation where the controller goes first.
    spController->Deactivate(kInfo, nullptr);
    EXPECT_TRUE(spController->IsFinished());
    // q's key 0 was raised to the update order's length 1 and went before p's 1; in the render
    // order q's 1 follows p's 0. The controller's own render is not part of its Render.
    EXPECT_EQ(kLog, (CameraLog{"Race activate", "q activate", "p activate", "Race update", "q update", "p update",
                               "p render 0", "q render 0", "q deactivate", "p deactivate", "Race deactivate"}));
}

TEST(CameraControllerTest, TheFirstMovingPropertyOfATypeNameIsIndexedAndCanBeSwapped) {
    CameraLog kLog;
    CVeskRCPtr<CVeskCameraController> spController = new CVeskCameraController(VeskString("Finish"));
    spController->AddProperty(new LoggedStaticProperty("Viz", &kLog), 0, 2);
    // The third argument is the property's type name, which the moving-property index is keyed by.
    auto* pkChase = new LoggedProperty("Chase", &kLog, "Follow");
    spController->AddProperty(pkChase, 1, 0);
    // "follow" matches "Follow" when case is ignored, so Rail is the second moving property of
    // that type and is left out of the index.
    auto* pkRail = new LoggedProperty("Rail", &kLog, "follow");
    spController->AddProperty(pkRail, 4, 4);
    auto* pkEffect = new LoggedProperty("Fx", &kLog, "EffectProp");
    spController->AddProperty(pkEffect, 5, 5);
    spController->Initialize();
    EXPECT_TRUE(spController->IsInitialized());

    // The lookup ignores case as well.
    EXPECT_EQ(spController->FindDynamicProperty("FOLLOW"), pkChase);
    EXPECT_EQ(spController->FindDynamicProperty("EffectProp"), pkEffect);
    EXPECT_EQ(spController->FindDynamicProperty("static"), nullptr);
    // The second moving property of a type name is reached by its name only.
    EXPECT_EQ(spController->FindProperty("rail"), pkRail);
    EXPECT_EQ(spController->FindProperty("none"), nullptr);

    // Encodes each matching entry as position times 100 plus key, so the swap check compares both
    // the slot and the key.
    const auto Keys = [&](const CVeskCameraController::OrderList& kList, CVeskCameraProperty* pkProperty) {
        std::vector<int> kKeys;
        for (int i = 0; i < kList.GetCount(); ++i)
            if (kList[i].m_pkProperty == pkProperty) kKeys.push_back(i * 100 + kList[i].m_iKey);
        return kKeys;
    };
    const std::vector<int> kUpdateBefore = Keys(spController->GetUpdateOrder(), pkChase);
    const std::vector<int> kRenderBefore = Keys(spController->GetRenderOrder(), pkChase);
    kLog.clear();
    auto* pkReplay = new LoggedProperty("Replay", &kLog, "Follow");
    // The old property is destroyed and the newcomer reset; it takes the old one's slot and keys
    // in both orders, so the count stays 4.
    EXPECT_TRUE(spController->ReplaceDynamicProperty(pkReplay));
    EXPECT_EQ(kLog, (CameraLog{"Chase destroyed", "Replay reset"}));
    EXPECT_EQ(Keys(spController->GetUpdateOrder(), pkReplay), kUpdateBefore);
    EXPECT_EQ(Keys(spController->GetRenderOrder(), pkReplay), kRenderBefore);
    EXPECT_EQ(spController->FindDynamicProperty("Follow"), pkReplay);
    EXPECT_EQ(spController->FindProperty("Chase"), nullptr);
    EXPECT_EQ(spController->GetPropertyCount(), 4);

    // A type name the controller has no moving property of changes nothing.
    kLog.clear();
    // Held by a reference-counted pointer because a refused property is not taken by the
    // controller and has to be released here.
    CVeskRCPtr<CVeskCameraProperty> spCone = new LoggedProperty("Cone", &kLog, "Cone");
    EXPECT_FALSE(spController->ReplaceDynamicProperty(spCone.Get()));
    EXPECT_EQ(kLog, CameraLog{});
    EXPECT_EQ(spController->FindProperty("Cone"), nullptr);
}

TEST_F(DirectorTest, TheListenerFollowsTheCameraInMetresAndWaitsForElapsedTime) {
    RecordingSndEngine kSound;
    CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(new SgCamera, false);
    SgCamera* pkCamera = spCamera->GetCamera();
    // Looking along +x with z up: the engine camera's columns are direction, up, right.
    SgMatrix3 kRotate;
    kRotate.SetCols(SgPoint3(1, 0, 0), SgPoint3(0, 0, 1), SgPoint3(0, -1, 0));
    pkCamera->SetRotate(kRotate);
    pkCamera->SetTranslate(SgPoint3(100, 200, 30));
    pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    Director()->SetCamera(spCamera.Get());
    // A new director places listener 0 by default.
    EXPECT_EQ(Director()->GetListener().GetIndex(), 0);

    // No elapsed time: no placement, and no division by it.
    Frame(0.0f);
    EXPECT_TRUE(kSound.m_kLog.empty());
    Frame(0.5f);
    pkCamera->SetTranslate(SgPoint3(110, 200, 30));
    pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    // With no level the position here comes out as game units divided by 10: (100, 200, 30)
    // becomes (10, 20, 3). The first velocity is (10, 20, 3) / 0.5 = (20, 40, 6), measured from
    // the origin, since the zero step placed nothing; the second is the 1 m move in x over 0.5 s,
    // giving (2, 0, 0).
    Frame(0.5f);
    // Columns right, direction, up, written by rows.
    EXPECT_EQ(kSound.m_kLog, (std::vector<std::string>{
                                 "SetListener 0 rotation 0 1 0 -1 0 0 0 0 1 position 10 20 3 velocity 20 40 6",
                                 "SetListener 0 rotation 0 1 0 -1 0 0 0 0 1 position 11 20 3 velocity 2 0 0"}));
    // A director without a listener places none.
    Director()->SetListener(CSndListenerId(-1));
    // Listener -1 is skipped, so the sound log stays at the two earlier placements.
    Frame(0.5f);
    EXPECT_EQ(kSound.m_kLog.size(), 2u);
}

TEST(DirectorListenerTest, MetresComeFromTheLevelScenesUnitScale) {
    RecordingSndEngine kSound;
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    SetSceneRoot(*spLevel, MakeNode("Root"));
    spLevel->GetScene()->SetUnitScale(20.0f);
    auto* pkDirector = new CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr);
    spLevel->AddObject(pkDirector);
    CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(new SgCamera, false);
    spCamera->GetCamera()->SetTranslate(SgPoint3(100, 200, 30));
    spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    pkDirector->SetCamera(spCamera.Get());
    CVeskGameFrameInfo kInfo;
    // With the level set, its scene's unit scale of 20 is used: (100, 200, 30) / 20 = (5, 10,
    // 1.5), and over a 1 s step from the origin the velocity has the same values.
    kInfo.m_pkLevel = spLevel.Get();
    kInfo.m_fFrameStep = 1.0f;
    pkDirector->UpdateListener(kInfo);
    ASSERT_EQ(kSound.m_kLog.size(), 1u);
    EXPECT_NE(kSound.m_kLog[0].find("position 5 10 1.5 velocity 5 10 1.5"), std::string::npos) << kSound.m_kLog[0];
    // Releases the level, and the director it owns, before spCamera, which would otherwise be
    // destroyed first because it was declared later.
    spLevel = nullptr;
}
