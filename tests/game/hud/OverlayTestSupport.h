#pragma once
// Fixtures of the head-up display: overlay scenes written with the scene writer, a scripted car,
// an application whose renderer records, and the language texts the display names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/hud/CAppOverlayVehicleReader.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace OverlayTest {

// Where the overlay camera stands, so that its frames are told from the view's in a renderer log.
constexpr float kCameraHeight = 777.0f;

// An overlay element node of the type ("OverlayElementAnimable" or "OverlayElementAnimableText")
// named by its entity.
inline SgPointer<SgNode> Element(const std::string& kNode, const char* pcType, const char* pcEntity) {
    const std::string kIni = std::string("[General]\nType=") + pcType + "\n[Properties]\nOverlayEntity=" + pcEntity +
                             "\n[Animations]\nMove=0,30\n";
    return MakeNode(kNode.c_str(), kIni.c_str());
}

inline SgPointer<SgCamera> OverlayCamera() {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName("OverlayCamera");
    spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, kCameraHeight));
    return spCamera;
}

// Every element of the display, one node each, after the camera and a shape.
inline SgPointer<SgNode> FullOverlay(bool bCamera = true) {
    static const char* const kapcAnimations[] = {"Speed", "Turbo", "Damage", "WrongWay", "CountDown"};
    static const char* const kapcTexts[] = {
        "CurrentLap", "LapCount", "LapLabel", "LapSlash", "PositionCount", "CurrentPosition",
        "PositionLabel", "PositionSlash", "AmountOfMoneyLabel", "AmountOfMoney", "SpeedText", "SpeedTypeText",
        "CurrentGear", "CurrentTime", "CurrentTimeLabel", "LastTime", "LastTimeLabel", "BestTime",
        "BestTimeLabel", "Remark", "TurboText", "DamageText"};
    SgPointer<SgNode> spRoot = MakeNode("Overlay");
    if (bCamera) spRoot->AttachChild(OverlayCamera());
    // Something to draw: a pass with nothing in it would not reach an accumulator.
    spRoot->AttachChild(MakeTriangles("Backdrop", 1));
    for (const char* pcName : kapcAnimations)
        spRoot->AttachChild(Element(std::string("a") + pcName, "OverlayElementAnimable", pcName));
    for (const char* pcName : kapcTexts)
        spRoot->AttachChild(Element(std::string("t") + pcName, "OverlayElementAnimableText", pcName));
    return spRoot;
}

// The texts by number: "T<number>".
inline void LoadLanguageTexts() {
    CVeskRCPtr<CVeskIniFile> spTexts = new CVeskIniFile(VeskString("Langstrings.INI"));
    CVeskIniStringReader kReader(
        VeskString("[TEXT]\n1018=T1018\n30006=T30006\n30012=T30012\n30013=T30013\n30027=T30027\n"));
    spTexts->Parse(kReader);
    CVeskLanguage::GetInstance()->Load(spTexts.Get());
}

inline CVeskRCPtr<CVeskIniFile> IniText(const char* pcPath, const char* pcText) {
    CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFile(VeskString(pcPath));
    CVeskIniStringReader kReader{VeskString(pcText)};
    spFile->Parse(kReader);
    return spFile;
}

// The keys of the section in order ("" entries for a missing section).
inline std::vector<std::string> Keys(const CVeskIniFile* pkFile, const char* pcSection) {
    std::vector<std::string> kKeys;
    const CVeskIniSection* pkSection = pkFile ? pkFile->FindSection(pcSection) : nullptr;
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
        const std::string kEntry = pkSection->GetEntry(i)->GetText();
        kKeys.push_back(kEntry.substr(0, kEntry.find('=')));
    }
    return kKeys;
}

// A car whose readings the test writes.
class ScriptedCar : public CAppOverlayVehicleReader {
public:
    void Read(CVeskGameObject*, const CVeskGameFrameInfo&, CAppOverlayVehicleReadings& kOut) override { kOut = m_kNow; }
    CAppOverlayVehicleReadings m_kNow;
};

// The application of the game data fixture, but with a renderer that records; scenes loaded from
// now on hand it to their cameras.
class RecordingApplication : public CVeskSgApplication {
public:
    explicit RecordingApplication(SgRenderer* pkRenderer) : CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480) {
        m_spRenderer = pkRenderer;
    }
};

// Tells which cameras accumulated.
class CameraAccumulator : public SgAccumulator {
public:
    bool StartAccumulating(SgCamera* pkCamera) override {
        m_kCameras.push_back(pkCamera);
        return SgAccumulator::StartAccumulating(pkCamera);
    }
    std::vector<SgCamera*> m_kCameras;
};

}  // namespace OverlayTest
