/*
 * Builds the ring's three animated props as engine nodes and returns them under one group node
 * from AnimatedProps. Each helper places its prop with OuterPoint, so all three stand on circles
 * around the track's centre, outside the road. The corona and the hum get all their behaviour from
 * the INI text handed to DemoNode with them. The sign is the one prop built here in full: a
 * keyframe controller is made for its board and targeted at it. The helpers share nothing but the
 * placement constants above.
 */
#include "tools/demodata/PelvorDemoAnimatedProps.h"

#include <cmath>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace PelvorDemoData {

namespace {

// Outside the road's outer edge (330) and clear of the start lamp (chunk 0, radius 332).
constexpr float kCoronaChunk = 0.4f;
constexpr float kCoronaRadius = 342.0f;
constexpr float kSignChunk = 0.6f;
constexpr float kSignRadius = 352.0f;
// One turn of the board, in seconds.
constexpr float kSignTurnSeconds = 3.0f;

// The angle is the chunk's share of a full turn: chunk 0 lies on the +x axis, and a chunk of
// kTrackChunks would come back to it. The point is on the ground plane at height fZ,
// counter-clockwise seen from above.
SgPoint3 OuterPoint(float fChunk, float fRadius, float fZ) {
    const float fAngle = 6.28318531f * fChunk / static_cast<float>(kTrackChunks);
    return SgPoint3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ);
}

// A glow on a short grey post that is lit for half of every second.
SgPointer<SgNode> BlinkingCorona() {
    SgPointer<SgNode> spPost = DemoNode("BlinkingCoronaPost");
    spPost->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.2f, 4.5f, SgColorA(0.4f, 0.4f, 0.4f, 1.0f),
                                  SgColorA(0.3f, 0.3f, 0.32f, 1.0f), false));
    spPost->SetTranslate(OuterPoint(kCoronaChunk, kCoronaRadius, 0.0f));
    // The enable animation steps between the keys 0 and 1 over a one-second duration without
    // interpolation, which gives the half-second on, half-second off. The corona is a child of the
    // post, so the post's translation places it and Translate.Z lifts it above the post.
    SgPointer<SgNode> spCorona = DemoNode(
        kBlinkingCoronaName,
        "[General]\r\nType=EffectAnimatedCorona\r\n[Effect]\r\nInitiallyEnabled=1\r\n"
        "[CORONA]\r\nTexture=corona.tga\r\nColor.R=255\r\nColor.G=120\r\nColor.B=40\r\nTranslate.Z=5\r\n"
        "[CoronaEnableAnimation]\r\nValues=0,1\r\nDuration=1\r\nInterpolate=0\r\n");
    spPost->AttachChild(spCorona);
    return spPost;
}

// A board on a post that turns round once every kSignTurnSeconds, by rotation keys a third of a
// turn apart.
SgPointer<SgNode> TurningSign() {
    SgPointer<SgNode> spSign = DemoNode(kTurningSignName,
                                        "[General]\r\nType=EffectAnimationController\r\n[Animation]\r\nEnabled=1\r\n");
    // The controller node stands on the ground; its post box and the board hang below it, so
    // moving this one translate moves the whole sign.
    spSign->SetTranslate(OuterPoint(kSignChunk, kSignRadius, 0.0f));
    spSign->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.25f, 4.0f, SgColorA(0.35f, 0.35f, 0.35f, 1.0f),
                                  SgColorA(0.3f, 0.3f, 0.3f, 1.0f), false));
    SgPointer<SgNode> spBoard = DemoNode(kSignBoardName);
    spBoard->AttachChild(PrelitBox(SgPoint3(1.6f, 0.0f, 0.0f), 1.2f, 2.0f, SgColorA(0.95f, 0.8f, 0.1f, 1.0f),
                                   SgColorA(0.9f, 0.6f, 0.05f, 1.0f), false));
    // The board's box is offset 1.6 along its local x, so turning the node about z swings the
    // board around the post's top, 4 above the sign's foot.
    spBoard->SetTranslate(SgPoint3(0.0f, 0.0f, 4.0f));
    constexpr int kKeys = 4;
    // With kKeys 4, the keys fall at 0, 1, 2 and 3 seconds with half-angles 0, π/3, 2π/3 and π,
    // which are rotations of 0, 120, 240 and 360 degrees about z. A single step from 0 to a full
    // turn would start and end on the same rotation, so the turn needs the keys in between.
    SgLinRotKey* pkKeys = SgMakeKeyArray<SgLinRotKey>(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        const float fHalfAngle = 3.14159265f * static_cast<float>(i) / static_cast<float>(kKeys - 1);
        pkKeys[i].m_fTime = kSignTurnSeconds * static_cast<float>(i) / static_cast<float>(kKeys - 1);
        pkKeys[i].m_kQuat = SgQuaternion(std::cos(fHalfAngle), 0.0f, 0.0f, std::sin(fHalfAngle));
    }
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    spData->ReplaceRotKeys(pkKeys, kKeys, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> spTurn = new SgKeyframeController;
    spTurn->SetKeyframeData(spData);
    // The key range is computed after the data is set, so that it covers the keys' 0 to
    // kSignTurnSeconds span.
    spTurn->ComputeKeyRange();
    spTurn->SetTarget(spBoard);
    spSign->AttachChild(spBoard);
    return spSign;
}

// The sign's hum, looping from the start; dynamic, so that it follows its node every frame.
SgPointer<SgNode> SignHum() {
    // The sound type comes from kSignHumSound, so the hum plays the sound type that the header
    // pairs with that name.
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=EffectAnimatedSound\r\n[Effect]\r\nInitiallyEnabled=1\r\nVizType=Dynamic\r\n"
        "[Sound]\r\nSoundType=%s\r\nLooping=1\r\n",
        kSignHumSound);
    SgPointer<SgNode> spHum = DemoNode(kSignHumName, kText.GetText());
    // The hum sits at the sign's position, 2 above the ground, so it is heard from where the board
    // turns.
    spHum->SetTranslate(OuterPoint(kSignChunk, kSignRadius, 2.0f));
    return spHum;
}

}  // namespace

// The children are added in this order: the corona, then the sign, then the hum. All three are
// named children of the one group node that the caller attaches.
SgPointer<SgNode> AnimatedProps() {
    SgPointer<SgNode> spProps = DemoNode(kAnimatedPropsName);
    spProps->AttachChild(BlinkingCorona());
    spProps->AttachChild(TurningSign());
    spProps->AttachChild(SignHum());
    return spProps;
}

}  // namespace PelvorDemoData
