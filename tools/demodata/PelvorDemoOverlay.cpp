#include "tools/demodata/PelvorDemoOverlay.h"

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

// The labels keep the words they are given here; the display writes the other texts.
struct Label {
    const char* m_pcSlot;
    const char* m_pcText;
};
constexpr Label kLabels[] = {
    {"LapLabel", "LAP"},         {"LapSlash", "/"},          {"PositionLabel", "POS"},   {"PositionSlash", "/"},
    {"AmountOfMoneyLabel", "CASH"}, {"CurrentTimeLabel", "TIME"}, {"LastTimeLabel", "LAST"}, {"TurboText", "TURBO"},
    {"DamageText", "DAMAGE"},
};

std::string ElementText(const char* pcType, const std::string& kSlot) {
    std::string kText = std::string("[General]\r\nType=") + pcType + "\r\n[Properties]\r\nOverlayEntity=" + kSlot + "\r\n";
    for (const Label& kLabel : kLabels) {
        if (kSlot == kLabel.m_pcSlot) kText += std::string("Text=") + kLabel.m_pcText + "\r\n";
    }
    return kText;
}

// The four-vertex box a text element lays its glyphs out in, in the panel's x-y plane: P0 lower
// left, P1 lower right, P2 upper right, P3 upper left, so lines run along x and advance down.
SgPointer<SgTriShape> TextBox(const std::string& kSlot) {
    constexpr float w = 0.45f;
    constexpr float h = 0.2f;
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(4);
    SgPoint2* pkTexture = DemoAlloc<SgPoint2>(4);
    unsigned short* pusList = DemoAlloc<unsigned short>(6);
    pkVertex[0] = SgPoint3(-w, -h, 0.0f);
    pkVertex[1] = SgPoint3(w, -h, 0.0f);
    pkVertex[2] = SgPoint3(w, h, 0.0f);
    pkVertex[3] = SgPoint3(-w, h, 0.0f);
    const unsigned short ausList[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i) pkTexture[i] = SgPoint2(0.0f, 0.0f);
    for (int i = 0; i < 6; ++i) pusList[i] = ausList[i];
    SgPointer<SgTriShape> spBox = new SgTriShape(4, pkVertex, nullptr, nullptr, pkTexture, 2, pusList);
    spBox->SetName(("Hud" + kSlot + "Box").c_str());
    return spBox;
}

// The elements whose animation position shows a value (speed, turbo charge, damage, the
// countdown's progress) are gauges: their bar grows from nothing at position 0 to its full size at
// 1, over the one-second range of their animation "Value". The wrong-way sign is only shown or not.
bool IsGauge(const std::string& kSlot) { return kSlot != "WrongWay"; }

constexpr float kGaugeSeconds = 1.0f;

// The wrong-way sign stands high in the middle, below the mirror and above the remarks, as wide
// against its height as its picture.
constexpr float kWrongWayHalfWidth = 0.9f;
constexpr float kWrongWayHalfHeight = kWrongWayHalfWidth * kWrongWayImageHeight / kWrongWayImageWidth;
const SgPoint3 kWrongWayPlace(0.0f, 1.45f, 0.0f);

// A flat quad in the panel's plane facing the camera, its picture upright: the image's top row
// along the upper edge, its first column along the left.
SgPointer<SgTriShape> WrongWaySign() {
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(4);
    SgColorA* pkColor = DemoAlloc<SgColorA>(4);
    SgPoint2* pkTexture = DemoAlloc<SgPoint2>(4);
    unsigned short* pusList = DemoAlloc<unsigned short>(6);
    constexpr float w = kWrongWayHalfWidth;
    constexpr float h = kWrongWayHalfHeight;
    const SgPoint3 akCorners[4] = {SgPoint3(-w, -h, 0.0f), SgPoint3(w, -h, 0.0f), SgPoint3(w, h, 0.0f), SgPoint3(-w, h, 0.0f)};
    const SgPoint2 akUV[4] = {SgPoint2(0.0f, 1.0f), SgPoint2(1.0f, 1.0f), SgPoint2(1.0f, 0.0f), SgPoint2(0.0f, 0.0f)};
    const unsigned short ausList[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        pkVertex[i] = akCorners[i];
        pkColor[i] = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
        pkTexture[i] = akUV[i];
    }
    for (int i = 0; i < 6; ++i) pusList[i] = ausList[i];
    SgPointer<SgTriShape> spSign = new SgTriShape(4, pkVertex, nullptr, pkColor, pkTexture, 2, pusList);
    spSign->SetName("HudWrongWaySign");
    MakePrelit(spSign, kWrongWayTexturePath);
    return spSign;
}

