// The time trial's recorder and ghost: samples trailing the car one interval apart, rotations
// interpolated the short way, playback that starts again before the last sample, a ghost that
// replays a lap where it was driven, and the ghost's see-through look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleMotionRecorderType.h"

namespace {

// Builds a rotation about z by an angle in radians; the tests pass multiples of pi, so a quarter
// turn is 3.14159265f / 2.
SgMatrix3 ZRotation(float fAngle) {
    SgMatrix3 kRotation;
    kRotation.MakeZRotation(fAngle);
    return kRotation;
}

// Two rotations match when each of their three columns, taken as a vector, lies within fTolerance
// of the other's, so no angle has to agree in sign or wrap; a failure names the column.
void ExpectSameRotation(const SgMatrix3& a, const SgMatrix3& b, float fTolerance) {
    for (unsigned int c = 0; c < 3; ++c) {
        SgPoint3 ka, kb;
        a.GetCol(c, ka);
        b.GetCol(c, kb);
        EXPECT_NEAR((ka - kb).Length(), 0.0f, fTolerance) << "column " << c;
    }
}

// Each test gets a fresh car, ghost and recorder: the members are built as the fixture is
// constructed, and the recorder comes from the type in SetUp once both nodes are bound.
class RecorderTest : public ::testing::Test {
protected:
    // The nodes are bound before CreateRecorder, so the ghost handed to the recorder already has
    // m_spGhostNode, which the first test then finds culled right after creation.
    void SetUp() override {
        m_pkCar->SetNode(m_spCarNode, CVeskGameObject::VIZ_NONE);
        m_pkGhost->SetNode(m_spGhostNode, CVeskGameObject::VIZ_NONE);
        m_pkRecorder = m_spType->CreateRecorder(m_pkCar, m_pkGhost);
    }
    // The recorder's handles would destroy car and ghost with it; their owner goes first.
    void TearDown() override {
        delete m_pkGhost;
        delete m_pkCar;
        delete m_pkRecorder;
    }
    // The car at a place and heading, then the recorder's frame.
    void Frame(float fTime, const SgPoint3& kAt, float fHeading = 0.0f) {
        // Moves and turns the car node, then refreshes it with Update(0.0f) so the recorder's
        // Update, called last, sees this frame's place and heading.
        m_spCarNode->SetTranslate(kAt);
        m_spCarNode->SetRotate(ZRotation(fHeading));
        m_spCarNode->Update(0.0f);
        // Only the time is set in the frame info; the recorder's sampling follows m_fTime, in
        // seconds, against an interval of 0.2.
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        m_pkRecorder->Update(kInfo);
    }
    // The samples as they stand in the recording buffer; after KeepRecording this is the new empty
    // buffer, not the kept lap, so a test that needs the lap copies it first.
    const std::vector<CVehicleMotionRecordItem>& Samples() const { return m_pkRecorder->GetRecordingBuffer()->m_kItems; }
    // A kept recording of samples along x at the given positions, playing from time 0.
    void KeepAlongX(const std::vector<float>& kXs) {
        m_pkRecorder->StartRecording(0.0f);
        for (float fX : kXs) Samples_().push_back({SgMatrix3::IDENTITY, SgPoint3(fX, 0, 0)});
        m_pkRecorder->KeepRecording();
        m_pkRecorder->StartPlayback(0.0f);
    }
    // Writable access to the same vector, for KeepAlongX's direct pushes, while Samples stays
    // const.
    std::vector<CVehicleMotionRecordItem>& Samples_() { return m_pkRecorder->GetRecordingBuffer()->m_kItems; }
    // Advances time alone: the car node is left as it is, so only the playback side of Update has
    // anything to do.
    void PlayFrame(float fTime) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        m_pkRecorder->Update(kInfo);
    }

    std::unique_ptr<CVehicleMotionRecorderType> m_spType = std::make_unique<CVehicleMotionRecorderType>();
    SgPointer<SgNode> m_spCarNode = new SgNode;
    SgPointer<SgNode> m_spGhostNode = new SgNode;
    CVehicle* m_pkCar = new CVehicle("car", nullptr);
    CAppGhostVehicle* m_pkGhost = new CAppGhostVehicle("ghost", nullptr);
    // Null until SetUp; TearDown deletes it after the car and the ghost.
    CVehicleMotionRecorder* m_pkRecorder = nullptr;
};

}  // namespace

