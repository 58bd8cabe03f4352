#include "tools/demodata/PelvorDemoTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/track/CChunkColorList.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "tools/demodata/PelvorDemoAnimatedProps.h"
#include "tools/demodata/PelvorDemoBolt.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDebris.h"
#include "tools/demodata/PelvorDemoFountain.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/PelvorDemoSignAndBarrier.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

constexpr float kTwoPi = 6.28318531f;

SgPoint3 RingPoint(float fChunk, float fRadius, float fZ) {
    const float fAngle = kTwoPi * fChunk / static_cast<float>(kTrackChunks);
    return SgPoint3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ);
}

// One quad of prelit ground: its corners counter-clockwise seen from above, their texture
// coordinates and the brightness of its vertex colours.
struct GroundQuad {
    SgPoint3 m_akCorner[4];
    SgPoint2 m_akUV[4];
    float m_fShade;
};

// A gentle change of brightness round the ring keeps every vertex above the specular's minimum.
float RingShade(float fAngle) { return 0.85f + 0.15f * std::cos(fAngle); }

// Flat quads facing up, textured and prelit by their vertex colours.
SgPointer<SgTriShape> PrelitQuads(const std::vector<GroundQuad>& kQuads, const char* pcTexture) {
    const size_t uiQuads = kQuads.size();
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(uiQuads * 4);
    SgPoint3* pkNormal = DemoAlloc<SgPoint3>(uiQuads * 4);
    SgColorA* pkColor = DemoAlloc<SgColorA>(uiQuads * 4);
    SgPoint2* pkTexture = DemoAlloc<SgPoint2>(uiQuads * 4);
    unsigned short* pusList = DemoAlloc<unsigned short>(uiQuads * 6);
    for (size_t q = 0; q < uiQuads; ++q) {
        for (int c = 0; c < 4; ++c) {
            const size_t i = q * 4 + static_cast<size_t>(c);
            pkVertex[i] = kQuads[q].m_akCorner[c];
            pkNormal[i] = SgPoint3(0.0f, 0.0f, 1.0f);
            pkColor[i] = SgColorA(kQuads[q].m_fShade, kQuads[q].m_fShade, kQuads[q].m_fShade, 1.0f);
            pkTexture[i] = kQuads[q].m_akUV[c];
        }
        const unsigned short ausTriangles[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) pusList[q * 6 + static_cast<size_t>(k)] = static_cast<unsigned short>(q * 4 + ausTriangles[k]);
    }
    SgPointer<SgTriShape> spShape = new SgTriShape(static_cast<unsigned short>(uiQuads * 4), pkVertex, pkNormal, pkColor,
                                                   pkTexture, static_cast<unsigned short>(uiQuads * 2), pusList);
    MakePrelit(spShape, pcTexture);
    return spShape;
}

// A band of the ring between two radii over the chunks [first, last], kPiecesPerChunk quads per
// chunk. Texture coordinates run across the band (u) and along it (v, one texture per quad).
SgPointer<SgTriShape> RingBand(int iFirst, int iLast, float fInner, float fOuter, float fZ, const char* pcTexture) {
    std::vector<GroundQuad> kQuads(static_cast<size_t>((iLast - iFirst + 1) * kPiecesPerChunk));
    for (size_t q = 0; q < kQuads.size(); ++q) {
        const float f0 = static_cast<float>(iFirst) + static_cast<float>(q) / kPiecesPerChunk;
        const float f1 = f0 + 1.0f / kPiecesPerChunk;
        kQuads[q] = {{RingPoint(f0, fInner, fZ), RingPoint(f0, fOuter, fZ), RingPoint(f1, fOuter, fZ), RingPoint(f1, fInner, fZ)},
                     {SgPoint2(0, 0), SgPoint2(1, 0), SgPoint2(1, 1), SgPoint2(0, 1)},
                     RingShade(kTwoPi * f0 / static_cast<float>(kTrackChunks))};
    }
    return PrelitQuads(kQuads, pcTexture);
}

// A flat ground of the half size at the height but for the ring between the two hole radii: the
// quads of the disc inside the ring and of the square around it, each a slice round the centre.
std::array<std::vector<GroundQuad>, 2> GroundQuads(float fHoleInner, float fHoleOuter, float fHalfSize, int iSlices,
                                                   float fZ) {
    // The grass texture repeats every ten metres.
    const auto kUV = [](const SgPoint3& kAt) { return SgPoint2(kAt.x / 100.0f, kAt.y / 100.0f); };
    // Where the ray from the centre at the angle leaves the square.
    const auto kSquareEdge = [fHalfSize, fZ](float fAngle) {
        const float fCos = std::cos(fAngle);
        const float fSin = std::sin(fAngle);
        const float fReach = fHalfSize / std::max(std::fabs(fCos), std::fabs(fSin));
        return SgPoint3(fReach * fCos, fReach * fSin, fZ);
    };
    const auto kCircle = [fZ](float fAngle, float fRadius) {
        return SgPoint3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ);
    };
    std::array<std::vector<GroundQuad>, 2> kQuads;
    for (int s = 0; s < iSlices; ++s) {
        const float fA0 = kTwoPi * static_cast<float>(s) / static_cast<float>(iSlices);
        const float fA1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(iSlices);
        const float fShade = RingShade(fA0);
        const SgPoint3 akIn[4] = {kCircle(fA0, 0.0f), kCircle(fA0, fHoleInner), kCircle(fA1, fHoleInner), kCircle(fA1, 0.0f)};
        const SgPoint3 akOut[4] = {kCircle(fA0, fHoleOuter), kSquareEdge(fA0), kSquareEdge(fA1), kCircle(fA1, fHoleOuter)};
        kQuads[0].push_back({{akIn[0], akIn[1], akIn[2], akIn[3]}, {kUV(akIn[0]), kUV(akIn[1]), kUV(akIn[2]), kUV(akIn[3])}, fShade});
        kQuads[1].push_back(
            {{akOut[0], akOut[1], akOut[2], akOut[3]}, {kUV(akOut[0]), kUV(akOut[1]), kUV(akOut[2]), kUV(akOut[3])}, fShade});
    }
    return kQuads;
}