// The bar scaled by the animation position; its left end stays where the element stands.
SgPointer<SgNode> GaugeBar(const std::string& kSlot) {
    constexpr float h = 0.2f;
    SgPointer<SgNode> spBar = DemoNode(("Hud" + kSlot + "Gauge").c_str());
    spBar->AttachChild(PrelitBox(SgPoint3(h, 0.0f, 0.0f), h, 0.05f, SgColorA(0.95f, 0.8f, 0.1f, 1.0f),
                                 SgColorA(0.8f, 0.6f, 0.05f, 1.0f), false));
    spBar->SetTranslate(SgPoint3(-h, 0.0f, 0.0f));
    SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(2);
    if (pkKeys) {
        // Never quite 0: a zero scale has no inverse.
        pkKeys[0].m_fTime = 0.0f;
        pkKeys[0].m_fValue = 0.01f;
        pkKeys[1].m_fTime = kGaugeSeconds;
        pkKeys[1].m_fValue = 1.0f;
    }
    SgPointer<SgKeyframeController> spKeys = new SgKeyframeController;
    spKeys->SetScaleKeys(pkKeys, pkKeys ? 2 : 0, SG_KEY_LINEAR, true);
    spKeys->SetTarget(spBar);
    return spBar;
}

// Where each text stands on the panel (x -4..4 left to right, y -3..3 bottom to top). A text starts
// at its box's left edge, 0.45 left of its place, and a glyph is some 0.3 wide, so each place leaves
// room for the longest text before the next (three digits of speed before "MPH"). Laps and position
// top left, clear of the mirror at the top middle and of the sky beside it; money top right; the
// times in rows low on the left, above speed, turbo and damage over their bars along the bottom; the
// gear bottom right, remarks in the middle.
SgPoint3 TextPlace(const std::string& kSlot) {
    struct Place {
        const char* m_pcSlot;
        float m_fX;
        float m_fY;
    };
    constexpr Place kPlaces[] = {
        {"LapLabel", -3.4f, 2.6f},         {"CurrentLap", -2.35f, 2.6f},    {"LapSlash", -1.95f, 2.6f},
        {"LapCount", -1.65f, 2.6f},        {"PositionLabel", -3.4f, 2.1f},  {"CurrentPosition", -2.35f, 2.1f},
        {"PositionSlash", -1.95f, 2.1f},   {"PositionCount", -1.65f, 2.1f}, {"CurrentTimeLabel", -3.3f, -0.9f},
        {"CurrentTime", -1.6f, -0.9f},     {"LastTimeLabel", -3.3f, -1.3f}, {"LastTime", -1.6f, -1.3f},
        {"BestTimeLabel", -3.3f, -1.7f},   {"BestTime", -1.6f, -1.7f},      {"AmountOfMoneyLabel", 2.5f, 1.5f},
        {"AmountOfMoney", 3.4f, 1.5f},     {"SpeedText", -3.5f, -2.1f},     {"SpeedTypeText", -2.5f, -2.1f},
        {"TurboText", -1.3f, -2.1f},       {"DamageText", 0.4f, -2.1f},     {"CurrentGear", 3.6f, -1.9f},
        {"Remark", 0.2f, 0.8f},
    };
    for (const Place& kPlace : kPlaces) {
        if (kSlot == kPlace.m_pcSlot) return SgPoint3(kPlace.m_fX, kPlace.m_fY, 0.0f);
    }
    return SgPoint3(0.0f, 0.0f, 0.0f);
}

}  // namespace