// SlerpRotation clamps t to [0,1], so t = 2 gives the end and t = -1 the start, and it turns the
// short way round: 170° to -170° is 20° apart, so halfway is 180° (pi), and 0° to 350° is a 10°
// turn backwards, so halfway is -5°.
TEST(MotionRecorderRotation, InterpolatesTheShortWayWithTClamped) {
    const float kPi = 3.14159265f;
    struct Case {
        float fFrom;
        float fTo;
        float t;
        float fExpected;
    };
    for (const Case& k : {Case{0.0f, kPi / 2, 0.0f, 0.0f}, Case{0.0f, kPi / 2, 1.0f, kPi / 2},
                          Case{0.0f, kPi / 2, 0.5f, kPi / 4}, Case{0.0f, kPi / 2, 2.0f, kPi / 2},
                          Case{0.0f, kPi / 2, -1.0f, 0.0f},
                          // 170° to -170° is 20° apart through 180°, not 340° through 0°.
                          Case{kPi * 170 / 180, -kPi * 170 / 180, 0.5f, kPi},
                          // 350° is -10°: halfway is -5°.
                          Case{0.0f, kPi * 350 / 180, 0.5f, -kPi * 5 / 180}}) {
        // Tags any failure with the case's angles and t, since one loop runs all seven cases.
        SCOPED_TRACE(testing::Message() << k.fFrom << " to " << k.fTo << " by " << k.t);
        ExpectSameRotation(CVehicleMotionRecorder::SlerpRotation(ZRotation(k.fFrom), ZRotation(k.fTo), k.t),
                           ZRotation(k.fExpected), 2e-3f);
    }
}

// Creating the recorder hides the ghost twice over, as a game object and by culling its node, and
// leaves a recording buffer whose interval is 0 until StartRecording sets it.
TEST_F(RecorderTest, TheRecorderHidesTheGhostAndHasAnEmptyFirstBuffer) {
    EXPECT_FALSE(m_pkGhost->IsShown());
    EXPECT_TRUE(m_spGhostNode->GetAppCulled());
    ASSERT_NE(m_pkRecorder->GetRecordingBuffer(), nullptr);
    EXPECT_EQ(m_pkRecorder->GetRecordingBuffer()->m_fSampleInterval, 0.0f);
    EXPECT_FALSE(m_pkRecorder->HasGhostLap());
    // Without a kept lap there is nothing to play.
    m_pkRecorder->StartPlayback(1.0f);
    EXPECT_FALSE(m_pkRecorder->IsPlaying());
    // The first recorder made by a fresh type is numbered 0.
    EXPECT_STREQ(m_pkRecorder->GetName().GetText(), "VehicleRecorder_0");
}

TEST_F(RecorderTest, AOneSecondGapFillsInSamplesOneIntervalApartTrailingTheCar) {
    m_pkRecorder->StartRecording(0.0f);
    EXPECT_FLOAT_EQ(m_pkRecorder->GetRecordingBuffer()->m_fSampleInterval, 0.2f);
    Frame(0.0f, SgPoint3(0, 0, 0));
    ASSERT_EQ(Samples().size(), 1u);
    // A second later the car is 10 units on and has turned a quarter.
    Frame(1.0f, SgPoint3(10, 0, 0), 3.14159265f / 2);
    // After the sample at time 0 the car is at x = 10 a second later; samples go in at 0.2, 0.4
    // and 0.6 with x = 10·t, that is 2, 4 and 6, and none at 0.8 or 1.0, so the recording trails
    // the car.
    ASSERT_EQ(Samples().size(), 4u);
    EXPECT_NEAR(Samples()[1].m_kPosition.x, 2.0f, 1e-4f);
    EXPECT_NEAR(Samples()[2].m_kPosition.x, 4.0f, 1e-4f);
    EXPECT_NEAR(Samples()[3].m_kPosition.x, 6.0f, 1e-4f);
    // Each sample turns the same share of the way that remains.
    ExpectSameRotation(Samples()[1].m_kRotation, ZRotation(3.14159265f / 10), 2e-3f);
    // The last sample is at 0.6, so fBehind is 0.4; the bounds let the recorder trail by one to
    // two intervals.
    const float fBehind = 1.0f - m_pkRecorder->GetLastSampleTime();
    EXPECT_GE(fBehind, 0.2f - 1e-5f);
    EXPECT_LE(fBehind, 0.4f + 1e-5f);
    // The next frame more than two intervals after the last sample takes one more.
    Frame(1.1f, SgPoint3(11, 0, 0));
    ASSERT_EQ(Samples().size(), 5u);
    // From the last sample at 0.6 to 1.1 is 0.5, over two intervals, so one sample goes in at 0.8,
    // where x = 8 on the car's line x = 10·t.
    EXPECT_NEAR(Samples()[4].m_kPosition.x, 8.0f, 1e-4f);
}