// The grass as the physics has it: everything but the road's ring, of the material "Grass", a
// little above the floor under the whole track, so that a wheel or a ray meets the grass first.
// As many slices as the road has pieces, so that its edges follow the road's.
SgPointer<SgNode> GrassFloor() {
    SgPointer<SgNode> spGrass = DemoNode(kGrassFloorName, "[General]\r\nType=Physics\r\n[Physics]\r\nfeed=triangles\r\n"
                                                          "type=floor\r\nmaterial=Grass\r\nRemoveGraphics=1\r\n");
    for (const std::vector<GroundQuad>& kQuads : GroundQuads(kTrackRadius - kRoadHalfWidth, kTrackRadius + kRoadHalfWidth,
                                                             kFloorHalfSize, kTrackChunks * kPiecesPerChunk, kGrassFloorHeight)) {
        spGrass->AttachChild(PrelitQuads(kQuads, nullptr));
    }
    return spGrass;
}

// An invisible box between two corners, for the physics to make a phantom of.
SgPointer<SgTriShape> PhantomBox(const char* pcName, const SgPoint3& kLow, const SgPoint3& kHigh) {
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(8);
    for (int i = 0; i < 8; ++i) {
        pkVertex[i] = SgPoint3((i & 1) ? kHigh.x : kLow.x, (i & 2) ? kHigh.y : kLow.y, (i & 4) ? kHigh.z : kLow.z);
    }
    constexpr unsigned short kBoxTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* pusList = DemoAlloc<unsigned short>(36);
    for (int i = 0; i < 36; ++i) pusList[i] = kBoxTriangles[i];
    SgPointer<SgTriShape> spBox = new SgTriShape(8, pkVertex, nullptr, nullptr, nullptr, 12, pusList);
    spBox->SetName(pcName);
    return spBox;
}

SgPointer<SgTriShape> Road(int iFirst, int iLast) {
    return RingBand(iFirst, iLast, kTrackRadius - kRoadHalfWidth, kTrackRadius + kRoadHalfWidth, 0.0f, kRoadTexturePath);
}

// Grass lies a hair below the road, as the ground does, so that their shared edges never fight.
void AddGrass(SgNode* pkParent, int iFirst, int iLast, const char* pcName) {
    const float fInnerEdge = kTrackRadius - kRoadHalfWidth;
    const float fOuterEdge = kTrackRadius + kRoadHalfWidth;
    for (const SgPointer<SgTriShape>& spBand :
         {RingBand(iFirst, iLast, fInnerEdge - kGrassWidth, fInnerEdge, kGroundHeight, kGrassTexturePath),
          RingBand(iFirst, iLast, fOuterEdge, fOuterEdge + kGrassWidth, kGroundHeight, kGrassTexturePath)}) {
        spBand->SetName(pcName);
        pkParent->AttachChild(spBand);
    }
}

SgPointer<SgVeskChunkListStreamable> ChunkList() {
    SgPointer<SgVeskChunkListStreamable> spList = new SgVeskChunkListStreamable;
    spList->SetName("ChunkDefList");
    spList->SetVersion(SgVeskChunkListStreamable::SAVE_VERSION);
    for (int i = 0; i < kTrackChunks; ++i) {
        CVeskChunkDef kDef;
        kDef.m_iIndex = i;
        kDef.m_kStart = TrackPoint(static_cast<float>(i));
        kDef.m_spColors = new CChunkColorList;
        // Samples relative to the start: the road's grey on the centre line, the grass beside.
        const SgPoint3 kAcross = TrackPoint(static_cast<float>(i)) * (1.0f / kTrackRadius);
        for (const float fOffset : {0.0f, kRoadHalfWidth + 10.0f, -(kRoadHalfWidth + 10.0f)}) {
            CChunkColorSample kSample;
            kSample.x = static_cast<int16_t>(kAcross.x * fOffset);
            kSample.y = static_cast<int16_t>(kAcross.y * fOffset);
            const uint32_t uiColor = fOffset == 0.0f ? kRoadColor : kGrassColor;
            kSample.r = static_cast<uint8_t>(uiColor >> 24);
            kSample.g = static_cast<uint8_t>(uiColor >> 16);
            kSample.b = static_cast<uint8_t>(uiColor >> 8);
            kDef.m_spColors->m_kSamples.Add(kSample);
        }
        spList->GetDefinitions().Add(kDef);
    }
    return spList;
}

SgPointer<SgVeskWaypointsStreamable> Waypoints() {
    SgPointer<SgVeskWaypointsStreamable> spWaypoints = new SgVeskWaypointsStreamable;
    spWaypoints->SetName("WaypointCollection");
    const int iCount = kTrackChunks * kWaypointsPerChunk;
    for (int i = 0; i < iCount; ++i) {
        CVeskGameObjectWaypoint* pkWaypoint = spWaypoints->WaypointAt(i);
        pkWaypoint->m_iIndex = i;
        // Route 0, and both respawn flags: a car may be put back at any waypoint.
        pkWaypoint->m_iRouteMask = 1 | kWaypointRespawnFlags;
        // The side the respawn looks for while the track runs forwards.
        pkWaypoint->m_iRoadSide = 1;
        // Half a piece into the chunk, well clear of its start plane.
        const float fChunk = (static_cast<float>(i) + 0.5f) / kWaypointsPerChunk;
        pkWaypoint->m_iChunk = static_cast<int>(fChunk);
        pkWaypoint->m_kPosition = TrackPoint(fChunk);
        pkWaypoint->m_pkNext = spWaypoints->WaypointAt((i + 1) % iCount);
        pkWaypoint->m_pkPrevious = spWaypoints->WaypointAt((i + iCount - 1) % iCount);
    }
    return spWaypoints;
}

