#pragma once
// A list of font texts, each held with a reference and given an id. The application's manager is
// its queue of texts to draw in the current frame (drawn and emptied by every render); each text
// window keeps its lines in one.
#include <vector>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgFontText.h"

class CVeskSgFontTextMgr : public CVeskObjectVirtual {
public:
    explicit CVeskSgFontTextMgr(int iTextMode = CVeskSgFontText::MODE_POLYGONS) : m_iTextMode(iTextMode) {}
    ~CVeskSgFontTextMgr() override;

    // Gives the text the next id and appends it; returns the id.
    int AddText(CVeskSgFontText* pkText);
    // The text of that id, or null.
    CVeskSgFontText* FindText(int iId) const;
    // Lets the text of that id go; false when there is none.
    bool RemoveText(int iId);
    // Draws every text that has a camera and is shown, then lets them all go.
    void DrawQueue();
    void ReleaseQueue() { m_kTexts.clear(); }

    int GetTextCount() const { return static_cast<int>(m_kTexts.size()); }
    CVeskSgFontText* GetTextAt(int i) const { return m_kTexts[static_cast<size_t>(i)].Get(); }
    int GetTextMode() const { return m_iTextMode; }
    CVeskSgFont* GetFont() const { return m_spFont.Get(); }
    void SetFont(CVeskSgFont* pkFont) { m_spFont = pkFont; }

private:
    std::vector<CVeskRCPtr<CVeskSgFontText>> m_kTexts;
    CVeskRCPtr<CVeskSgFont> m_spFont;
    int m_iTextMode;
    int m_iNextId = 0;
};
