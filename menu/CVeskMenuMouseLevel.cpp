#include "menu/CVeskMenuMouseLevel.h"

#include "shell/CVeskSgScene.h"

CVeskMenuMouseLevel::CVeskMenuMouseLevel() : CVeskGameLevel(false, nullptr) {
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    SetScene(spScene.Get());
}

CVeskMenuMouseLevel::~CVeskMenuMouseLevel() = default;

void CVeskMenuMouseLevel::Update(const CVeskGameFrameInfo& kInfo) {
    ++m_iUpdates;
    m_pkLastUpdateLevel = kInfo.m_pkLevel;
    CVeskGameLevel::Update(kInfo);
}

void CVeskMenuMouseLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    ++m_iRenders;
    CVeskGameLevel::Render(kInfo, iPass);
}
