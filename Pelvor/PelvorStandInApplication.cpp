#include "Pelvor/PelvorStandInApplication.h"

#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Display.h"
#include "shell/SgAppRunner.h"

namespace {

constexpr const char* kIniFile = "Pelvor.ini";

}  // namespace

PelvorStandInApplication::PelvorStandInApplication() : CVeskSgApplication(3, "Pelvor", kIniFile, 640, 480) {
    SgTextureQuality::SetApplicationIni(kIniFile);
    SgTextureQuality::Install(&SgTextureQuality::ApplicationGetTextureReductionFactor);
}

PelvorStandInApplication::~PelvorStandInApplication() { SgTextureQuality::Install(nullptr); }

void PelvorStandInApplication::OnIdle() {
    // Presenting the frame keeps the pace (at most 26 frames a second).
    CVeskSgApplication::OnIdle();
    ++m_iFramesRun;
    if (Win32IsHeadless() && m_iFramesRun == kHeadlessFrames) {
        VeskDebugLog("Pelvor: no one can see the window; the stand-in application ends by itself");
        PostQuitToMainWindow();
    }
}

bool PelvorStandInApplication::CreateRenderer() {
    CVeskIniFile* pkIni = GetApplicationIni();
    if (pkIni && pkIni->GetInt("RenderOptionsPC", "ShowDialog", 0) != 0) return SgApplication::CreateRenderer();
    if (CVeskSgApplication::CreateRenderer()) return true;
    VeskDebugLog(GetRendererErrorText().GetText());
    return false;
}

void PelvorStandInApplication::OnRendererSettingsDefault(CVeskSgRendererSettings& kSettings) {
    kSettings.m_bFullScreen = false;
}

SgApplication* PelvorStandInApplication::Create() { return new PelvorStandInApplication; }