std::vector<uint32_t> DemoWrongWayPixels() {
    constexpr uint32_t kRed = 0xC81414FFu;
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    constexpr int kScale = 2;
    constexpr int kBorder = 2;
    std::vector<uint32_t> kPixels(static_cast<size_t>(kWrongWayImageWidth * kWrongWayImageHeight), kRed);
    for (int y = 0; y < kWrongWayImageHeight; ++y) {
        for (int x = 0; x < kWrongWayImageWidth; ++x) {
            const bool bEdge = x < kBorder || y < kBorder || x >= kWrongWayImageWidth - kBorder || y >= kWrongWayImageHeight - kBorder;
            if (bEdge) kPixels[static_cast<size_t>(y * kWrongWayImageWidth + x)] = kWhite;
        }
    }
    // Centred: the last glyph's trailing gap does not count.
    const int iTextWidth = (6 * static_cast<int>(std::string(kWrongWayText).size()) - 1) * kScale;
    DrawDemoText(kPixels, kWrongWayImageWidth, (kWrongWayImageWidth - iTextWidth) / 2, (kWrongWayImageHeight - 7 * kScale) / 2,
                 kWrongWayText, kScale, kWhite);
    return kPixels;
}

const std::vector<std::string>& DemoOverlayAnimationSlots() {
    static const std::vector<std::string> kSlots = {"Speed", "Turbo", "Damage", "WrongWay", "CountDown"};
    return kSlots;
}

const std::vector<std::string>& DemoOverlayTextSlots() {
    static const std::vector<std::string> kSlots = {
        "CurrentLap",  "LapCount",       "LapLabel",    "LapSlash",         "PositionCount", "CurrentPosition",
        "PositionLabel", "PositionSlash", "AmountOfMoneyLabel", "AmountOfMoney", "SpeedText", "SpeedTypeText",
        "CurrentGear", "CurrentTime",    "CurrentTimeLabel", "LastTime",   "LastTimeLabel", "BestTime",
        "BestTimeLabel", "Remark",        "TurboText",   "DamageText"};
    return kSlots;
}

SgPointer<SgNode> BuildDemoOverlayScene(OverlayPart ePart) {
    SgPointer<SgNode> spRoot = DemoNode("DemoOverlay");
    // The camera looks down on the panel at z = 0 from above, x to the right and y up the screen.
    // The overlay's camera always draws over the whole screen: for a half, the view reaches as far
    // again beyond the panel's lower (upper) edge, so the panel fills the upper (lower) half.
    const float fTop = ePart == OverlayPart::Bottom ? 0.9f : 0.3f;
    const float fBottom = ePart == OverlayPart::Top ? -0.9f : -0.3f;
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName(kOverlayCameraName);
    spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 10.0f));
    spCamera->SetFrustum(SgFrustum(-0.4f, 0.4f, fTop, fBottom, 1.0f, 100.0f));
    spRoot->AttachChild(spCamera);
    spRoot->Update(0.0f);
    spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f));

    // The animated elements along the bottom edge, each a bar; the texts in rows above them.
    int iColumn = 0;
    for (const std::string& kSlot : DemoOverlayAnimationSlots()) {
        std::string kText = ElementText("OverlayElementAnimable", kSlot);
        // The animation's frames are thirtieths of a second.
        if (IsGauge(kSlot)) kText += "[Animations]\r\nValue=0," + std::to_string(static_cast<int>(kGaugeSeconds * 30.0f)) + "\r\n";
        SgPointer<SgNode> spElement = DemoNode(("Hud" + kSlot).c_str(), kText.c_str());
        spElement->SetTranslate(SgPoint3(-3.0f + 1.5f * static_cast<float>(iColumn++), -2.5f, 0.0f));
        if (IsGauge(kSlot)) {
            spElement->AttachChild(GaugeBar(kSlot));
        } else {
            spElement->AttachChild(WrongWaySign());
            spElement->SetTranslate(kWrongWayPlace);
        }
        spRoot->AttachChild(spElement);
    }
    for (const std::string& kSlot : DemoOverlayTextSlots()) {
        SgPointer<SgNode> spElement =
            DemoNode(("Hud" + kSlot).c_str(), ElementText("OverlayElementAnimableText", kSlot).c_str());
        spElement->AttachChild(TextBox(kSlot));
        spElement->SetTranslate(TextPlace(kSlot));
        spRoot->AttachChild(spElement);
    }
    spRoot->Update(0.0f);
    return spRoot;
}

