#pragma once
// The queue of texts to draw in the current frame; the application draws it once per render and
// empties it.
#include <vector>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgFontText.h"

class CVeskSgFontTextMgr {
public:
    explicit CVeskSgFontTextMgr(int iTextMode = 0) : m_iTextMode(iTextMode) {}

    // Queued with a reference.
    void QueueText(CVeskSgFontText* pkText) { m_kQueue.emplace_back(pkText); }
    int GetQueuedCount() const { return static_cast<int>(m_kQueue.size()); }
    // Draws every queued text, then releases them.
    void DrawQueue();
    void ReleaseQueue() { m_kQueue.clear(); }
    int GetTextMode() const { return m_iTextMode; }

private:
    int m_iTextMode;
    std::vector<CVeskRCPtr<CVeskSgFontText>> m_kQueue;
};
