#include "tools/demodata/PelvorDemoOverlay.h"

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"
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

}  // namespace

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

SgPointer<SgNode> BuildDemoOverlayScene() {
    SgPointer<SgNode> spRoot = DemoNode("DemoOverlay");
    // The camera looks down on the panel at z = 0 from above, x to the right and y up the screen.
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName(kOverlayCameraName);
    spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 10.0f));
    spCamera->SetFrustum(SgFrustum(-0.4f, 0.4f, 0.3f, -0.3f, 1.0f, 100.0f));
    spRoot->AttachChild(spCamera);
    spRoot->Update(0.0f);
    spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f));

    // The animated elements along the bottom edge, each a bar; the texts in rows above them.
    int iColumn = 0;
    for (const std::string& kSlot : DemoOverlayAnimationSlots()) {
        SgPointer<SgNode> spElement =
            DemoNode(("Hud" + kSlot).c_str(), ElementText("OverlayElementAnimable", kSlot).c_str());
        spElement->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 0.2f, 0.05f, SgColorA(0.95f, 0.8f, 0.1f, 1.0f),
                                         SgColorA(0.8f, 0.6f, 0.05f, 1.0f), false));
        spElement->SetTranslate(SgPoint3(-3.0f + 1.5f * static_cast<float>(iColumn++), -2.5f, 0.0f));
        spRoot->AttachChild(spElement);
    }
    int iText = 0;
    for (const std::string& kSlot : DemoOverlayTextSlots()) {
        SgPointer<SgNode> spElement =
            DemoNode(("Hud" + kSlot).c_str(), ElementText("OverlayElementAnimableText", kSlot).c_str());
        spElement->AttachChild(TextBox(kSlot));
        spElement->SetTranslate(
            SgPoint3(-3.5f + 1.0f * static_cast<float>(iText % 8), 2.5f - 0.5f * static_cast<float>(iText / 8), 0.0f));
        ++iText;
        spRoot->AttachChild(spElement);
    }
    spRoot->Update(0.0f);
    return spRoot;
}

bool WriteOverlayScene(const std::string& kRoot) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(BuildDemoOverlayScene());
    return WriteFile(kRoot, kOverlayScenePath, kWriter.Write());
}

}  // namespace PelvorDemoData