TEST_F(RecorderTest, KeepingALapHandsItToPlaybackAndResettingThrowsItAway) {
    m_pkRecorder->StartRecording(0.0f);
    Frame(0.0f, SgPoint3(0, 0, 0));
    Frame(1.0f, SgPoint3(10, 0, 0));
    CVehicleMotionBuffer* pkLap = m_pkRecorder->GetRecordingBuffer();
    m_pkRecorder->KeepRecording();
    // KeepRecording hands over the very buffer that was being filled, by pointer, and starts an
    // empty one for recording.
    EXPECT_EQ(m_pkRecorder->GetPlaybackBuffer(), pkLap);
    EXPECT_TRUE(Samples().empty());
    Frame(2.0f, SgPoint3(20, 0, 0));
    // Recording goes on into the new buffer: its first frame gives one sample.
    EXPECT_EQ(Samples().size(), 1u);
    m_pkRecorder->DiscardRecording();
    EXPECT_TRUE(Samples().empty());
    // DiscardRecording empties only the recording buffer; the kept lap still holds its four
    // samples at x = 0, 2, 4 and 6.
    EXPECT_EQ(m_pkRecorder->GetPlaybackBuffer(), pkLap);
    EXPECT_EQ(m_pkRecorder->GetPlaybackBuffer()->m_kItems.size(), 4u);
}

