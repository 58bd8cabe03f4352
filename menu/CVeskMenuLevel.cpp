#include "menu/CVeskMenuLevel.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/CVeskMenuTextType.h"
#include "menu/CVeskMenuWindow.h"
#include "shell/CVeskSgScene.h"

CVeskMenuLevel::CVeskMenuLevel() : CVeskGameLevel(false, nullptr) {}

CVeskMenuLevel::~CVeskMenuLevel() {
    m_kWindows.Clear(true);
    m_kControls.Clear(true);
}

void CVeskMenuLevel::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel::Update(kInfo);
    for (int i = 0; i < m_kWindows.GetCount(); ++i) {
        if (auto* pkWindow = static_cast<CVeskMenuWindow*>(m_kWindows[i].Get())) pkWindow->UpdateWindow(kInfo);
    }
}

void CVeskMenuLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    if (iPass == 0) CVeskGameLevel::Render(kInfo, iPass);
}

void CVeskMenuLevel::RegisterControlTypes() {
    auto* pkText = new CVeskMenuTextType;
    if (!RegisterObjectType(pkText)) delete pkText;
}

void CVeskMenuLevel::LoadFonts(const CVeskGameFrameInfo&) {}

bool CVeskMenuLevel::LoadScene(const char* pcPath) {
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    VeskString kError;
    if (!pcPath || !spScene->Load(pcPath, kError, false)) return false;
    SetScene(spScene.Get());
    m_kControls.Clear(true);
    CollectControls(spScene->GetRoot());
    return true;
}

void CVeskMenuLevel::CollectControls(SgAVObject* pkObject) {
    if (!pkObject) return;
    CVeskRCPtr<CVeskIniFile> spIni = ParseNodeIni(pkObject);
    VeskString kType;
    spIni->GetString(kType, "General", "Type", "");
    const char* pcName = pkObject->GetName() ? pkObject->GetName() : "";
    CVeskMenuControl* pkControl = nullptr;
    if (strcmp(kType.GetText(), CVeskMenuControlLabel::TYPE_NAME) == 0) {
        pkControl = new CVeskMenuControlLabel(VeskString(pcName), pkObject);
    } else if (strcmp(kType.GetText(), CVeskMenuControlSlider::TYPE_NAME) == 0) {
        pkControl = new CVeskMenuControlSlider(VeskString(pcName), pkObject);
    }
    if (pkControl) {
        pkControl->ReadSettings(spIni.Get());
        m_kControls.Add(CVeskObjectRef(pkControl));
    }
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) CollectControls(pkNode->GetAt(i));
    }
}

void CVeskMenuLevel::FinishCreation(const CVeskGameFrameInfo& kInfo) { FinishObjectCreation(kInfo); }

CVeskMenuControl* CVeskMenuLevel::FindControl(const char* pcName) const {
    for (int i = 0; i < m_kControls.GetCount(); ++i) {
        auto* pkControl = static_cast<CVeskMenuControl*>(m_kControls[i].Get());
        if (pkControl && pcName && strcmp(pkControl->GetName().GetText(), pcName) == 0) return pkControl;
    }
    return nullptr;
}

void CVeskMenuLevel::AddWindow(CVeskMenuWindow* pkWindow) {
    if (!pkWindow) return;
    AddObject(pkWindow);
    m_kWindows.Add(CVeskObjectRef(pkWindow));
}
