/*
 * Builds and writes the traffic track: a ring of chunks whose centre line is a circle set by
 * TrafficRing, the ring's radius, road half width, chunk count and waypoints per chunk.
 * BuildTrafficTrackScene puts together the chunk list and per-chunk road shapes, the looping
 * waypoints, the floor, ground and respawn trigger shared with the demo track, a sun, and race
 * markers. RingAt is the one place positions come from, so road, waypoints, phantoms and cop post
 * all line up on the same circle. The INI is the demo track's text with the traffic sections
 * appended, and WriteTrafficTrack writes a default ring's scene and then that INI.
 */
#include "tools/demodata/PelvorDemoTrafficTrack.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/track/CChunkColorList.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/demodata/PelvorDemoTraffic.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr int kQuadsPerChunk = 4;
// The race's markers: the grid behind the line at chunk 0, the checkpoints a third and two thirds
// round.
constexpr int kGridCount = 2;
constexpr float kGridBehind = 30.0f;
constexpr float kGridAcross = 13.0f;
constexpr float kGridHeight = 10.0f;

SgPoint3 RingAt(const TrafficRing& kRing, float fChunk, float fRadius, float fZ) {
    // Chunk positions map linearly to angle, counter-clockwise from +x. With 12 chunks, f = 3 is a
    // quarter turn and gives (0, fRadius, fZ).
    const float fAngle = kTwoPi * fChunk / static_cast<float>(kRing.m_iChunks);
    return SgPoint3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ);
}

// The road of one chunk: a flat band, counter-clockwise seen from above.
SgPointer<SgTriShape> ChunkRoad(const TrafficRing& kRing, int iChunk) {
    const float fInner = kRing.m_fRadius - kRing.m_fRoadHalfWidth;
    const float fOuter = kRing.m_fRadius + kRing.m_fRoadHalfWidth;
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(kQuadsPerChunk * 4);
    SgPoint3* pkNormal = DemoAlloc<SgPoint3>(kQuadsPerChunk * 4);
    SgPoint2* pkTexture = DemoAlloc<SgPoint2>(kQuadsPerChunk * 4);
    unsigned short* pusList = DemoAlloc<unsigned short>(kQuadsPerChunk * 6);
    for (int q = 0; q < kQuadsPerChunk; ++q) {
        // Each chunk is split into 4 quads, each covering a quarter of a chunk of the arc, so the
        // band bends with the circle.
        const float f0 = static_cast<float>(iChunk) + static_cast<float>(q) / kQuadsPerChunk;
        const float f1 = f0 + 1.0f / kQuadsPerChunk;
        const SgPoint3 akCorner[4] = {RingAt(kRing, f0, fInner, 0.0f), RingAt(kRing, f0, fOuter, 0.0f),
                                      RingAt(kRing, f1, fOuter, 0.0f), RingAt(kRing, f1, fInner, 0.0f)};
        // v runs 0 to 4 along each quad, so the road texture repeats four times along it while u
        // spans the road once across.
        const SgPoint2 akUV[4] = {SgPoint2(0, 0), SgPoint2(1, 0), SgPoint2(1, 4), SgPoint2(0, 4)};
        for (int c = 0; c < 4; ++c) {
            pkVertex[q * 4 + c] = akCorner[c];
            pkNormal[q * 4 + c] = SgPoint3(0.0f, 0.0f, 1.0f);
            pkTexture[q * 4 + c] = akUV[c];
        }
        const unsigned short ausTriangles[6] = {0, 1, 2, 0, 2, 3};
        // Indices are offset by q * 4 to address that quad's vertices; the largest index is 15,
        // well within unsigned short.
        for (int k = 0; k < 6; ++k) pusList[q * 6 + k] = static_cast<unsigned short>(q * 4 + ausTriangles[k]);
    }
    SgPointer<SgTriShape> spShape = new SgTriShape(kQuadsPerChunk * 4, pkVertex, pkNormal, nullptr, pkTexture,
                                                   kQuadsPerChunk * 2, pusList);
    spShape->SetName("TrafficRoad");
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    SgTexture::LoadOptions kOptions;
    spTexturing->SetBaseTexture(SgSourceTexture::CreateFromFile(kRoadTexturePath, kOptions));
    spShape->AttachProperty(spTexturing);
    return spShape;
}

