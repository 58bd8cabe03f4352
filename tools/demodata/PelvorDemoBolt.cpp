/*
 * Builds the bolt group: two poles, a node on each pole's top, a planetoid and its trail, all as
 * children of one group node. The near top's INI text makes it an EffectBolt aimed at
 * "..\BoltFarTop". The planetoid names the same top, and the trail names the planetoid. All these
 * targets are names relative to the nodes, so the group must keep them as siblings under the names
 * given here. The planetoid's start is taken from the view point, so where it swings depends on
 * all three points the caller passes.
 */
#include "tools/demodata/PelvorDemoBolt.h"

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoScenery.h"

namespace PelvorDemoData {

namespace {

const SgColorA kPoleTop(0.55f, 0.55f, 0.6f, 1.0f);
const SgColorA kPoleSide(0.35f, 0.35f, 0.4f, 1.0f);

// A grey pole standing on the point.
SgPointer<SgNode> Pole(const char* pcName, const SgPoint3& kAt) {
    SgPointer<SgNode> spPole = DemoNode(pcName);
    // The box rises kBoltPoleHeight from the pole's foot at its translate, which is why PoleTop
    // lifts its node by that same height.
    spPole->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.3f, kBoltPoleHeight, kPoleTop, kPoleSide, false));
    spPole->SetTranslate(kAt);
    return spPole;
}

// A node on a pole's top with a small knob: something to draw, so that culling reaches it.
SgPointer<SgNode> PoleTop(const char* pcName, const char* pcText, const SgPoint3& kPole) {
    SgPointer<SgNode> spTop = DemoNode(pcName, pcText);
    // The knob is centred 0.3 below the top node, so it stands on the pole's tip rather than
    // floating above it.
    spTop->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, -0.3f), 0.5f, 0.6f, kPoleTop, kPoleSide, false));
    spTop->SetTranslate(kPole + SgPoint3(0.0f, 0.0f, kBoltPoleHeight));
    return spTop;
}

}  // namespace

SgPointer<SgNode> DemoBoltPoles(const SgPoint3& kNearPole, const SgPoint3& kFarPole, const SgPoint3& kViewFrom) {
    SgPointer<SgNode> spGroup = DemoNode(kBoltPolesName);
    spGroup->AttachChild(Pole("BoltPoleNear", kNearPole));
    spGroup->AttachChild(Pole("BoltPoleFar", kFarPole));
    // The bolt starts at its own node on the near pole's top and ends on the far one's.
    spGroup->AttachChild(PoleTop("BoltNearTop",
                                 "[General]\r\nType=EffectBolt\r\n[Effect]\r\nInitiallyEnabled=1\r\n"
                                 "TargetName=..\\BoltFarTop\r\nSourceName=\r\n[BOLT]\r\nWidth=1.5\r\nNrPoints=10\r\n"
                                 "NrSkins=3\r\n",
                                 kNearPole));
    spGroup->AttachChild(PoleTop("BoltFarTop", "[Effect]\r\nEffectName=BoltFarTop\r\n", kFarPole));

    // This is the horizontal direction from the viewer to the far pole, with z dropped so that the
    // start is level with the top. kViewFrom must differ from the far pole in x or y, because the
    // direction is unitized.
    SgPoint3 kAway(kFarPole.x - kViewFrom.x, kFarPole.y - kViewFrom.y, 0.0f);
    kAway.Unitize();
    // For example, with the far pole at (0, 0, 0) and the viewer at (0, -10, 5), kAway is (0, 1,
    // 0) and the planetoid starts at (0, 20, 10), 20 beyond the top along the line of sight.
    const SgPoint3 kStart = kFarPole + kAway * kPlanetoidStartDistance + SgPoint3(0.0f, 0.0f, kBoltPoleHeight);
    SgPointer<SgNode> spPlanetoid = DemoNode(
        kPlanetoidName, VeskString::Format("[General]\r\nType=EffectPlanetoid\r\n[Effect]\r\nVizType=Dynamic\r\n"
                                           "EffectName=%s\r\nTargetName=..\\BoltFarTop\r\n",
                                           kPlanetoidName)
                            .GetText());
    spPlanetoid->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, -1.0f), 1.0f, 2.0f, SgColorA(0.95f, 0.75f, 0.2f, 1.0f),
                                       SgColorA(0.8f, 0.55f, 0.1f, 1.0f), false));
    spPlanetoid->SetTranslate(kStart);
    spGroup->AttachChild(spPlanetoid);
    // The trail names the planetoid through kPlanetoidName, so renaming the planetoid node without
    // that constant would leave the trail with no target.
    spGroup->AttachChild(DemoNode(kPlanetoidTrailName,
                                  VeskString::Format("[General]\r\nType=EffectTrail\r\n[Effect]\r\nVizType=Dynamic\r\n"
                                                     "TargetName=..\\%s\r\n[TRAIL]\r\nRadius=1\r\nNrRings=32\r\nNrSides=6\r\n",
                                                     kPlanetoidName)
                                      .GetText()));
    return spGroup;
}

}  // namespace PelvorDemoData