TEST_F(RecorderTest, ARecordingOfOneSampleRestartsEveryOtherFrame) {
    KeepAlongX({5.0f});
    std::vector<bool> kRestarted;
    // -1 lies below every time used here, so the first frame's start always differs from it.
    float fLastStart = -1.0f;
    for (int i = 1; i <= 6; ++i) {
        PlayFrame(0.1f * static_cast<float>(i));
        kRestarted.push_back(m_pkRecorder->GetPlaybackStart() != fLastStart);
        fLastStart = m_pkRecorder->GetPlaybackStart();
        EXPECT_FLOAT_EQ(m_spGhostNode->GetTranslate().x, 5.0f);
    }
    // With one sample the lap ends as soon as it begins: the frames at 0.1, 0.3 and 0.5 start it
    // again at their own time, the frames between leave the start where it was, and every frame
    // shows the one sample at x = 5.
    EXPECT_EQ(kRestarted, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(m_pkGhost->IsShown());
}

TEST_F(RecorderTest, PlaybackStartsAgainFromTheFirstSampleBeforeReachingTheLast) {
    KeepAlongX({0.0f, 1.0f, 2.0f, 3.0f});
    PlayFrame(10.0f);
    EXPECT_TRUE(m_pkGhost->IsShown());
    // The first frame after StartPlayback(0.0f) starts the lap at that frame's time, 10.0, not at
    // 0.
    EXPECT_FLOAT_EQ(m_pkRecorder->GetPlaybackStart(), 10.0f);
    struct Step {
        float fTime;
        float fX;
    };
    // Between samples the ghost is interpolated; at the last sample's time the lap starts over.
    for (const Step& k : {Step{10.1f, 0.5f}, Step{10.3f, 1.5f}, Step{10.55f, 2.75f}, Step{10.6f, 2.75f},
                          Step{10.65f, 0.0f}, Step{10.75f, 0.5f}}) {
        // Samples 0.2 s apart at x = 0 to 3 put the last one at 0.6. At 10.55 the lap is 0.55 in,
        // 2.75 intervals, so x = 2.75; the frame at 10.6 reaches 0.6 and leaves the ghost there,
        // and the frame at 10.65 starts over at the first sample, so 10.75 is 0.1 in and x = 0.5.
        PlayFrame(k.fTime);
        EXPECT_NEAR(m_spGhostNode->GetTranslate().x, k.fX, 1e-3f) << k.fTime;
    }
    // Stopping hides the ghost again, as it was before playback.
    m_pkRecorder->StopPlayback();
    EXPECT_FALSE(m_pkRecorder->IsPlaying());
    EXPECT_FALSE(m_pkGhost->IsShown());
}

TEST_F(RecorderTest, TheGhostReplaysARecordedLapWhereTheCarWent) {
    // One lap round a circle of radius 100 in 10 s, at 30 frames a second.
    const float kPi = 3.14159265f;
    // The car covers 2π·100/10 ≈ 62.8 units a second, about 2.1 units per frame at 30 frames a
    // second, and the heading passed to Frame is the same angle a.
    const auto Circle = [kPi](float t) {
        const float a = 2.0f * kPi * t / 10.0f;
        return SgPoint3(100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f);
    };
    m_pkRecorder->StartRecording(0.0f);
    // 301 frames from t = 0 to 10 s; at one sample per 0.2 s, trailing by one or two intervals,
    // the lap holds some 49 or 50 samples, above the 45 asserted.
    for (int i = 0; i <= 300; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        Frame(t, Circle(t), 2.0f * kPi * t / 10.0f);
    }
    // Copied before KeepRecording, which moves the lap to playback and leaves Samples on an empty
    // buffer.
    const std::vector<CVehicleMotionRecordItem> kLap = Samples();
    ASSERT_GT(kLap.size(), 45u);
    m_pkRecorder->KeepRecording();
    // Playback starts at 20, so sample k falls at 20 + 0.2·k.
    m_pkRecorder->StartPlayback(20.0f);
    PlayFrame(20.0f);
    // At each sample's time the ghost stands on it; between samples it stays on their chord.
    float fWorst = 0.0f;
    // The last sample is skipped because at its time the lap starts over, as the previous test
    // shows; the check 0.1 s after each sample expects the midpoint of the chord to the next
    // sample.
    for (size_t k = 1; k + 1 < kLap.size(); ++k) {
        const float t = 0.2f * static_cast<float>(k);
        PlayFrame(20.0f + t);
        fWorst = std::max(fWorst, (m_spGhostNode->GetTranslate() - kLap[k].m_kPosition).Length());
        SgPoint3 kForward;
        m_spGhostNode->GetRotate().GetCol(0, kForward);
        SgPoint3 kRecorded;
        kLap[k].m_kRotation.GetCol(0, kRecorded);
        // Column 0 of the ghost's rotation must match that of the sample it stands on, within
        // 0.01.
        EXPECT_NEAR((kForward - kRecorded).Length(), 0.0f, 0.01f) << k;
        PlayFrame(20.0f + t + 0.1f);
        const SgPoint3 kMiddle = (kLap[k].m_kPosition + kLap[k + 1].m_kPosition) * 0.5f;
        fWorst = std::max(fWorst, (m_spGhostNode->GetTranslate() - kMiddle).Length());
    }
    EXPECT_LT(fWorst, 0.5f);
    // The samples lie on the car's path.
    for (size_t k = 0; k < kLap.size(); ++k)
        EXPECT_LT((kLap[k].m_kPosition - Circle(0.2f * static_cast<float>(k))).Length(), 2.0f) << k;
}

TEST(GhostVehicle, MakeTransparentBlendsEveryMaterialAndTheNodeFades) {
    CAppGhostVehicle* pkGhost = new CAppGhostVehicle("ghost", nullptr);
    SgPointer<SgNode> spNode = new SgNode;
    // A one-triangle shape, so MakeTransparent finds a geometry carrying material, alpha and
    // vertex-colour properties under the node.
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 3));
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; ++i) {
        pkVertex[i] = SgPoint3(static_cast<float>(i), static_cast<float>(i % 2), 0);
        pusList[i] = i;
    }
    SgPointer<SgTriShape> spShape = new SgTriShape(3, pkVertex, nullptr, nullptr, nullptr, 1, pusList);
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAlpha(0.8f);
    const unsigned int uiRevision = pkMaterial->GetRevisionID();
    auto* pkAlpha = new SgAlphaProperty;
    auto* pkColors = new SgVertexColorProperty;
    spShape->AttachProperty(pkMaterial);
    spShape->AttachProperty(pkAlpha);
    spShape->AttachProperty(pkColors);
    spNode->AttachChild(spShape);
    pkGhost->SetNode(spNode, CVeskGameObject::VIZ_NONE);
    // Called after SetNode, since the changes checked below land in the bound node's tree.
    pkGhost->MakeTransparent();
    // The material's alpha drops from 0.8 to 0.6, and its revision ID changes with it.
    EXPECT_FLOAT_EQ(pkMaterial->GetAlpha(), 0.6f);
    EXPECT_NE(pkMaterial->GetRevisionID(), uiRevision);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkColors->GetSourceMode(), 1u);
    EXPECT_EQ(pkColors->GetLightingMode(), 1u);
    // The node itself gains an alpha property blending source alpha over inverse source alpha with
    // testing off, and a fade property with fading on.
    auto* pkNodeAlpha = static_cast<SgAlphaProperty*>(spNode->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkNodeAlpha, nullptr);
    EXPECT_TRUE(pkNodeAlpha->GetAlphaBlending());
    EXPECT_EQ(pkNodeAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkNodeAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkNodeAlpha->GetAlphaTesting());
    auto* pkFade = static_cast<SgFadeProperty*>(spNode->GetProperty(SgProperty::FADE));
    ASSERT_NE(pkFade, nullptr);
    EXPECT_TRUE(pkFade->GetFading());
    delete pkGhost;
}

