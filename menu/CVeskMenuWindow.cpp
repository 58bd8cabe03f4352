#include "menu/CVeskMenuWindow.h"

#include <strings.h>

constinit const SgRuntimeType CVeskMenuWindow::ms_RTTI("CVeskMenuWindow", &CVeskMenuControl::ms_RTTI);

CVeskMenuWindow::~CVeskMenuWindow() = default;

CVeskMenuControlField* CVeskMenuWindow::FindField(const char* pcName) const {
    for (int i = 0; pcName && i < m_kFields.GetCount(); ++i)
        if (strcasecmp(m_kFields[i]->GetName().GetText(), pcName) == 0) return m_kFields[i];
    return nullptr;
}
