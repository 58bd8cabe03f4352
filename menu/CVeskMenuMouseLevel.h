#pragma once
// The level of the menu's mouse cursor, with a scene of its own. For now it only keeps that scene
// and remembers how it was driven; the cursor and its controls come with the mouse support.
#include "game/objects/CVeskGameLevel.h"

class CVeskMenuMouseLevel : public CVeskGameLevel {
public:
    CVeskMenuMouseLevel();
    ~CVeskMenuMouseLevel() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;

    int GetUpdateCount() const { return m_iUpdates; }
    int GetRenderCount() const { return m_iRenders; }
    // The level the last update's frame information named.
    CVeskGameLevel* GetLastUpdateLevel() const { return m_pkLastUpdateLevel; }

private:
    int m_iUpdates = 0;
    int m_iRenders = 0;
    CVeskGameLevel* m_pkLastUpdateLevel = nullptr;
};
