#pragma once
// The name entry of a player who has set a highscore: the name, up to eight small letters and
// digits, is spelled with the menu actions on the edit control and ended with ">". The post-race
// flow sets the player and may preset the name before the window opens, and reads the name back.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinInputName : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinInputName";
    static constexpr const char* kSceneFile = "EdtSelectionName.vrf";
    enum Field { EDT_SELECTION_NAME, LBL_SELECTION_NAME, LBL_INFO, LBL_TITLE, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"EdtSelectionName", "LblSelectionName", "LblInfo", "LblTitle"};
    static constexpr int kMaxNameLength = 8;
    static constexpr char kEndCharacter = '>';
    static constexpr char kFirstCharacter = 'a';
    static constexpr int32_t kAcceptTextId = 1035;
    // The state result of an entry ended with a name.
    static constexpr int kResultDone = 1;
    static constexpr int kNoPlayer = -1;

    explicit CWinInputName(CAppStateMenu* pkOwner);
    ~CWinInputName() override;

    // The window's own entry, then the input handler of the player: the first or the second
    // controller; any other player keeps the window's default handler.
    void Enter() override;
    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    int GetPlayerIndex() const { return m_iPlayerIndex; }
    void SetPlayerIndex(int iPlayerIndex) { m_iPlayerIndex = iPlayerIndex; }
    const VeskString& GetName() const { return m_kName; }
    void SetName(const VeskString& kName) { m_kName = kName; }
    bool IsDone() const { return m_bDone; }
    // The title's label; nothing happens without it.
    void SetTitleText(const VeskString& kText);
    void SetTitleTextID(int32_t iTextId);

    // Each null when missing or of another kind.
    CVeskMenuControlEdit* GetNameEdit() const { return FieldControl<CVeskMenuControlEdit>(m_akFields[EDT_SELECTION_NAME]); }
    CVeskMenuControlLabel* GetNameLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_SELECTION_NAME]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }
    CVeskMenuControlLabel* GetTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_TITLE]); }

private:
    void OnTyping(CVeskMenuNode*);
    // The label the edit control types into, and its text.
    CVeskMenuControlLabel* EditLabel() const;
    VeskString EditText() const;

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    bool m_bDone = false;
    int m_iPlayerIndex = kNoPlayer;
    VeskString m_kName;
};
