#pragma once
// One cell of an edit grid: a named node of the grid's scene part with an animation manager of its
// own, which plays the grid's "Select", "Selected" and "Deselect" ranges on the cell's node, and the
// character the cell shows in the menu texts placed on it. A cell whose node the scene lacks still
// keeps its character and selection; its animations then move nothing.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"

class CVeskMenuControlEditGrid;
class CVeskMenuTextGenerator;

// The generator of the menu text bound to a scene node, or null when none is.
using CVeskMenuTextFinder = CVeskMenuTextGenerator* (*)(SgAVObject* pkNode);

// Plays a copy of the grid's own range of the name on the cell's manager, so that every cell moves
// over the frames the grid's node text defines once.
class CVeskMenuAnimationEditGridRef : public CVeskMenuAnimationNameRef {
public:
    CVeskMenuAnimationEditGridRef(const VeskString& kName, CVeskMenuControlEditGrid* pkGrid, bool bLoop,
                                  bool bInterruptible, bool bHurry)
        : CVeskMenuAnimationNameRef(kName, bLoop, bInterruptible, bHurry), m_pkGrid(pkGrid) {}
    ~CVeskMenuAnimationEditGridRef() override;

    // Null when the grid has no range of the name: the reference then plays nothing.
    CVeskMenuAnimation* GetAnimation() override;
    void OnFinish() override { m_spAnimation.Release(); }

private:
    CVeskMenuControlEditGrid* m_pkGrid;
    CVeskRCPtr<CVeskMenuAnimation> m_spAnimation;
};

class CVeskMenuControlEditGridCell : public CVeskMenuObject {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlEditGridCell(SgNode* pkNode, int32_t iColumn, int32_t iRow);
    ~CVeskMenuControlEditGridCell() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

    // "Select" once, then "Selected" looping until something else waits; nothing when selected.
    void Select(CVeskMenuControlEditGrid* pkGrid);
    // "Deselect"; nothing when not selected.
    void Deselect(CVeskMenuControlEditGrid* pkGrid);
    // Writes the one-character text into every menu text on the cell's node and below it.
    void ShowCharacter(char cCharacter, CVeskMenuTextFinder pfnFindText);

    CVeskMenuAnimationManager* GetAnimationManager() const { return m_spAnimationManager.Get(); }
    SgNode* GetNode() const { return m_spNode; }
    int32_t GetColumn() const { return m_iColumn; }
    int32_t GetRow() const { return m_iRow; }
    char GetShownCharacter() const { return m_cShown; }
    bool IsSelected() const { return m_bSelected; }

private:
    void ShowOnNode(SgNode* pkNode, const VeskString& kText, CVeskMenuTextFinder pfnFindText, int iDepth);

    CVeskRCPtr<CVeskMenuAnimationManager> m_spAnimationManager;
    SgPointer<SgNode> m_spNode;
    int32_t m_iColumn;
    int32_t m_iRow;
    char m_cShown = 0;
    bool m_bSelected = false;
};
