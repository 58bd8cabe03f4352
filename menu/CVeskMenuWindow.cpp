#include "menu/CVeskMenuWindow.h"

#include <strings.h>

#include <cstring>

#include "menu/CVeskMenuLevel.h"
#include "shell/CVeskSgApplication.h"

CVeskMenuWindowType::~CVeskMenuWindowType() = default;

constinit const SgRuntimeType CVeskMenuWindow::ms_RTTI("CVeskMenuWindow", &CVeskMenuControl::ms_RTTI);

CVeskMenuWindow::CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuControl(kName, pkType) {}

CVeskMenuWindow::~CVeskMenuWindow() {
    m_kCameras.Clear();
    for (int i = 0; i < m_kEvents.GetCount(); ++i) delete m_kEvents[i];
    m_kEvents.Clear(true);
}

void CVeskMenuWindow::Create(CVeskMenuLevel* pkLevel) {
    // Controls made below the window bound their fields when they were created; the level's own
    // controls are found by name.
    for (int i = 0; pkLevel && i < m_kControlFields.GetCount(); ++i) {
        CVeskMenuControlField* pkField = m_kControlFields[i];
        if (pkField->GetControl()) continue;
        CVeskMenuControl* pkControl = pkLevel->FindControl(pkField->GetName().GetText());
        if (!pkControl) continue;
        pkField->Bind(pkControl, nullptr);
        pkControl->SetField(pkField);
    }
    BindEvents();
    ShowControl(nullptr);
}

void CVeskMenuWindow::UpdateWindow(const CVeskGameFrameInfo&) {}

void CVeskMenuWindow::ShowControl(CVeskMenuControl* pkControl) {
    if (pkControl) {
        pkControl->Show(true);
        return;
    }
    m_bShown = true;
    SendEvent("Show");
}

bool CVeskMenuWindow::SendEvent(const char* pcEvent) {
    for (int i = 0; i < m_kEvents.GetCount(); ++i) {
        if (pcEvent && strcmp(m_kEvents[i]->m_kName.GetText(), pcEvent) == 0) {
            if (m_kEvents[i]->m_pfnHandler) m_kEvents[i]->m_pfnHandler(this);
            return true;
        }
    }
    return false;
}

void CVeskMenuWindow::BindEvent(const char* pcEvent, EventHandler pfnHandler) {
    auto* pkEvent = new Event;
    pkEvent->m_kName = VeskString(pcEvent);
    pkEvent->m_pfnHandler = pfnHandler;
    m_kEvents.Add(pkEvent);
}

void CVeskMenuWindow::CollectCameras(SgAVObject* pkSceneRoot) {
    m_kCameras.Clear();
    SgNode* pkRoot = SgDynamicCast<SgNode>(pkSceneRoot);
    if (!pkRoot) return;
    CVeskSgApplication* pkApplication = GetVeskApplication();
    m_kCameras.Attach(pkRoot, pkApplication ? pkApplication->GetRenderer() : nullptr, false);
}

CVeskMenuControlField* CVeskMenuWindow::FindField(const char* pcName) const {
    for (int i = 0; pcName && i < m_kControlFields.GetCount(); ++i)
        if (strcasecmp(m_kControlFields[i]->GetName().GetText(), pcName) == 0) return m_kControlFields[i];
    return nullptr;
}