// A low stand beside the road on the outside of chunk 3: a box of vertex-coloured faces that
// stays below the camera's eye line.
SgPointer<SgNode> Landmark() {
    SgPointer<SgNode> spLandmark = DemoNode(kLandmarkName, "[General]\r\nIsLandmark=1\r\n[LandmarkRange0]\r\nFromChunk=0\r\nToChunk=11\r\n");
    const SgPoint3 kCentre = RingPoint(3.5f, kTrackRadius + kRoadHalfWidth + 25.0f, 0.0f);
    spLandmark->AttachChild(PrelitBox(kCentre, 6.0f, 2.0f, SgColorA(0.9f, 0.2f, 0.15f, 1.0f),
                                      SgColorA(0.6f, 0.1f, 0.1f, 1.0f), false));
    return spLandmark;
}

// The track's sun: a light the sun type registers with the level's shadow renderer.
SgPointer<SgNode> Sun() {
    SgPointer<SgNode> spSun =
        DemoNode("Sun", "[General]\r\nType=Sun\r\n[LIGHTING]\r\nDynamic=1\r\nCastRuntimeSgLightingOnDynamic=1\r\n");
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    spLight->SetName("SunLight");
    spLight->SetDiffuseColor(SgColor(1.0f, 0.95f, 0.85f));
    spSun->AttachChild(spLight);
    return spSun;
}

// A lamp over the start line whose glow is switched on at night only.
SgPointer<SgNode> StartLamp() {
    SgPointer<SgNode> spLamp = DemoNode(kStartLampName,
                                        "[General]\r\nType=Corona\r\n[CORONA]\r\nTexture=corona.tga\r\n"
                                        "Enable=<<NightTime>>\r\nVisibilityTest=ZBuffer\r\n");
    spLamp->SetTranslate(RingPoint(0.0f, kTrackRadius + kRoadHalfWidth + 2.0f, 8.0f));
    SgPointer<SgPointLight> spLight = new SgPointLight;
    spLight->SetName("StartLampLight");
    spLight->SetDiffuseColor(SgColor(1.0f, 0.9f, 0.6f));
    spLamp->AttachChild(spLight);
    return spLamp;
}

// Smoke rising beside the inner edge just past the start line, in the countdown camera's view: a
// cyan found nowhere else in the scene, from a prop's particle system.
SgPointer<SgNode> StartSmoke() {
    SgPointer<SgNode> spSmoke = DemoNode(kStartSmokeName,
                                         "[General]\r\nType=DedicatedObject\r\nParticles=1\r\n[ParticleSystem]\r\n"
                                         "MaximumNumber=30\r\n[Particle]\r\nStartColorRGBA=0,1,1,1\r\nEndColorRGBA=0,1,1,1\r\n");
    spSmoke->SetTranslate(RingPoint(0.4f, kTrackRadius - kRoadHalfWidth - 5.0f, 0.0f));
    return spSmoke;
}

// A cone from the props file in place of a marker beside the road of chunk 1.
SgPointer<SgNode> ConePlaceholder() {
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=Replace\r\n[Replace]\r\nFileName=%s\r\nObjectName=%s\r\n", kPropsSceneName, kConeName);
    SgPointer<SgNode> spHolder = DemoNode("ConePlaceholder", kText.GetText());
    spHolder->SetTranslate(RingPoint(1.5f, kTrackRadius - kRoadHalfWidth - 4.0f, 0.0f));
    return spHolder;
}

// Three barrels beside the inner edge of chunk 5's road: props resting frozen until a car hits
// them, then knocked over and faded out.
SgPointer<SgNode> Barrels() {
    SgPointer<SgNode> spBarrels = DemoNode("Barrels");
    for (int i = 0; i < kBarrelCount; ++i) {
        SgPointer<SgNode> spBarrel =
            DemoNode(VeskString::Format("%s%d", kBarrelName, i).GetText(),
                     "[General]\r\nType=DedicatedObject\r\nPhysics=1\r\n[Physics]\r\nfeed=box\r\ntype=frozen\r\nmass=20\r\n");
        spBarrel->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.7f, 1.6f, SgColorA(0.15f, 0.3f, 0.8f, 1.0f),
                                        SgColorA(0.1f, 0.2f, 0.6f, 1.0f), false));
        spBarrel->SetTranslate(RingPoint(5.2f + 0.08f * static_cast<float>(i), kTrackRadius - kRoadHalfWidth - 2.0f, 0.0f));
        spBarrels->AttachChild(spBarrel);
    }
    return spBarrels;
}