SgPointer<SgVeskChunkListStreamable> ChunkList(const TrafficRing& kRing) {
    SgPointer<SgVeskChunkListStreamable> spList = new SgVeskChunkListStreamable;
    spList->SetName("ChunkDefList");
    spList->SetVersion(SgVeskChunkListStreamable::SAVE_VERSION);
    for (int i = 0; i < kRing.m_iChunks; ++i) {
        CVeskChunkDef kDef;
        kDef.m_iIndex = i;
        kDef.m_kStart = TrafficRingPoint(kRing, static_cast<float>(i));
        kDef.m_spColors = new CChunkColorList;
        CChunkColorSample kSample;
        kSample.x = 0;
        kSample.y = 0;
        // The chunk's colour sample is the road colour; the shifts pick R, G and B from the
        // 0xRRGGBBAA value and drop the alpha.
        kSample.r = static_cast<uint8_t>(kRoadColor >> 24);
        kSample.g = static_cast<uint8_t>(kRoadColor >> 16);
        kSample.b = static_cast<uint8_t>(kRoadColor >> 8);
        kDef.m_spColors->m_kSamples.Add(kSample);
        spList->GetDefinitions().Add(kDef);
    }
    return spList;
}

SgPointer<SgVeskWaypointsStreamable> Waypoints(const TrafficRing& kRing) {
    SgPointer<SgVeskWaypointsStreamable> spWaypoints = new SgVeskWaypointsStreamable;
    spWaypoints->SetName("WaypointCollection");
    const int iCount = kRing.m_iChunks * kRing.m_iWaypointsPerChunk;
    for (int i = 0; i < iCount; ++i) {
        CVeskGameObjectWaypoint* pkWaypoint = spWaypoints->WaypointAt(i);
        pkWaypoint->m_iIndex = i;
        pkWaypoint->m_iRouteMask = kWaypointAllowRacers | kWaypointAllowTraffic | kWaypointSpawnTraffic | kWaypointRespawnFlags;
        pkWaypoint->m_iRoadSide = 1;
        // Each waypoint sits in the middle of its slot: with 2 per chunk, i = 3 gives f = 1.75, so
        // it belongs to chunk 1.
        const float fChunk = (static_cast<float>(i) + 0.5f) / static_cast<float>(kRing.m_iWaypointsPerChunk);
        pkWaypoint->m_iChunk = static_cast<int>(fChunk);
        pkWaypoint->m_kPosition = TrafficRingPoint(kRing, fChunk);
        pkWaypoint->m_pkNext = spWaypoints->WaypointAt((i + 1) % iCount);
        // Adding iCount before the modulo keeps the index positive, so waypoint 0's previous is
        // the last one and the list closes into a loop.
        pkWaypoint->m_pkPrevious = spWaypoints->WaypointAt((i + iCount - 1) % iCount);
    }
    return spWaypoints;
}

// An invisible box across the road at chunk position f telling the race when a car passes.
SgPointer<SgNode> Phantom(const TrafficRing& kRing, const char* pcName, float fChunk, int iId, const char* pcFunction) {
    // Uses the same angle as RingAt, so the box's x points outward across the road at that point;
    // its half width reaches 10 units past each road edge.
    const float fAngle = kTwoPi * fChunk / static_cast<float>(kRing.m_iChunks);
    return DemoDetectionPhantom(pcName, TrafficRingPoint(kRing, fChunk), fAngle, kRing.m_fRoadHalfWidth + 10.0f, iId,
                                pcFunction);
}

void AddRaceMarkers(const TrafficRing& kRing, SgNode* pkRoot) {
    // At chunk 0's start the ring runs along +y, its outside is +x.
    SgMatrix3 kFacing;
    // Identity rotation: at chunk 0 the circle's tangent is +y and the outside is +x, matching the
    // car axes that StartPosition describes.
    kFacing.SetCols(SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < kGridCount; ++i) {
        const VeskString kText = VeskString::Format(
            "[General]\r\nType=PlayerStart\r\n[playerstart]\r\nstartorder=%d\r\ncarname=%s\r\n", i + 1,
            kDemoCars[i % kDemoCarCount].m_pcName);
        SgPointer<SgNode> spStart = DemoNode(VeskString::Format("%s%d", kPlayerStartName, i + 1).GetText(), kText.GetText());
        spStart->SetRotate(kFacing);
        // Even starts stand on the inner lane, odd on the outer, both kGridBehind before the line
        // at chunk 0; car names cycle through the demo cars.
        const float fAcross = i % 2 == 0 ? -kGridAcross : kGridAcross;
        spStart->SetTranslate(SgPoint3(kRing.m_fRadius + fAcross, -kGridBehind, kGridHeight));
        pkRoot->AttachChild(spStart);
    }
    // The checkpoints sit one third and two thirds of the way round, with ids 1 and 2 after the
    // start line's 0.
    const float fThird = static_cast<float>(kRing.m_iChunks) / 3.0f;
    pkRoot->AttachChild(Phantom(kRing, kStartFinishName, 0.0f, 0, "StartFinish"));
    pkRoot->AttachChild(Phantom(kRing, kCheckPointName, fThird, 1, "CheckPoint"));
    pkRoot->AttachChild(Phantom(kRing, kCheckPoint2Name, 2.0f * fThird, 2, "CheckPoint"));
    SgPointer<SgNode> spCop = DemoNode(kCopPostName, "[General]\r\nType=Cop\r\n[Cop]\r\nType=State\r\n");
    spCop->SetRotate(kFacing);
    // The cop post stands at chunk 2, 20 units inside the road's inner edge, at the grid's height.
    spCop->SetTranslate(RingAt(kRing, 2.0f, kRing.m_fRadius - kRing.m_fRoadHalfWidth - 20.0f, kGridHeight));
    pkRoot->AttachChild(spCop);
}

}  // namespace

