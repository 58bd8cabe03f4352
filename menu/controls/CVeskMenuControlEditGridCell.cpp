/*
 * Builds the edit grid's cells and the animation reference they queue. Each cell owns a manager
 * bound to its node. Selecting a cell queues references that copy the grid's named range when it
 * is played. A shown character is written into every menu text found under the cell's node. The
 * references hold the grid as a plain pointer, so the cell's destructor clears its queue.
 */
#include "menu/controls/CVeskMenuControlEditGridCell.h"

#include "menu/controls/CVeskMenuControlEditGrid.h"
#include "menu/text/CVeskMenuTextGenerator.h"

constinit const SgRuntimeType CVeskMenuControlEditGridCell::ms_RTTI("CVeskMenuControlEditGridCell",
                                                                    &CVeskMenuObject::ms_RTTI);

CVeskMenuAnimationEditGridRef::~CVeskMenuAnimationEditGridRef() = default;

CVeskMenuAnimation* CVeskMenuAnimationEditGridRef::GetAnimation() {
    // The copy from an earlier play is dropped first, so a failed lookup leaves nothing held and
    // each play starts from the grid's current range.
    m_spAnimation.Release();
    CVeskMenuAnimationManager* pkGridManager = m_pkGrid ? m_pkGrid->GetAnimationManager() : nullptr;
    const CVeskMenuAnimation* pkRange = pkGridManager ? pkGridManager->FindAnimation(GetName().GetText()) : nullptr;
    if (!pkRange) return nullptr;
    // A fresh copy is made for each play, so the cell's manager plays its own instance over the
    // grid's frames rather than the grid's animation object.
    m_spAnimation = new CVeskMenuAnimation(pkRange->GetName(), pkRange->GetStartFrame(), pkRange->GetEndFrame(),
                                           pkRange->GetDuration());
    return m_spAnimation.Get();
}

CVeskMenuControlEditGridCell::CVeskMenuControlEditGridCell(SgNode* pkNode, int32_t iColumn, int32_t iRow)
    : m_spAnimationManager(new CVeskMenuAnimationManager), m_spNode(pkNode), m_iColumn(iColumn), m_iRow(iRow) {
    // Binding the manager to the cell's node is what makes the grid's ranges move this cell.
    m_spAnimationManager->SetSceneNode(pkNode);
}

CVeskMenuControlEditGridCell::~CVeskMenuControlEditGridCell() {
    // The queued references name the grid; they go with the cell.
    if (m_spAnimationManager.IsValid()) m_spAnimationManager->ClearAnimations();
}

void CVeskMenuControlEditGridCell::Select(CVeskMenuControlEditGrid* pkGrid) {
    // The flag makes the call idempotent: selecting a selected cell would otherwise queue a second
    // "Select" and "Selected" pair behind the looping one.
    if (m_bSelected) return;
    m_bSelected = true;
    m_spAnimationManager->QueueRef(new CVeskMenuAnimationEditGridRef("Select", pkGrid, false, false, false));
    m_spAnimationManager->QueueRef(new CVeskMenuAnimationEditGridRef("Selected", pkGrid, true, true, false));
}

void CVeskMenuControlEditGridCell::Deselect(CVeskMenuControlEditGrid* pkGrid) {
    if (!m_bSelected) return;
    m_bSelected = false;
    m_spAnimationManager->QueueRef(new CVeskMenuAnimationEditGridRef("Deselect", pkGrid, false, false, false));
}

void CVeskMenuControlEditGridCell::ShowCharacter(char cCharacter, CVeskMenuTextFinder pfnFindText) {
    // The character is kept even without a node or finder, so GetShownCharacter still reports it
    // for cells the scene lacks.
    m_cShown = cCharacter;
    if (!m_spNode || !pfnFindText) return;
    ShowOnNode(m_spNode, VeskString(cCharacter, 1), pfnFindText, 0);
}

void CVeskMenuControlEditGridCell::ShowOnNode(SgNode* pkNode, const VeskString& kText, CVeskMenuTextFinder pfnFindText,
                                              int iDepth) {
    // Bounded like every walk over a loaded scene: a damaged file must not exhaust the stack.
    if (!pkNode || iDepth > 256) return;
    if (CVeskMenuTextGenerator* pkText = pfnFindText(pkNode)) {
        // The id first: a generator may take the id's text at once.
        pkText->SetTextID(-1);
        pkText->SetText(kText);
        pkText->Generate();
    }
    // Recursing into every child lets texts nested at any depth under the cell's node show the
    // character; a child the cast rejects reaches the null check and ends there.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        ShowOnNode(SgDynamicCast<SgNode>(pkNode->GetAt(i)), kText, pfnFindText, iDepth + 1);
}