// A lamp post beside the outer edge of chunk 4 and, within its bounds, a corona-only prop whose
// glow the post's lantern takes as its lamp; a car hitting the post puts the lamp out.
void AddLampPost(SgNode* pkRoot) {
    const SgPoint3 kAt = RingPoint(4.0f, kTrackRadius + kRoadHalfWidth + 3.0f, 0.0f);
    SgPointer<SgNode> spPost = DemoNode(
        kLampPostName, "[General]\r\nType=DedicatedObject\r\nPhysics=1\r\nLantern=1\r\n[Physics]\r\nfeed=box\r\ntype=floor\r\n"
                       "[lantern]\r\nhasCoronas=1\r\ncoronacount=1\r\nviewingdistance=300\r\ntranslate_0=0,0,7.5\r\n");
    spPost->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.25f, 8.0f, SgColorA(0.3f, 0.3f, 0.3f, 1.0f),
                                  SgColorA(0.25f, 0.25f, 0.28f, 1.0f), false));
    spPost->SetTranslate(kAt);
    pkRoot->AttachChild(spPost);
    SgPointer<SgNode> spGlow =
        DemoNode(kLampGlowName, "[General]\r\nType=DedicatedObject\r\nCoronas=1\r\n[CORONA]\r\nTexture=corona.tga\r\n"
                                "Enable=<<NightTime>>\r\nVisibilityTest=ZBuffer\r\n");
    spGlow->SetTranslate(kAt + SgPoint3(0.0f, 0.0f, 6.0f));
    pkRoot->AttachChild(spGlow);
}

// The gate's relay: an effect node past the gate, outside the ring far from the grid, whose
// corona child (dark at first) its events reach as its listener.
SgPointer<SgNode> GateRelay() {
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=EffectRealTimeEnvMap\r\nProcessChildren=1\r\n[Effect]\r\nEffectName=%s\r\n"
        "[EffectEvents]\r\nopen=toggle\r\n",
        kGateRelayName);
    SgPointer<SgNode> spRelay = DemoNode(kGateRelayName, kText.GetText());
    spRelay->SetTranslate(RingPoint(8.3f, kTrackRadius + kRoadHalfWidth + 6.0f, 0.0f));
    SgPointer<SgNode> spCorona = DemoNode(kGateRelayCoronaName, "[General]\r\nType=Corona\r\n[CORONA]\r\nTexture=corona.tga\r\n"
                                                                "Enable=0\r\nVisibilityTest=ZBuffer\r\n");
    spCorona->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
    spRelay->AttachChild(spCorona);
    return spRelay;
}

// A gate beside the outer edge of chunk 8 that turns a quarter round when a player's car drives
// through the trigger across the road just before it, and turns back 5 seconds later. The trigger's
// box gives its volume only: its graphics go once its physics is made.
void AddGate(SgNode* pkRoot) {
    SgPointer<SgNode> spGate =
        DemoNode(kGateName, "[General]\r\nType=SPOStartEnd\r\n[Physics]\r\nfeed=box\r\nmass=50\r\n"
                            "[SPOStartEnd]\r\ntype=rotate\r\nzval=90\r\nresettime=5\r\n");
    spGate->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.5f, 2.5f, SgColorA(0.9f, 0.9f, 0.9f, 1.0f),
                                  SgColorA(0.85f, 0.1f, 0.1f, 1.0f), false));
    spGate->SetTranslate(RingPoint(8.0f, kTrackRadius + kRoadHalfWidth + 3.0f, 0.0f));
    pkRoot->AttachChild(spGate);
    const VeskString kTrigger = VeskString::Format(
        "[General]\r\nType=DedicatedObject\r\nTrigger=1\r\n[Physics]\r\nfeed=box\r\nRemoveGraphics=1\r\n"
        "[Trigger]\r\nCustomValue=open\r\n"
        "[TriggerTargets]\r\ngate=%s\r\nrelay=%s\r\n",
        kGateName, kGateRelayName);
    SgPointer<SgNode> spTrigger = DemoNode(kGateTriggerName, kTrigger.GetText());
    spTrigger->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), kRoadHalfWidth, 4.0f, SgColorA(1.0f, 1.0f, 1.0f, 1.0f),
                                     SgColorA(1.0f, 1.0f, 1.0f, 1.0f), false));
    spTrigger->SetTranslate(TrackPoint(7.7f));
    pkRoot->AttachChild(spTrigger);
    pkRoot->AttachChild(GateRelay());
}

// A pond on the grass outside chunk 10: a grid of water-blue squares, rippled by the water type.
// The grid holds its place in its vertices, so the water node stays at the origin.
SgPointer<SgNode> Pond() {
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=Water\r\n[Water]\r\nwaveamp=%.2f\r\nwavetime=4\r\nwaveperiodX=12\r\nwaveperiodY=12\r\n",
        static_cast<double>(kPondWaveAmplitude));
    SgPointer<SgNode> spPond = DemoNode(kPondName, kText.GetText());
    constexpr int iCells = kPondCells;
    constexpr int iSide = iCells + 1;
    constexpr float fCell = 4.0f;
    const SgPoint3 kCorner =
        RingPoint(10.5f, kTrackRadius + kRoadHalfWidth + 40.0f, kPondHeight) - SgPoint3(0.5f * fCell * iCells, 0.5f * fCell * iCells, 0.0f);
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(iSide * iSide);
    SgColorA* pkColor = DemoAlloc<SgColorA>(iSide * iSide);
    unsigned short* pusList = DemoAlloc<unsigned short>(iCells * iCells * 6);
    for (int y = 0; y < iSide; ++y) {
        for (int x = 0; x < iSide; ++x) {
            pkVertex[y * iSide + x] = kCorner + SgPoint3(fCell * static_cast<float>(x), fCell * static_cast<float>(y), 0.0f);
            pkColor[y * iSide + x] = (x + y) % 2 ? SgColorA(0.1f, 0.35f, 0.6f, 1.0f) : SgColorA(0.15f, 0.45f, 0.7f, 1.0f);
        }
    }
    for (int y = 0; y < iCells; ++y) {
        for (int x = 0; x < iCells; ++x) {
            const int iBase = y * iSide + x;
            const int aiCorner[6] = {iBase, iBase + 1, iBase + iSide + 1, iBase, iBase + iSide + 1, iBase + iSide};
            for (int k = 0; k < 6; ++k) pusList[(y * iCells + x) * 6 + k] = static_cast<unsigned short>(aiCorner[k]);
        }
    }
    SgPointer<SgTriShape> spSurface = new SgTriShape(static_cast<unsigned short>(iSide * iSide), pkVertex, nullptr, pkColor,
                                                     nullptr, static_cast<unsigned short>(iCells * iCells * 2), pusList);
    spSurface->SetName("PondSurface");
    MakePrelit(spSurface);
    spPond->AttachChild(spSurface);
    return spPond;
}