SgPoint3 TrafficRingPoint(const TrafficRing& kRing, float fChunk) { return RingAt(kRing, fChunk, kRing.m_fRadius, 0.0f); }

// Unlike the demo track there is no grass band: the ground's hole runs exactly from the road's
// inner edge to its outer edge.
SgPointer<SgNode> BuildTrafficTrackScene(const TrafficRing& kRing) {
    SgPointer<SgNode> spRoot = DemoNode(kTrafficTrackRootName);
    SgPointer<SgNode> spChunks = DemoNode("Chunks");
    // The chunk list is attached under "Chunks" ahead of the ChunkRoot nodes, one per chunk, each
    // holding its road under "Road_Node".
    spChunks->AttachChild(ChunkList(kRing));
    for (int i = 0; i < kRing.m_iChunks; ++i) {
        SgPointer<SgNode> spChunk = DemoNode(VeskString::Format("ChunkRoot[%d]", i).GetText());
        SgPointer<SgNode> spRoad = DemoNode("Road_Node");
        spRoad->AttachChild(ChunkRoad(kRing, i));
        spChunk->AttachChild(spRoad);
        spChunks->AttachChild(spChunk);
    }
    spRoot->AttachChild(spChunks);
    spRoot->AttachChild(Waypoints(kRing));
    // Same reach past the road as the demo track's floor, measured from this ring's radius and
    // road width.
    const float fFloorHalfSize = kRing.m_fRadius + kRing.m_fRoadHalfWidth + kGroundBeyondRoad;
    spRoot->AttachChild(DemoPhysicsFloor("TrafficFloor", "TrafficFloorShape", fFloorHalfSize));
    spRoot->AttachChild(DemoGround(kGroundName, kRing.m_iChunks, kRing.m_fRadius - kRing.m_fRoadHalfWidth,
                                   kRing.m_fRadius + kRing.m_fRoadHalfWidth, fFloorHalfSize));
    spRoot->AttachChild(DemoRespawnTrigger(kRespawnTriggerName, fFloorHalfSize));
    SgPointer<SgNode> spDelimiter =
        DemoNode("StartDelimiter", "[General]\r\nType=VeskChunkDelimiter\r\n[ChunkDelimiter]\r\nCameraCeiling=40\r\n");
    spDelimiter->SetTranslate(TrafficRingPoint(kRing, 0.0f));
    spRoot->AttachChild(spDelimiter);
    SgPointer<SgNode> spSun =
        DemoNode("Sun", "[General]\r\nType=Sun\r\n[LIGHTING]\r\nDynamic=1\r\nCastRuntimeSgLightingOnDynamic=1\r\n");
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    spLight->SetName("SunLight");
    spLight->SetDiffuseColor(SgColor(1.0f, 0.95f, 0.85f));
    spSun->AttachChild(spLight);
    spRoot->AttachChild(spSun);
    AddRaceMarkers(kRing, spRoot);
    // Update runs once, after every child and marker is attached.
    spRoot->Update(0.0f);
    return spRoot;
}

std::string TrafficTrackIniText() {
    const VeskString kTraffic = VeskString::Format(
        "[Traffic]\r\nEnabled=1\r\nPaintVehicles=0\r\nSpawnDistance=10\r\nRemoveDistance=%d\r\nMaxDensity=%d\r\n"
        "MaxInvisibleTime=2.500000\r\nSpawnHeight=5.000000\r\nMinSpawnTime=1.000000\r\nMaxSpawnTime=3.000000\r\n\r\n"
        "[TrafficTypes]\r\nCount=1\r\n0=%s,1,%d,%d,%s\r\n\r\n",
        kTrafficRemoveDistance, kTrafficMaxDensity, kDemoTrafficName, kTrafficMinSpeed, kTrafficMaxSpeed, kDemoTrafficSound);
    return DemoTrackIniText() + kTraffic.GetText();
}

bool WriteTrafficTrack(const std::string& kRoot) {
    SgSceneFileWriter kWriter;
    // A default-constructed TrafficRing sets the ring's shape; the INI is only written if the
    // scene file succeeds.
    kWriter.AddTopLevelObject(BuildTrafficTrackScene(TrafficRing()));
    return WriteFile(kRoot, kTrafficTrackScenePath, kWriter.Write()) &&
           WriteFile(kRoot, kTrafficTrackIniPath, TrafficTrackIniText());
}

}  // namespace PelvorDemoData