std::string DemoDirectorIniText() {
    // Per role: laps, position, money, damage, turbo, the lap times, and the time left instead of
    // them. The countdown element is the countdown phase's to show, so it starts hidden.
    struct Indicators {
        const char* m_pcRole;
        int m_iLap, m_iPosition, m_iMoney, m_iDamage, m_iNitro, m_iTime, m_iTimeLeft;
    };
    constexpr Indicators kRoles[] = {
        {"Racer", 1, 1, 0, 1, 1, 1, 0},    {"TimeTrial", 1, 0, 0, 1, 1, 1, 0}, {"Duel", 1, 1, 0, 1, 1, 1, 0},
        {"Cop", 0, 0, 0, 1, 1, 0, 1},      {"Fugitive", 0, 0, 0, 1, 1, 0, 1}, {"Checkpoint", 1, 0, 0, 1, 1, 0, 1},
        {"Endurance", 1, 1, 0, 1, 1, 1, 0},
    };
    std::string kText;
    for (const Indicators& kRole : kRoles) {
        kText += VeskString::Format("[Indicators %s]\r\nLap=%d\r\nPosition=%d\r\nMoney=%d\r\nCountdown=0\r\nDamage=%d\r\n"
                                    "Nitro=%d\r\nTime=%d\r\nTimeLeft=%d\r\n\r\n",
                                    kRole.m_pcRole, kRole.m_iLap, kRole.m_iPosition, kRole.m_iMoney, kRole.m_iDamage,
                                    kRole.m_iNitro, kRole.m_iTime, kRole.m_iTimeLeft)
                     .GetText();
    }
    // A split screen's first player (the upper half) reads the play mode's key, the second player
    // (the lower half) the key with "2".
    kText += "[Overlay Two player]\r\n";
    for (const char* pcPlayMode : {"Race", "TimeTrial", "Duel", "VersusCop"}) {
        kText += VeskString::Format("%s=%s\r\n%s2=%s\r\n", pcPlayMode, kOverlayTopSceneName, pcPlayMode,
                                    kOverlayBottomSceneName)
                     .GetText();
    }
    return kText;
}

bool WriteOverlayScene(const std::string& kRoot) {
    bool bScenes = true;
    const struct {
        OverlayPart ePart;
        const char* pcPath;
    } kScenes[] = {{OverlayPart::Whole, kOverlayScenePath},
                   {OverlayPart::Top, kOverlayTopScenePath},
                   {OverlayPart::Bottom, kOverlayBottomScenePath}};
    for (const auto& kScene : kScenes) {
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(BuildDemoOverlayScene(kScene.ePart));
        bScenes = WriteFile(kRoot, kScene.pcPath, kWriter.Write()) && bScenes;
    }
    bScenes = WriteFile(kRoot, kWrongWayTexturePath,
                        TgaImageBytes(kWrongWayImageWidth, kWrongWayImageHeight, 32, DemoWrongWayPixels())) &&
              bScenes;
    return WriteFile(kRoot, kDirectorIniPath, DemoDirectorIniText()) && bScenes;
}

}  // namespace PelvorDemoData
