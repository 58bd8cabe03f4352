/*
 * Runs a grid keyboard. Cells named "<name>Cell_CC_RR" (column, then row) show the characters of
 * "Characters" row by row, and cells named "<name>Char_NN" show the typed text, with the blank
 * after its end. OnWindowCreated builds both cell lists from the scene node, clamps the cursor and
 * the text position, fills the cells and selects the cursor cell and the next text cell. Arrow
 * actions move the cursor with wrap-around, and Select and key presses go through TypeCharacter
 * and its typing-event veto. Update advances each cell's animation manager, and ReleaseCells drops
 * the cells on detach and destruction.
 */
#include "menu/controls/CVeskMenuControlEditGrid.h"

#include <algorithm>
#include <cctype>

#include "input/CVeskKeyboardDevice.h"
#include "menu/text/CVeskMenuText.h"

constinit const SgRuntimeType CVeskMenuControlEditGrid::ms_RTTI("CVeskMenuControlEditGrid",
                                                                &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuControlEditGridType::~CVeskMenuControlEditGridType() = default;

CVeskMenuTextGenerator* CVeskMenuControlEditGridType::FindMenuText(SgAVObject* pkNode) {
    // A null node, a node without a game object or one that is not menu text gives no generator.
    auto* pkText = pkNode ? dynamic_cast<CVeskMenuText*>(CVeskGameObject::FromNode(pkNode)) : nullptr;
    return pkText ? &pkText->GetGenerator() : nullptr;
}

CVeskMenuControlEditGrid::CVeskMenuControlEditGrid(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      m_spBackSpace(new CVeskMenuPropertyChar("BackSpace", '~', false)),
      m_spCharacters(new CVeskMenuPropertyString("Characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890", false)),
      m_spTextLength(new CVeskMenuPropertyInt("TextLength", 8, false)),
      m_spColCount(new CVeskMenuPropertyInt("ColCount", 6, false)),
      m_spRowCount(new CVeskMenuPropertyInt("RowCount", 6, false)) {
    m_spBackSpace->SetOwner(this);
    m_spCharacters->SetOwner(this);
    m_spTextLength->SetOwner(this);
    m_spColCount->SetOwner(this);
    m_spRowCount->SetOwner(this);
}

CVeskMenuControlEditGrid::~CVeskMenuControlEditGrid() {
    ReleaseCells();
    m_kCursorEvents.Clear(true);
    m_kTypingEvents.Clear(true);
}

void CVeskMenuControlEditGrid::ReleaseCells() {
    m_kGridCells.Clear(true);
    m_kCharacterCells.Clear(true);
}

void CVeskMenuControlEditGrid::DetachRelations() {
    // The cells' queued references name this grid, and the cells hold nodes of the level's scene.
    ReleaseCells();
    CVeskMenuControlInteractive::DetachRelations();
}

int32_t CVeskMenuControlEditGrid::GetColumnCount() const {
    // Clamping to at least 1 keeps the modulo steps in OnActionPressed from dividing by zero.
    return std::clamp(m_spColCount->Get(2), int32_t{1}, kMaxCellsPerLine);
}

int32_t CVeskMenuControlEditGrid::GetRowCount() const {
    return std::clamp(m_spRowCount->Get(2), int32_t{1}, kMaxCellsPerLine);
}

int32_t CVeskMenuControlEditGrid::GetTextLength() const {
    // A length of 0 is allowed and means nothing can be typed.
    return std::clamp(m_spTextLength->Get(2), int32_t{0}, kMaxCellsPerLine);
}

int CVeskMenuControlEditGrid::FindCharacter(char cCharacter) const {
    const VeskString& kCharacters = m_spCharacters->Get(2);
    // A zero character never matches, so keys without a character are passed on.
    for (int i = 0; cCharacter != 0 && i < kCharacters.GetLength(); ++i) {
        if (MenuSameCharacter(kCharacters.GetAt(i), cCharacter)) return i;
    }
    return -1;
}

CVeskMenuControlEditGridCell* CVeskMenuControlEditGrid::GetGridCell(int32_t iColumn, int32_t iRow) const {
    const int32_t iColumns = GetColumnCount();
    // The row is not checked against the row count; the 64-bit index is checked against the list
    // instead. Example: with 6 columns, column 2, row 3 is index 20.
    if (iColumn < 0 || iColumn >= iColumns || iRow < 0) return nullptr;
    const int64_t iIndex = static_cast<int64_t>(iRow) * iColumns + iColumn;
    return iIndex < m_kGridCells.GetCount() ? m_kGridCells[static_cast<int>(iIndex)].Get() : nullptr;
}

CVeskMenuControlEditGridCell* CVeskMenuControlEditGrid::GetCharacterCell(int32_t iIndex) const {
    return iIndex >= 0 && iIndex < m_kCharacterCells.GetCount() ? m_kCharacterCells[iIndex].Get() : nullptr;
}

CVeskMenuTextFinder CVeskMenuControlEditGrid::GetTextFinder() const {
    auto* pkType = dynamic_cast<CVeskMenuControlEditGridType*>(GetType());
    // A type that is not the grid type gives no finder.
    return pkType ? pkType->GetTextFinder() : nullptr;
}

CVeskMenuControlEditGridCell* CVeskMenuControlEditGrid::MakeCell(const VeskString& kNodeName, int32_t iColumn,
                                                                  int32_t iRow) {
    SgAVObject* pkScene = GetSceneNode();
    SgNode* pkNode = pkScene ? SgDynamicCast<SgNode>(pkScene->GetObjectByName(kNodeName.GetText())) : nullptr;
    // A cell is made even without a scene node, so each list has as many cells as the clamped
    // sizes.
    return new CVeskMenuControlEditGridCell(pkNode, iColumn, iRow);
}

void CVeskMenuControlEditGrid::CreateCharacterCells() {
    m_kCharacterCells.Clear(true);
    const int32_t iCount = GetTextLength();
    for (int32_t i = 0; i < iCount; ++i) {
        // Example: a control named "Entry" looks up "EntryChar_03" for index 3.
        const VeskString kNodeName = VeskString::Format("%sChar_%02u", GetName().GetText(), static_cast<unsigned>(i));
        m_kCharacterCells.Add(CVeskRCPtr<CVeskMenuControlEditGridCell>(MakeCell(kNodeName, i, 0)));
    }
}

void CVeskMenuControlEditGrid::CreateGridCells() {
    m_kGridCells.Clear(true);
    const int32_t iColumns = GetColumnCount();
    const int32_t iRows = GetRowCount();
    for (int32_t r = 0; r < iRows; ++r) {
        for (int32_t c = 0; c < iColumns; ++c) {
            const VeskString kNodeName = VeskString::Format("%sCell_%02u_%02u", GetName().GetText(),
                                                            static_cast<unsigned>(c), static_cast<unsigned>(r));
            // Cells are added row by row, so cell i sits at column i % columns and row i /
            // columns. GetGridCell and MoveCursorToCharacter use the same layout.
            m_kGridCells.Add(CVeskRCPtr<CVeskMenuControlEditGridCell>(MakeCell(kNodeName, c, r)));
        }
    }
}

void CVeskMenuControlEditGrid::ShowCharacters() {
    const CVeskMenuTextFinder pfnFindText = GetTextFinder();
    for (int i = 0; i < m_kCharacterCells.GetCount(); ++i) {
        // Positions past the text show m_cBlank, and only cells whose shown character differs are
        // drawn again.
        const char cShow = i < m_kText.GetLength() ? m_kText.GetAt(i) : m_cBlank;
        if (m_kCharacterCells[i]->GetShownCharacter() != cShow) m_kCharacterCells[i]->ShowCharacter(cShow, pfnFindText);
    }
}

void CVeskMenuControlEditGrid::OnWindowCreated() {
    CreateCharacterCells();
    CreateGridCells();
    // The cursor is clamped into the grid as sized by the clamped counts.
    m_iCursorColumn = std::clamp(m_iCursorColumn, int32_t{0}, GetColumnCount() - 1);
    m_iCursorRow = std::clamp(m_iCursorRow, int32_t{0}, GetRowCount() - 1);
    m_iTextPosition = std::min(m_iTextPosition, m_kText.GetLength());
    ShowCharacters();
    const CVeskMenuTextFinder pfnFindText = GetTextFinder();
    const VeskString& kCharacters = m_spCharacters->Get(2);
    for (int i = 0; i < m_kGridCells.GetCount(); ++i) {
        // Characters past the last cell are not shown, and cells past the last character show the
        // blank.
        const char cShow = i < kCharacters.GetLength() ? kCharacters.GetAt(i) : m_cBlank;
        if (m_kGridCells[i]->GetShownCharacter() != cShow) m_kGridCells[i]->ShowCharacter(cShow, pfnFindText);
    }
    // The cursor cell and the cell of the next typed character both start selected.
    if (CVeskMenuControlEditGridCell* pkCursor = GetGridCell(m_iCursorColumn, m_iCursorRow)) pkCursor->Select(this);
    if (CVeskMenuControlEditGridCell* pkNext = GetCharacterCell(m_iTextPosition)) pkNext->Select(this);
}

void CVeskMenuControlEditGrid::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskMenuControlInteractive::Update(kInfo);
    // Each cell has its own animation manager, and the cell animations advance only here.
    for (int i = 0; i < m_kGridCells.GetCount(); ++i) m_kGridCells[i]->GetAnimationManager()->Update(kInfo);
    for (int i = 0; i < m_kCharacterCells.GetCount(); ++i) m_kCharacterCells[i]->GetAnimationManager()->Update(kInfo);
}

void CVeskMenuControlEditGrid::MoveCursor(int32_t iColumn, int32_t iRow) {
    if (iColumn < 0 || iColumn >= GetColumnCount() || iRow < 0 || iRow >= GetRowCount()) return;
    // Moving to the same cell fires no cursor events.
    if (iColumn == m_iCursorColumn && iRow == m_iCursorRow) return;
    if (CVeskMenuControlEditGridCell* pkOld = GetGridCell(m_iCursorColumn, m_iCursorRow)) pkOld->Deselect(this);
    m_iCursorColumn = iColumn;
    m_iCursorRow = iRow;
    if (CVeskMenuControlEditGridCell* pkNew = GetGridCell(m_iCursorColumn, m_iCursorRow)) pkNew->Select(this);
    FireMenuEvents(m_kCursorEvents, this);
}

bool CVeskMenuControlEditGrid::OnActionPressed(int iAction, bool bFlag) {
    const int32_t c = GetColumnCount();
    const int32_t r = GetRowCount();
    switch (iAction) {
    // Adding c before the modulo keeps the result non-negative. With 6 columns, left from column 0
    // gives 5, and right from 5 gives 0.
    case MENU_ACTION_LEFT: MoveCursor((m_iCursorColumn - 1 + c) % c, m_iCursorRow); return true;
    case MENU_ACTION_RIGHT: MoveCursor((m_iCursorColumn + 1 + c) % c, m_iCursorRow); return true;
    case MENU_ACTION_UP: MoveCursor(m_iCursorColumn, (m_iCursorRow - 1 + r) % r); return true;
    case MENU_ACTION_DOWN: MoveCursor(m_iCursorColumn, (m_iCursorRow + 1 + r) % r); return true;
    case MENU_ACTION_SELECT:
        if (CVeskMenuControlEditGridCell* pkCursor = GetGridCell(m_iCursorColumn, m_iCursorRow))
            TypeCharacter(pkCursor->GetShownCharacter());
        return true;
    default: return CVeskMenuControl::OnActionPressed(iAction, bFlag);
    }
}

void CVeskMenuControlEditGrid::TypeCharacter(char cCharacter) {
    const int iIndex = FindCharacter(cCharacter);
    if (iIndex < 0) return;
    const char cItem = m_spCharacters->Get(2).GetAt(iIndex);
    m_cPending = cItem;
    FireMenuEvents(m_kTypingEvents, this);
    // A listener vetoes by setting a pending character that is not in "Characters".
    if (FindCharacter(m_cPending) < 0) return;
    m_cPending = cItem;

    if (MenuSameCharacter(cCharacter, m_spBackSpace->Get(2))) {
        // Backspace on empty text changes nothing, not even the selected text cell.
        if (m_kText.IsEmpty()) return;
        m_kText.Delete(m_kText.GetLength() - 1);
    } else {
        // A full text refuses further characters. Example: with "TextLength" 8, a ninth character
        // is ignored.
        if (m_kText.GetLength() >= GetTextLength()) return;
        // The character is appended as passed, not in the spelling used in "Characters".
        m_kText += cCharacter;
    }
    ShowCharacters();
    if (CVeskMenuControlEditGridCell* pkOld = GetCharacterCell(m_iTextPosition)) pkOld->Deselect(this);
    m_iTextPosition = m_kText.GetLength();
    // The text position follows the end of the text. When the text is full, that index has no
    // cell, so no text cell stays selected.
    if (CVeskMenuControlEditGridCell* pkNext = GetCharacterCell(m_iTextPosition)) pkNext->Select(this);
}

void CVeskMenuControlEditGrid::MoveCursorToCharacter(char cCharacter) {
    const int iIndex = FindCharacter(cCharacter);
    if (iIndex < 0) return;
    const int32_t iColumns = GetColumnCount();
    // A character beyond the grid's cells has no cell to move to.
    if (iIndex / iColumns >= GetRowCount()) return;
    if (CVeskMenuControlEditGridCell* pkOld = GetGridCell(m_iCursorColumn, m_iCursorRow)) pkOld->Deselect(this);
    // Example: index 13 with 6 columns gives column 1, row 2. Unlike MoveCursor, this also fires
    // the cursor events when the cursor is already on that cell.
    m_iCursorColumn = iIndex % iColumns;
    m_iCursorRow = iIndex / iColumns;
    if (CVeskMenuControlEditGridCell* pkNew = GetGridCell(m_iCursorColumn, m_iCursorRow)) pkNew->Select(this);
    FireMenuEvents(m_kCursorEvents, this);
}

bool CVeskMenuControlEditGrid::OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    auto* pkKeyboard = reinterpret_cast<CVeskKeyboardDevice*>(iArgument);
    char cCharacter = 0;
    if (iEvent == MENU_KEY_BACKSPACE) cCharacter = m_spBackSpace->Get(2);
    else if (pkKeyboard) cCharacter = pkKeyboard->GetCharacter(iEvent);
    // A key whose character is in "Characters" moves the cursor to it and types it; any other key
    // goes to the base.
    if (FindCharacter(cCharacter) >= 0) {
        MoveCursorToCharacter(cCharacter);
        TypeCharacter(cCharacter);
        return true;
    }
    return CVeskMenuControlInteractive::OnKeyEvent(iArgument, iEvent, bFlag);
}
