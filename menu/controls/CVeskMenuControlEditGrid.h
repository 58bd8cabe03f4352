#pragma once
// A text entry laid out as an on-screen keyboard: the characters of "Characters" fill a grid of
// "ColCount" x "RowCount" cells row by row, MenuLeft, MenuRight, MenuUp and MenuDown move a cursor
// cell (wrapping at the edges, never moving the focus), and MenuSelect types the character under
// the cursor into the grid's own text, shown in a row of "TextLength" character cells. The cells
// are the nodes "<name>Char_00" ... and "<name>Cell_<column>_<row>" below the control's node.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "menu/controls/CVeskMenuControlEditGridCell.h"
#include "menu/controls/CVeskMenuControlInteractive.h"

class CVeskMenuControlEditGrid : public CVeskMenuControlInteractive {
public:
    static const SgRuntimeType ms_RTTI;

    // More cells than a screen can show would only exhaust memory on a damaged node text.
    static constexpr int32_t kMaxCellsPerLine = 256;

    CVeskMenuControlEditGrid(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlEditGrid() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The control's manager, the game object's update, then the grid cells and the character cells.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void DetachRelations() override;
    // Makes the cells, shows the characters and selects the cursor cell and the next character cell.
    void OnWindowCreated() override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    // The key's character (backspace: "BackSpace") moves the cursor there and is typed.
    bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) override;

    void TypeCharacter(char cCharacter);
    void MoveCursorToCharacter(char cCharacter);
    // The index of the first character of "Characters" equal to the character in any case, or -1.
    int FindCharacter(char cCharacter) const;

    // "ColCount" and "RowCount" below 1 count as 1: the cursor arithmetic divides by them.
    int32_t GetColumnCount() const;
    int32_t GetRowCount() const;
    int32_t GetTextLength() const;

    // The list takes a reference.
    void AddCursorEvent(CVeskMenuEvent* pkEvent) { m_kCursorEvents.Add(CVeskRCPtr<CVeskMenuEvent>(pkEvent)); }
    void AddTypingEvent(CVeskMenuEvent* pkEvent) { m_kTypingEvents.Add(CVeskRCPtr<CVeskMenuEvent>(pkEvent)); }
    char GetPendingCharacter() const { return m_cPending; }
    void SetPendingCharacter(char cCharacter) { m_cPending = cCharacter; }

    const VeskString& GetText() const { return m_kText; }
    int32_t GetTextPosition() const { return m_iTextPosition; }
    int32_t GetCursorColumn() const { return m_iCursorColumn; }
    int32_t GetCursorRow() const { return m_iCursorRow; }
    int GetGridCellCount() const { return m_kGridCells.GetCount(); }
    int GetCharacterCellCount() const { return m_kCharacterCells.GetCount(); }
    // Null outside the grid.
    CVeskMenuControlEditGridCell* GetGridCell(int32_t iColumn, int32_t iRow) const;
    CVeskMenuControlEditGridCell* GetCharacterCell(int32_t iIndex) const;

    CVeskMenuPropertyChar* GetBackSpaceProperty() const { return m_spBackSpace.Get(); }
    CVeskMenuPropertyString* GetCharactersProperty() const { return m_spCharacters.Get(); }
    CVeskMenuPropertyInt* GetTextLengthProperty() const { return m_spTextLength.Get(); }
    CVeskMenuPropertyInt* GetColCountProperty() const { return m_spColCount.Get(); }
    CVeskMenuPropertyInt* GetRowCountProperty() const { return m_spRowCount.Get(); }

private:
    void CreateCharacterCells();
    void CreateGridCells();
    CVeskMenuControlEditGridCell* MakeCell(const VeskString& kNodeName, int32_t iColumn, int32_t iRow);
    void ShowCharacters();
    void MoveCursor(int32_t iColumn, int32_t iRow);
    CVeskMenuTextFinder GetTextFinder() const;
    void ReleaseCells();

    CVeskRCPtr<CVeskMenuPropertyChar> m_spBackSpace;
    CVeskRCPtr<CVeskMenuPropertyString> m_spCharacters;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spTextLength;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spColCount;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spRowCount;
    int32_t m_iCursorColumn = 0;
    int32_t m_iCursorRow = 0;
    CVeskArray<CVeskRCPtr<CVeskMenuControlEditGridCell>> m_kGridCells;
    VeskString m_kText;
    int32_t m_iTextPosition = 0;
    CVeskArray<CVeskRCPtr<CVeskMenuControlEditGridCell>> m_kCharacterCells;
    char m_cBlank = ' ';
    CVeskMenuEventList m_kCursorEvents;
    char m_cPending = 0;
    CVeskMenuEventList m_kTypingEvents;
};

class CVeskMenuControlEditGridType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlEditGridType() : CVeskMenuControlInteractiveType("ControlEditGrid") {}
    ~CVeskMenuControlEditGridType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlEditGrid(kName, this); }

    // How the cells find the menu texts on their nodes: by default the generator of the free
    // "Text" object bound to the node; a finder set here answers instead.
    void SetTextFinder(CVeskMenuTextFinder pfnFindText) { m_pfnFindText = pfnFindText; }
    CVeskMenuTextFinder GetTextFinder() const { return m_pfnFindText; }

private:
    static CVeskMenuTextGenerator* FindMenuText(SgAVObject* pkNode);
    CVeskMenuTextFinder m_pfnFindText = &FindMenuText;
};