TEST(GhostVehicle, TheWheelsTurnWithTheDistanceTheGhostMovesAndAConstantExtra) {
    struct Case {
        bool bPhysicsSkin;
        float fWheelSize;
    };
    // The first wheel's radius, or 9 with the physics skin, over the scene's 10 units a metre.
    for (const Case& k : {Case{false, 20.0f}, Case{true, 9.0f}}) {
        SCOPED_TRACE(k.bPhysicsSkin ? "physics skin" : "wheel radius");
        GetVehicleGlobalOptions().m_bUsePhysicsSkin = k.bPhysicsSkin;
        CAppGhostVehicle* pkGhost = new CAppGhostVehicle("ghost", nullptr);
        SgPointer<SgNode> spNode = new SgNode;
        pkGhost->SetNode(spNode, CVeskGameObject::VIZ_NONE);
        SgPointer<SgNode> spWheel = new SgNode;
        spWheel->SetName("wheel left front");
        // The wheel's world bound radius, 20, is the wheel size when the physics skin is off; with
        // it on the size is 9 whatever the bound.
        spWheel->SetWorldBound(SgBound(SgPoint3(0, 0, 0), 20.0f));
        CGraphicalWheel kWheel;
        kWheel.Init(spWheel, false);
        pkGhost->GetWheels().push_back(kWheel);
        // R is the radius in metres: 20 / 10 = 2, or 9 / 10 = 0.9 with the skin.
        const float R = k.fWheelSize / 10.0f;

        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = 3.0f;
        kInfo.m_fFrameStep = 0.1f;
        spNode->SetTranslate(SgPoint3(0, 10, 0));
        pkGhost->Update(kInfo);
        // The node is 10 units, 1 metre, from where it stood, so the turn about x is 1/R plus the
        // extra 0.45: 1/2 + 0.45 = 0.95 radians for R = 2, and 1/0.9 + 0.45 ≈ 1.56 with the skin.
        float fTurn = 10.0f * 0.1f / R + 0.45f;
        SgMatrix3 kExpected;
        kExpected.MakeXRotation(fTurn);
        ExpectSameRotation(spWheel->GetRotate(), kExpected, 1e-4f);
        // Standing still the wheels still turn by the extra.
        pkGhost->Update(kInfo);
        // Same frame info and place, so no distance: only 0.45 is added, 1.40 radians in all for R
        // = 2.
        fTurn += 0.45f;
        kExpected.MakeXRotation(fTurn);
        ExpectSameRotation(spWheel->GetRotate(), kExpected, 1e-4f);
        // Update turns the wheels but leaves the node where SetTranslate put it.
        EXPECT_FLOAT_EQ(spNode->GetWorldTranslate().y, 10.0f);
        delete pkGhost;
    }
}