// A direction arrow beside the inner edge of chunk 2, replaced by the props file's arrow of the
// track's road side.
SgPointer<SgNode> Arrow() {
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=Arrow\r\n[ReplaceNormal]\r\nFileName=%s\r\nObjectName=%s\r\n"
        "[ReplaceReversed]\r\nFileName=%s\r\nObjectName=%s\r\n",
        kPropsSceneName, kArrowAheadName, kPropsSceneName, kArrowBackName);
    SgPointer<SgNode> spArrow = DemoNode("ArrowPlaceholder", kText.GetText());
    spArrow->SetTranslate(RingPoint(2.5f, kTrackRadius - kRoadHalfWidth - 4.0f, 0.0f));
    return spArrow;
}

// An invisible box across the road at chunk position f that tells the race when a car passes;
// wide as the road and grass.
SgPointer<SgNode> DetectionPhantom(const char* pcName, float fChunk, int iId, const char* pcFunction) {
    return DemoDetectionPhantom(pcName, TrackPoint(fChunk), kTwoPi * fChunk / static_cast<float>(kTrackChunks),
                                kRoadHalfWidth + kGrassWidth, iId, pcFunction);
}

// The line-up camera's path: keys of the camera's place relative to the player's car, swinging
// from ahead of it round its outer side to behind it, where the countdown's camera takes over.
SgPointer<SgNode> LineUpPath() {
    SgPointer<SgNode> spPath = DemoNode(kLineUpPathName, "[General]\r\nType=IntroCameraAnimation\r\n");
    constexpr unsigned int kKeys = 5;
    constexpr float kFirstAngle = 0.35f;
    constexpr float kLastAngle = 3.14159265f;
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(kKeys);
    for (unsigned int i = 0; pkKeys && i < kKeys; ++i) {
        const float fPart = static_cast<float>(i) / static_cast<float>(kKeys - 1);
        const float fAngle = kFirstAngle + (kLastAngle - kFirstAngle) * fPart;
        pkKeys[i].m_fTime = kLineUpSeconds * fPart;
        // The cars face +y on the grid, the ring's outside is +x.
        pkKeys[i].m_kPoint =
            SgPoint3(kLineUpRadius * std::sin(fAngle), kLineUpRadius * std::cos(fAngle), kLineUpHeight);
    }
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    spData->ReplacePosKeys(pkKeys, pkKeys ? kKeys : 0, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> spKeys = new SgKeyframeController;
    spKeys->SetKeyframeData(spData);
    spKeys->ComputeKeyRange();
    spKeys->SetTarget(spPath);
    return spPath;
}

// The grid, the start and finish line, the checkpoint and the police post.
void AddRaceMarkers(SgNode* pkRoot) {
    for (int i = 0; i < kStartCount; ++i) {
        const VeskString kText = VeskString::Format(
            "[General]\r\nType=PlayerStart\r\n[playerstart]\r\nstartorder=%d\r\ncarname=%s\r\n", i + 1,
            kDemoCars[i % kDemoCarCount].m_pcName);
        SgPointer<SgNode> spStart = DemoNode(VeskString::Format("%s%d", kPlayerStartName, i + 1).GetText(), kText.GetText());
        spStart->SetRotate(StartRotation());
        spStart->SetTranslate(StartPosition(i));
        pkRoot->AttachChild(spStart);
    }
    pkRoot->AttachChild(DetectionPhantom(kStartFinishName, 0.0f, 0, "StartFinish"));
    pkRoot->AttachChild(DetectionPhantom(kCheckPointName, kCheckPointChunk, 1, "CheckPoint"));
    pkRoot->AttachChild(DetectionPhantom(kCheckPoint2Name, kCheckPoint2Chunk, 2, "CheckPoint"));
    SgPointer<SgNode> spCop = DemoNode(kCopPostName, "[General]\r\nType=Cop\r\n[Cop]\r\nType=State\r\n");
    spCop->SetRotate(StartRotation());
    spCop->SetTranslate(RingPoint(6.0f, kTrackRadius - kRoadHalfWidth - 20.0f, kStartHeight));
    pkRoot->AttachChild(spCop);
    pkRoot->AttachChild(LineUpPath());
}

}  // namespace

SgPoint3 TrackPoint(float fChunk) { return RingPoint(fChunk, kTrackRadius, 0.0f); }

SgPoint3 StartPosition(int i) {
    // On the ring's tangent at chunk 0's start plane (x = radius, running along +y), behind it.
    const float fAcross = i % 2 == 0 ? -kStartLaneOffset : kStartLaneOffset;
    const float fBehind = kStartBehind + static_cast<float>(i / 2) * kStartRowGap;
    return SgPoint3(kTrackRadius + fAcross, -fBehind, kStartHeight);
}

SgMatrix3 StartRotation() {
    // Both cars face along the ring at the start line (the ring's tangent there is +y), parallel.
    SgMatrix3 kRotation;
    kRotation.SetCols(SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));
    return kRotation;
}

