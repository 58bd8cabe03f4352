#include "menu/CVeskMenuWindow.h"

#include <strings.h>

#include <cstring>

#include "menu/CVeskMenuLevel.h"

CVeskMenuWindowType::~CVeskMenuWindowType() = default;

constinit const SgRuntimeType CVeskMenuWindow::ms_RTTI("CVeskMenuWindow", &CVeskMenuControl::ms_RTTI);

CVeskMenuWindow::CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuControl(kName, pkType) {}

CVeskMenuWindow::~CVeskMenuWindow() {
    m_kFields.Clear(true);
    for (int i = 0; i < m_kEvents.GetCount(); ++i) delete m_kEvents[i];
    m_kEvents.Clear(true);
}

const char* const* CVeskMenuWindow::FieldNames(int& iCount) const {
    iCount = 0;
    return nullptr;
}

void CVeskMenuWindow::Create(CVeskMenuLevel* pkLevel) {
    m_kFields.Clear(true);
    int iCount = 0;
    const char* const* ppcNames = FieldNames(iCount);
    for (int i = 0; i < iCount; ++i) {
        m_kFields.Add(CVeskObjectRef(pkLevel ? pkLevel->FindControl(ppcNames[i]) : nullptr));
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

CVeskMenuControlField* CVeskMenuWindow::FindField(const char* pcName) const {
    for (int i = 0; pcName && i < m_kControlFields.GetCount(); ++i)
        if (strcasecmp(m_kControlFields[i]->GetName().GetText(), pcName) == 0) return m_kControlFields[i];
    return nullptr;
}
