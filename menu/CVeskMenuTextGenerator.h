#pragma once
// Lays a text out in the quad a menu scene places for it. Until the menu framework's generator
// comes, it keeps its node, its text and whether the text changed since the last generation;
// Generate counts the generations it would have made.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;

class CVeskMenuTextGenerator {
public:
    void Bind(SgAVObject* pkNode) { m_spNode = pkNode; }
    SgAVObject* GetNode() const { return m_spNode; }
    // Settings from a "Properties" section; the stand-in takes the "Text" entry when there is one.
    void ReadSettings(const CVeskIniSection* pkSection);
    void SetText(const VeskString& kText);
    // The text of the number in the current language (empty for a number it lacks).
    void SetTextID(int32_t iTextId);
    const VeskString& GetText() const { return m_kText; }
    // Rebuilds the glyphs when the text changed since the last time.
    void Generate();
    int GetGenerationCount() const { return m_iGenerations; }

private:
    SgPointer<SgAVObject> m_spNode;
    VeskString m_kText;
    bool m_bChanged = true;
    int m_iGenerations = 0;
};