SgPointer<SgNode> DemoPhysicsFloor(const char* pcName, const char* pcShapeName, float fHalfSize) {
    SgPointer<SgNode> spFloor =
        DemoNode(pcName, "[General]\r\nType=Physics\r\n[Physics]\r\nfeed=triangles\r\ntype=floor\r\nRemoveGraphics=1\r\n");
    const float h = fHalfSize;
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(4);
    SgPoint3* pkNormal = DemoAlloc<SgPoint3>(4);
    const SgPoint3 akCorner[4] = {SgPoint3(-h, -h, 0.0f), SgPoint3(h, -h, 0.0f), SgPoint3(h, h, 0.0f), SgPoint3(-h, h, 0.0f)};
    for (int c = 0; c < 4; ++c) {
        pkVertex[c] = akCorner[c];
        pkNormal[c] = SgPoint3(0.0f, 0.0f, 1.0f);
    }
    unsigned short* pusList = DemoAlloc<unsigned short>(6);
    const unsigned short ausTriangles[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) pusList[k] = ausTriangles[k];
    SgPointer<SgTriShape> spShape = new SgTriShape(4, pkVertex, pkNormal, nullptr, nullptr, 2, pusList);
    spShape->SetName(pcShapeName);
    spFloor->AttachChild(spShape);
    return spFloor;
}

SgPointer<SgNode> DemoDetectionPhantom(const char* pcName, const SgPoint3& kPosition, float fAngle, float fHalfAcross,
                                       int iId, const char* pcFunction) {
    // The hull of the box's corners: a "box" feed would make a cube round the bounding sphere,
    // as deep along the ring as the box is wide, and the grid behind the line would stand in it.
    std::string kText = "[General]\r\nType=VehicleDetectionPhantomObject\r\n[Physics]\r\nfeed=hull\r\nRemoveGraphics=1\r\n";
    for (const char* pcMode : kPhantomModeSections) {
        kText += std::string("[") + pcMode + "]\r\nid=" + std::to_string(iId) + "\r\nfunction=" + pcFunction + "\r\n";
    }
    SgPointer<SgNode> spPhantom = DemoNode(pcName, kText.c_str());
    // Thin along the ring, tall enough for a car in the air.
    spPhantom->AttachChild(PhantomBox(VeskString::Format("%sBox", pcName).GetText(), SgPoint3(-fHalfAcross, -2.0f, 0.0f),
                                      SgPoint3(fHalfAcross, 2.0f, 20.0f)));
    // The box's x runs across the ring.
    SgMatrix3 kRotation;
    kRotation.SetCols(SgPoint3(std::cos(fAngle), std::sin(fAngle), 0.0f), SgPoint3(-std::sin(fAngle), std::cos(fAngle), 0.0f),
                      SgPoint3(0.0f, 0.0f, 1.0f));
    spPhantom->SetRotate(kRotation);
    spPhantom->SetTranslate(kPosition);
    return spPhantom;
}

SgPointer<SgNode> DemoGround(const char* pcName, int iChunks, float fHoleInner, float fHoleOuter, float fHalfSize) {
    const VeskString kText = VeskString::Format(
        "[General]\r\nIsLandmark=1\r\n[LandmarkRange0]\r\nFromChunk=0\r\nToChunk=%d\r\n", iChunks - 1);
    SgPointer<SgNode> spGround = DemoNode(pcName, kText.GetText());
    // A slice count that is a multiple of 8 puts the square's corners on slice edges.
    constexpr int kSlices = 64;
    for (const std::vector<GroundQuad>& kQuads : GroundQuads(fHoleInner, fHoleOuter, fHalfSize, kSlices, kGroundHeight)) {
        SgPointer<SgTriShape> spShape = PrelitQuads(kQuads, kGrassTexturePath);
        spShape->SetName(pcName);
        spGround->AttachChild(spShape);
    }
    return spGround;
}

SgPointer<SgNode> DemoRespawnTrigger(const char* pcName, float fHalfSize) {
    SgPointer<SgNode> spTrigger =
        DemoNode(pcName, "[General]\r\nType=TriggerVehicleRespawn\r\n[Physics]\r\nfeed=hull\r\nRemoveGraphics=1\r\n");
    // The hull of the box's corners: a "box" feed would make a cube round the bounding sphere,
    // which here would reach far above the ground.
    const float fReach = fHalfSize + kRespawnCatchBeyond;
    const float fHalfHeight = 0.5f * (kRespawnCatchTop - kRespawnCatchBottom);
    spTrigger->AttachChild(PhantomBox(VeskString::Format("%sBox", pcName).GetText(), SgPoint3(-fReach, -fReach, -fHalfHeight),
                                      SgPoint3(fReach, fReach, fHalfHeight)));
    spTrigger->SetTranslate(SgPoint3(0.0f, 0.0f, kRespawnCatchBottom + fHalfHeight));
    return spTrigger;
}

