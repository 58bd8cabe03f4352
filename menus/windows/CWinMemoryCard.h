#pragma once
// The window that loads and saves the player's progress through memory card 0, with the messages
// and questions that a memory card needs: card checks, the format offer, the overwrite and
// continue-without-saving questions, progress and result messages. The caller sets its mode before
// showing it: 0 loads at start-up, 3 saves. Every showing starts at card state 0 and ends through
// card state 48, where the window closes.
//
// Messages go to "LblInfo" and their key hints to the owner's navigation bar. The window draws as
// every window does, so that a question is read before it is answered.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskCountdown.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskMemoryCard;
class CVeskSaveGame;

class CWinMemoryCard : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinMemoryCard";
    static constexpr const char* kSceneFile = "PupMemoryCard.vrf";
    static constexpr int32_t kModeLoad = 0;
    static constexpr int32_t kModeSave = 3;
    // The card state of a window that has finished (and is closing).
    static constexpr int32_t kStateFinished = 48;
    // Text ids from here on come from the main language table first.
    static constexpr int32_t kFirstMainTextId = 100001;

    enum Wait : int32_t { WAIT_NONE = 0, WAIT_OPERATION = 1, WAIT_ACKNOWLEDGE = 2, WAIT_TIMED = 3, WAIT_QUESTION = 4 };
    enum Answer : int32_t { ANSWER_NONE = -1, ANSWER_ACCEPT = 0, ANSWER_BACK = 1 };

    // Reads [MemoryCardPC] "MessageTime" and "ActionMessageTime" of the application INI, adding
    // them with 3 seconds each when missing; a time that is no number or lies outside 0 to 60
    // seconds is taken as 3 seconds, with an "Error.log" line.
    explicit CWinMemoryCard(CAppStateMenu* pkOwner);
    // A pending save game goes with the window.
    ~CWinMemoryCard() override;

    int32_t GetMode() const { return m_iMode; }
    void SetMode(int32_t iMode) { m_iMode = iMode; }

    void BindFields() override;
    // Takes card 0, notes whether it changed, measures the saved game's size and starts at card
    // state 0.
    void OnOpenedLate() override;
    // A window left in the middle of an operation frees its save game.
    void Leave() override;
    bool OnActionPressed(int) override { return false; }
    // MenuSelect answers accept, MenuBack back; every release stops here, so the window's controls
    // never see one.
    bool OnActionReleased(int iAction) override;
    // While Active: the card checks, the running message and the card state, once each frame.
    void Update() override;

    // The message of the id: ids from 100001 from the main language table, or the memory-card
    // table when that text is empty; lower ids from the memory-card table alone. Then the game's
    // file name, the save size in KB (size / 1024 + 1) and the slot number fill their marks.
    static VeskString MessageText(int32_t iTextId, int32_t iSaveSize);

    int32_t GetCardState() const { return m_iCardState; }
    int32_t GetWait() const { return m_iWait; }
    int32_t GetAnswer() const { return m_iAnswer; }
    // The last message shown (-1 before any) and how many have been shown, so that a repeat shows.
    int32_t GetMessageId() const { return m_iMessageId; }
    int32_t GetMessageCount() const { return m_iMessageCount; }
    int32_t GetSaveSize() const { return m_iSaveSize; }
    float GetMessageTime() const { return m_fMessageTime; }
    float GetActionMessageTime() const { return m_fActionMessageTime; }
    bool HasPendingSaveGame() const { return m_pkPendingSaveGame != nullptr; }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    void SetCardState(int32_t iState);
    void RunCardState();
    bool HasWaitEnded(float fNow);

    void ShowMessage(int32_t iTextId, int32_t iWait);
    void ShowOperationMessage(int32_t iTextId);
    void ShowAcknowledgeMessage(int32_t iTextId);
    void ShowTimedMessage(int32_t iTextId);
    void ShowQuestion(int32_t iTextId);

    void StartSave();
    void StartLoad();
    void StartFormat();
    bool Fits();
    // With the card there: the question whether to create the save when it fits, else the other
    // question; each with its next state.
    void OfferSaveOr(int32_t iOtherQuestion, int32_t iOtherState);
    void NoCard();
    void Finish();
    // False after NoCard when the card is not present.
    bool CheckCard();
    bool ReadAndClearLatch();
    void DropPendingSaveGame();

    // The card's answers; a missing card answers no.
    bool IsCardReady() const;
    bool IsCardPresent() const;
    bool IsCardIdle() const;
    bool IsCardFormatted() const;
    bool HasCardChanged() const;
    int CardError() const;
    // Whether the save file loads, the loaded save game freed again.
    bool SaveFileLoads() const;

    CVeskMenuControlField m_kInfo;
    int32_t m_iCardState = -1;
    bool m_bErrorLatch = false;
    int32_t m_iMode = kModeLoad;
    // Card 0 of the manager, which holds it.
    CVeskMemoryCard* m_pkCard = nullptr;
    // Owned: the buffer of a running save or load.
    CVeskSaveGame* m_pkPendingSaveGame = nullptr;
    int32_t m_iSaveSize = 0;
    bool m_bCardChanged = false;
    int32_t m_iAnswer = ANSWER_NONE;
    bool m_bAnswered = false;
    CVeskCountdown m_kMessageTimer;
    int32_t m_iWait = WAIT_NONE;
    float m_fMessageTime = 3.0f;
    float m_fActionMessageTime = 3.0f;
    int32_t m_iMessageId = -1;
    int32_t m_iMessageCount = 0;
};