SgPointer<SgNode> BuildDemoTrackScene() {
    SgPointer<SgNode> spRoot = DemoNode(kTrackRootName);

    SgPointer<SgNode> spChunks = DemoNode("Chunks");
    spChunks->AttachChild(ChunkList());
    for (int i = 0; i < kTrackChunks; ++i) {
        SgPointer<SgNode> spChunk = DemoNode(VeskString::Format("ChunkRoot[%d]", i).GetText());
        SgPointer<SgNode> spRoad = DemoNode("Road_Node");
        spRoad->AttachChild(Road(i, i));
        spChunk->AttachChild(spRoad);
        spChunks->AttachChild(spChunk);
    }
    spRoot->AttachChild(spChunks);
    spRoot->AttachChild(Waypoints());
    spRoot->AttachChild(DemoPhysicsFloor(kFloorName, "TrackFloorShape", kFloorHalfSize));
    spRoot->AttachChild(GrassFloor());

    SgPointer<SgNode> spDelimiter =
        DemoNode("StartDelimiter", "[General]\r\nType=VeskChunkDelimiter\r\n[ChunkDelimiter]\r\nCameraCeiling=40\r\n");
    spDelimiter->SetTranslate(TrackPoint(0.0f));
    spRoot->AttachChild(spDelimiter);
    spRoot->AttachChild(Landmark());
    const float fRoadInner = kTrackRadius - kRoadHalfWidth;
    const float fRoadOuter = kTrackRadius + kRoadHalfWidth;
    spRoot->AttachChild(DemoGround(kGroundName, kTrackChunks, fRoadInner - kGrassWidth, fRoadOuter + kGrassWidth, kFloorHalfSize));
    spRoot->AttachChild(DemoRespawnTrigger(kRespawnTriggerName, kFloorHalfSize));
    spRoot->AttachChild(Sun());
    spRoot->AttachChild(StartLamp());
    spRoot->AttachChild(StartSmoke());
    AddSignAndBarrier(spRoot);
    spRoot->AttachChild(EffectFountain(RingPoint(0.7f, 240.0f, 0.0f)));
    spRoot->AttachChild(ConePlaceholder());
    spRoot->AttachChild(Barrels());
    AddLampPost(spRoot);
    AddGate(spRoot);
    spRoot->AttachChild(DebrisCones(RingPoint));
    spRoot->AttachChild(Pond());
    spRoot->AttachChild(Arrow());
    spRoot->AttachChild(AnimatedProps());
    spRoot->AttachChild(DemoBoltPoles(RingPoint(0.95f, 255.0f, 0.0f), RingPoint(1.25f, 215.0f, 0.0f),
                                      SgPoint3(300.0f, -60.0f, 0.0f)));
    AddRaceMarkers(spRoot);

    SgPointer<SgNode> spBatchRoot =
        DemoNode("BatchRoot", VeskString::Format("[ChunkBatching]\r\nCombineChunks=%d\r\n", kCombineChunks).GetText());
    for (int m = 0; m * kCombineChunks < kTrackChunks; ++m) {
        const int iFirst = m * kCombineChunks;
        const int iLast = iFirst + kCombineChunks - 1 < kTrackChunks ? iFirst + kCombineChunks - 1 : kTrackChunks - 1;
        const VeskString kName = VeskString::Format("BatchMgr%d", m);
        SgPointer<SgTriShape> spRoad = Road(iFirst, iLast);
        spRoad->SetName(kName.GetText());
        spBatchRoot->AttachChild(spRoad);
        AddGrass(spBatchRoot, iFirst, iLast, kName.GetText());
    }
    spRoot->AttachChild(spBatchRoot);
    spRoot->Update(0.0f);
    return spRoot;
}

namespace {

// How each time of day looks: the plain sections are the morning, 2 noon, 3 evening, 4 night.
struct TimeOfDayLook {
    const char* m_pcSuffix;
    int m_iNight;
    const char* m_pcSky;
    const char* m_pcMorph;  // the scene's colours are multiplied towards this
    int m_iMorphUsed;
    int m_iFogEnabled;
    const char* m_pcFog;
    const char* m_pcSunDiffuse;
    const char* m_pcSunAmbient;
    const char* m_pcSunDirection;
    float m_fFarPlane;
};

constexpr TimeOfDayLook kLooks[4] = {
    {"", 0, kSkySceneName, "255, 255, 255", 0, 0, "200, 210, 230", "1,0.95,0.85", "0.25,0.25,0.25", "1,0.5,-0.7", 3000.0f},
    {"2", 0, kSkySceneName, "255, 250, 240", 1, 0, "210, 215, 230", "1,1,0.95", "0.3,0.3,0.3", "0.2,0.1,-1", 3000.0f},
    {"3", 0, kDuskSkySceneName, "255, 190, 150", 1, 1, "230, 170, 130", "1,0.7,0.5", "0.2,0.15,0.15", "-1,0.3,-0.3", 2500.0f},
    {"4", 1, kNightSkySceneName, "90, 100, 150", 1, 1, "20, 25, 45", "0.3,0.3,0.45", "0.1,0.1,0.15", "0.3,-0.5,-1", 2000.0f},
};

std::string TimeOfDaySections(const TimeOfDayLook& kLook) {
    const std::string kSuffix = kLook.m_pcSuffix;
    char acText[1536];
    std::snprintf(acText, sizeof acText,
                  "[TimeOfDaySettings%s]\r\nNightTime=%d\r\nNightTimeForVehicleLighting=%d\r\n\r\n"
                  "[SkyBox%s]\r\nSkyBoxFileName=%s\r\nSkyBoxHeight=0\r\nSkyBoxRotate=0\r\n\r\n"
                  "[Fog%s]\r\nFogEnabled=%d\r\nFogColorRGB=%s\r\nFogIntensity=0.5\r\n\r\n"
                  "[Sun%s]\r\nMinVertexColorIntensity=0.5\r\nSpecularMapPath=%s\r\ndirection=%s\r\nambient=%s\r\n"
                  "diffuse=%s\r\ndimmer=1.000000\r\nposition=0,0,0\r\n\r\n"
                  "[MorphColor%s]\r\nMorphColorRGB=%s\r\nUse=%d\r\nMorphOverLightingAllowed=1\r\nCurrentValue=1.0\r\n\r\n"
                  "[Camera%s]\r\nFarplane=%.6f\r\n\r\n"
                  "[EnvMapModifiers%s]\r\nCount=1\r\n0=Chrome,%s\r\n\r\n",
                  kSuffix.c_str(), kLook.m_iNight, kLook.m_iNight, kSuffix.c_str(), kLook.m_pcSky, kSuffix.c_str(),
                  kLook.m_iFogEnabled, kLook.m_pcFog, kSuffix.c_str(), kSpecularMapPath, kLook.m_pcSunDirection,
                  kLook.m_pcSunAmbient, kLook.m_pcSunDiffuse, kSuffix.c_str(), kLook.m_pcMorph, kLook.m_iMorphUsed,
                  kSuffix.c_str(), static_cast<double>(kLook.m_fFarPlane), kSuffix.c_str(),
                  std::strrchr(kEnvMapTexturePath, '/') + 1);
    return acText;
}

}  // namespace

std::string DemoTrackIniText() {
    // The look range covers 9 of the 24 chunks, so the far side of the ring is culled.
    std::string kText = "[ChunkSystem]\r\nLookAheadNrChunks=6\r\nLookBackNrChunks=2\r\nMinimumNrChunks=1\r\n"
                        "DebugLeaveDelimitersInScene=0\r\n\r\n"
                        "[WaypointSystem]\r\nBritishMode=0\r\nFlipRoadSide=0\r\nHideWaypoints=1\r\n\r\n";
    for (const TimeOfDayLook& kLook : kLooks) kText += TimeOfDaySections(kLook);
    // Two cars and no traffic: catching up would only blur the race.
    kText += "[AI]\r\nEnableCatchup=0\r\nCatchupDistance=10\r\nCatchUpMinimumRatio=0.010000\r\n\r\n";
    // The police drive the generated cars: both have a physics template and a driving model.
    kText += std::string("[CopType]\r\nLocal=") + kDemoCars[0].m_pcName + "\r\nInter=" + kDemoCars[1].m_pcName +
             "\r\n\r\n";
    return kText;
}

std::string DemoMaterialIniText() {
    return "[material1]\r\nname=Asphalt\r\nfriction=1.0\r\nelasticity=0.2\r\n\r\n"
           "[material2]\r\nname=Grass\r\nfriction=0.6\r\nelasticity=0.3\r\n\r\n"
           // The traffic cars' boxes slide; their own step gives them grip.
           "[material3]\r\nname=Traffic\r\nfriction=0.0\r\nelasticity=0.1\r\n\r\n";
}

std::vector<uint32_t> DemoTexturePixels(uint32_t uiColor, int iSize, bool bNoise) {
    std::vector<uint32_t> kPixels(static_cast<size_t>(iSize) * static_cast<size_t>(iSize));
    for (int y = 0; y < iSize; ++y) {
        for (int x = 0; x < iSize; ++x) {
            // A fixed pattern of small steps, so the texture is not flat but never random.
            const int iStep = bNoise ? ((x * 7 + y * 13 + (x * y) % 5) % 9) - 4 : 0;
            uint32_t uiPixel = uiColor & 0xFFu;
            for (int c = 1; c <= 3; ++c) {
                int iChannel = static_cast<int>((uiColor >> (8 * c)) & 0xFFu) + iStep * 3;
                iChannel = iChannel < 0 ? 0 : (iChannel > 255 ? 255 : iChannel);
                uiPixel |= static_cast<uint32_t>(iChannel) << (8 * c);
            }
            kPixels[static_cast<size_t>(y) * static_cast<size_t>(iSize) + static_cast<size_t>(x)] = uiPixel;
        }
    }
    return kPixels;
}

bool WriteTrackScene(const std::string& kRoot) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(BuildDemoTrackScene());
    return WriteFile(kRoot, kTrackScenePath, kWriter.Write());
}

bool WriteTrackIni(const std::string& kRoot) { return WriteFile(kRoot, kTrackIniPath, DemoTrackIniText()); }

bool WriteMaterialIni(const std::string& kRoot) { return WriteFile(kRoot, kMaterialIniPath, DemoMaterialIniText()); }

bool WriteTrackImages(const std::string& kRoot) {
    constexpr int kSize = 32;
    // The sun's highlight: a soft sheen in the middle of the sphere map, fading out to black (a
    // white one washed out the near road and the white text over it).
    std::vector<uint32_t> kSpecular(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fDx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float fDy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            float fLight = 1.0f - 4.0f * (fDx * fDx + fDy * fDy) * 2.0f;
            fLight = fLight < 0.0f ? 0.0f : fLight;
            const uint32_t uiLevel = static_cast<uint32_t>(fLight * fLight * 90.0f);
            kSpecular[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = uiLevel << 24 | uiLevel << 16 | uiLevel << 8 | 0xFFu;
        }
    }
    // The road keeps an (opaque) alpha channel: that is what earns it the sun specular.
    const bool bRoad = WriteFile(kRoot, kRoadTexturePath, TgaImageBytes(kSize, kSize, 32, DemoTexturePixels(kRoadColor, kSize, true)));
    const bool bGrass = WriteFile(kRoot, kGrassTexturePath, TgaImageBytes(kSize, kSize, 24, DemoTexturePixels(kGrassColor, kSize, true)));
    const bool bSpecular = WriteFile(kRoot, kSpecularMapPath, TgaImageBytes(kSize, kSize, 24, kSpecular));
    const bool bEnvMap = WriteFile(kRoot, kEnvMapTexturePath, TgaImageBytes(kSize, kSize, 24, DemoTexturePixels(kSkySideColor, kSize, false)));
    return bRoad && bGrass && bSpecular && bEnvMap;
}

}  // namespace PelvorDemoData
