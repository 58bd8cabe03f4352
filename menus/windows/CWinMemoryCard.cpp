/*
 * Drives the memory-card window as a numbered state machine that Update advances once per frame.
 * Each state checks the card, starts a save, load or format, or shows a message. The message's
 * wait kind (operation, timed, acknowledge or question) decides when the next state may act.
 * Message texts come from the language or the memory-card texts with placeholders filled in, and
 * the display times come from the application ini. An error latch records any frame the card is
 * not ready, and the outcome states read and clear it. A card change during a run restarts the
 * check at state 8, and the window ends through Finish.
 */
#include "menus/windows/CWinMemoryCard.h"

#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/CVeskSaveGame.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenusState.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"

namespace {

// The ini section holding both message times; it is added when missing.
constexpr const char* kSection = "MemoryCardPC";
// Used when a key is missing, is no number or lies out of range.
constexpr float kDefaultTime = 3.0f;
// A message lasts at most this long: a negative time is read by the timer as "for ever", so a
// boot whose first message never ended would never reach the title.
constexpr float kLongestTime = 60.0f;
// Navigation texts: continue, yes, no.
constexpr int32_t kContinueTextId = 1035;
constexpr int32_t kYesTextId = 1005;
constexpr int32_t kNoTextId = 1006;

CAppGameData& GameData() { return CAppDataManager::Get().GetGameData(); }
CAppMenuData& MenuData() { return CAppDataManager::Get().GetMenuData(); }

// The key's time in seconds, added with the shipped time when missing; a time that is no number or
// lies outside 0..60 seconds keeps the shipped time, with an "Error.log" line. Every memory-card
// window reads the times again, but the line is written once a run.
float ReadMessageTime(CVeskIniFile& kIni, CVeskIniSection& kSection, const char* pcKey) {
    // The add comes first, so the key appears in the ini. The raw text is then read again to tell
    // a bad number from a good one.
    kSection.GetFloatOrAdd(pcKey, kDefaultTime);
    const VeskString* pkEntry = kSection.FindEntry(pcKey);
    // Still missing after the add: the default is used without a report.
    if (!pkEntry) return kDefaultTime;
    const VeskString kText = VeskIniEntryValue(*pkEntry);
    float fTime = 0.0f;
    const bool bNumber = VeskTextToFloat(kText.GetText(), fTime);
    // Example: 2.5 is used as is, while 90 or -1 falls through to the report.
    if (bNumber && fTime >= 0.0f && fTime <= kLongestTime) return fTime;
    const char* pcFile = kIni.GetPath().GetText();
    const char* pcSection = kSection.GetName().GetText();
    if (!CAppMenusState::Get().FirstReport(pcFile, pcSection, pcKey)) return kDefaultTime;
    // For a non-number, the result is whatever VeskSettingFloat gives for the default and the
    // key's location.
    if (!bNumber) return VeskSettingFloat(kText.GetText(), kDefaultTime, pcFile, pcSection, pcKey);
    VeskErrorLog(VeskString::Format("%s: [%s] %s=%s is outside 0 to %g seconds; %g is used", pcFile, pcSection, pcKey,
                                    kText.GetText(), static_cast<double>(kLongestTime), static_cast<double>(kDefaultTime))
                     .GetText());
    return kDefaultTime;
}

void ReplaceAll(std::string& kText, const std::string& kMark, const std::string& kBy) {
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // replaced again. Example: #A# by x in "a#A#b#A#" gives "axbx".
    for (size_t uiAt = kText.find(kMark); uiAt != std::string::npos; uiAt = kText.find(kMark, uiAt + kBy.size()))
        kText.replace(uiAt, kMark.size(), kBy);
}

// Names the wait kind for the debug log. Any value not listed, WAIT_NONE included, logs as
// "question".
const char* WaitName(int32_t iWait) {
    switch (iWait) {
        case CWinMemoryCard::WAIT_OPERATION: return "operation";
        case CWinMemoryCard::WAIT_ACKNOWLEDGE: return "acknowledge";
        case CWinMemoryCard::WAIT_TIMED: return "timed";
        default: return "question";
    }
}

}  // namespace

CWinMemoryCard::CWinMemoryCard(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kInfo.SetName(VeskString("LblInfo"));
    CApplication* pkApp = GetApplication();
    // Without an application, ini or section, both times keep the members' initial values.
    CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    if (CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection(kSection) : nullptr) {
        m_fMessageTime = ReadMessageTime(*pkIni, *pkSection, "MessageTime");
        m_fActionMessageTime = ReadMessageTime(*pkIni, *pkSection, "ActionMessageTime");
    }
}

// Deletes any save game still pending from a save or load.
CWinMemoryCard::~CWinMemoryCard() { DropPendingSaveGame(); }

void CWinMemoryCard::BindFields() { AddField(&m_kInfo); }

void CWinMemoryCard::OnOpenedLate() {
    // Each opening starts afresh with card 0, no pending save game, and no latched error, answer
    // or wait.
    m_pkCard = CVeskMemoryCardManager::GetCard(0);
    DropPendingSaveGame();
    m_bErrorLatch = false;
    m_iAnswer = ANSWER_NONE;
    m_bAnswered = false;
    m_iWait = WAIT_NONE;
    // Sampled once at opening; in save mode Update raises it again when the card changes.
    m_bCardChanged = HasCardChanged();
    m_iSaveSize = 0;
    // The progress is written into a throwaway save game only to measure its size, which Fits and
    // the size placeholder use.
    if (CVeskSaveGame* pkSaveGame = m_pkCard ? m_pkCard->CreateSaveGame() : nullptr) {
        GameData().Save(*pkSaveGame);
        m_iSaveSize = pkSaveGame->GetSize();
        delete pkSaveGame;
    }
    // State 0 only moves on to state 1 on the next frame.
    SetCardState(0);
}

void CWinMemoryCard::Leave() {
    CAppStateWindow::Leave();
    // Leaving in the middle of an operation also frees the pending save game.
    DropPendingSaveGame();
}

bool CWinMemoryCard::OnActionReleased(int iAction) {
    // Every action is swallowed. Only select and back are recorded, as accept and back.
    if (iAction == MENU_ACTION_SELECT || iAction == MENU_ACTION_BACK) {
        m_iAnswer = iAction == MENU_ACTION_SELECT ? ANSWER_ACCEPT : ANSWER_BACK;
        m_bAnswered = true;
    }
    return true;
}

void CWinMemoryCard::Update() {
    CAppStateWindow::Update();
    // Nothing runs once the window is finished or while it is not in its active sub-state.
    if (IsFinished() || GetSubState() != Active) return;
    // The latch stays set from the first frame the card is not ready until an outcome state or a
    // new operation clears it.
    if (!m_bErrorLatch && !IsCardReady()) m_bErrorLatch = true;
    // A card change interrupts whatever state is running and jumps to state 8 without clearing the
    // current wait.
    if (HasCardChanged()) {
        if (m_iMode == kModeSave) m_bCardChanged = true;
        SetCardState(8);
        return;
    }
    // A wait that ends on this frame lets RunCardState act on the same frame.
    if (m_iWait != WAIT_NONE && HasWaitEnded(GetFrameInfo().m_fTime)) m_iWait = WAIT_NONE;
    RunCardState();
    // The closing window still has its level animate this frame.
    if (m_iCardState == kStateFinished) {
        if (CAppMenuLevel* pkLevel = GetMenuLevel()) pkLevel->Update(GetFrameInfo());
    }
}

VeskString CWinMemoryCard::MessageText(int32_t iTextId, int32_t iSaveSize) {
    CAppDataManager& kData = CAppDataManager::Get();
    VeskString kText;
    // Ids from kFirstMainTextId upward are looked up in the language first. A lower id or an empty
    // text falls back to the memory-card texts.
    if (iTextId >= kFirstMainTextId) kText = CVeskLanguage::GetInstance()->GetText(iTextId);
    if (kText.GetLength() == 0) kText = kData.GetMemoryCardTexts().GetText(iTextId);
    std::string kResult = kText.GetText();
    ReplaceAll(kResult, "#NAME_OF_GAME#", kData.GetGameData().GetFileName().GetText());
    // The size shown is whole kilobytes plus one. Example: 1500 bytes shows 2 and 0 bytes shows 1.
    ReplaceAll(kResult, "#SIZE_OF_SAVEGAME#", std::to_string(iSaveSize / 1024 + 1));
    ReplaceAll(kResult, "#NUMBER_OF_SLOT#", "1");
    return VeskString(kResult.c_str());
}

void CWinMemoryCard::SetCardState(int32_t iState) {
    m_iCardState = iState;
    VeskDebugLog(VeskString::Format("WinMemoryCard: state %d", iState).GetText());
}

// Tells whether the current wait is over; Update calls it each frame while a wait is set.
bool CWinMemoryCard::HasWaitEnded(float fNow) {
    switch (m_iWait) {
        case WAIT_OPERATION: {
            // The timer runs every frame, so that the message lasts its time however soon the
            // card is done.
            const bool bTimeLeft = m_kMessageTimer.Update(fNow);
            // An operation ends only once its time is up and the card is either idle or has
            // latched an error.
            return !bTimeLeft && (m_bErrorLatch || IsCardIdle());
        }
        case WAIT_TIMED: return !m_kMessageTimer.Update(fNow);
        case WAIT_ACKNOWLEDGE:
        case WAIT_QUESTION:
            // Acknowledge and question waits end on the first recorded answer, with a confirm
            // sound for accept and a cancel sound for back.
            if (!m_bAnswered || m_iAnswer == ANSWER_NONE) return false;
            if (m_iAnswer == ANSWER_ACCEPT) {
                PlayConfirmSound();
            } else {
                PlayCancelSound();
            }
            return true;
        // When no wait is set, the wait counts as ended.
        default: return true;
    }
}

// Advances at most one step per frame; states not listed do nothing.
void CWinMemoryCard::RunCardState() {
    // States that act "on end" wait for the message to end.
    const bool bEnded = m_iWait == WAIT_NONE;
    // An answer stays set until the next message clears it. So a question state such as 46 moves
    // to 47 when its wait ends, and 47 acts on that same answer a frame later.
    const bool bAccept = m_iAnswer == ANSWER_ACCEPT;
    const bool bBack = m_iAnswer == ANSWER_BACK;
    switch (m_iCardState) {
        case 0: SetCardState(1); break;
        case 1:
            // With no save flagged and no change on a present card, the window closes at once.
            // Otherwise the saving flag is raised and the card check runs.
            if (MenuData().GetSavingFlag() == 0 && !(IsCardPresent() && m_bCardChanged)) {
                Finish();
            } else {
                MenuData().SetSavingFlag(1);
                SetCardState(2);
            }
            break;
        case 2:
            if (IsCardPresent()) {
                SetCardState(8);
            } else {
                NoCard();
            }
            break;
        case 3:
        case 5:
            // After the no-card message, state 6 looks for the card again.
            if (bEnded) SetCardState(6);
            break;
        case 4:
            if (bEnded) {
                ShowAcknowledgeMessage(201);
                SetCardState(5);
            }
            break;
        case 6:
            if (IsCardPresent()) {
                SetCardState(8);
            } else {
                // With still no card, question 100001 is asked. State 47 then returns to 2 on
                // back, or clears the saving flag and closes on accept.
                ShowQuestion(100001);
                SetCardState(46);
            }
            break;
        case 7:
        case 38:
            if (bEnded) Finish();
            break;
        case 8:
            // A formatted card goes on to load or save. An unformatted one asks question 301, and
            // accepting it formats the card in state 11.
            if (IsCardFormatted()) {
                SetCardState(35);
            } else if (CheckCard()) {
                ShowQuestion(301);
                SetCardState(10);
            }
            break;
        case 10:
            if (bEnded) SetCardState(11);
            break;
        case 11:
        case 21:
        case 29:
            // Whenever the card is gone, CheckCard has already handed control to NoCard.
            if (!CheckCard()) break;
            if (bBack) {
                ShowQuestion(100001);
                SetCardState(46);
            } else if (bAccept) {
                // State 11 follows the format question, while 21 and 29 follow the save questions.
                if (m_iCardState == 11) {
                    StartFormat();
                } else {
                    StartSave();
                }
            }
            break;
        case 14:
            if (bEnded) SetCardState(15);
            break;
        case 15:
            // A format succeeds only with no error latched during it and a formatted card. Success
            // reaches the space check in 30 through 17, and failure returns to 2 through 16.
            if (!ReadAndClearLatch() && IsCardFormatted()) {
                ShowTimedMessage(806);
                SetCardState(17);
            } else {
                ShowAcknowledgeMessage(807);
                SetCardState(16);
            }
            break;
        case 16:
            if (bEnded) SetCardState(2);
            break;
        case 17:
            if (bEnded) SetCardState(30);
            break;
        case 18:
            if (bEnded) SetCardState(22);
            break;
        case 20:
            if (bEnded) SetCardState(21);
            break;
        // After text 401, saving is offered when the save fits; otherwise question 100005 is asked
        // with 26 as its answer state.
        case 22: OfferSaveOr(100005, 25); break;
        case 23:
            if (bEnded && CheckCard()) SetCardState(24);
            break;
        // After the no-space message, saving is offered if the save now fits; otherwise question
        // 100001 is asked with 47 as its answer state.
        case 24: OfferSaveOr(100001, 46); break;
        case 25:
            if (bEnded) SetCardState(26);
            break;
        case 26:
        case 47:
            if (bBack) {
                SetCardState(2);
            } else if (bAccept) {
                MenuData().SetSavingFlag(0);
                Finish();
            }
            break;
        case 27: {
            // Whether the game's file already loads from the card decides between overwriting and
            // a fresh save.
            const bool bExists = SaveFileLoads();
            if (m_bCardChanged) {
                // After a card change, an existing file or any error other than a load failure
                // asks 312 before saving. A plain load failure shows 401.
                if (bExists || CardError() != CVeskMemoryCard::ERROR_LOAD_FAILED) {
                    ShowQuestion(312);
                    SetCardState(28);
                } else {
                    ShowTimedMessage(401);
                    SetCardState(18);
                }
            } else if (bExists) {
                StartSave();
            } else {
                SetCardState(30);
            }
            break;
        }
        case 28:
            if (bEnded) SetCardState(29);
            break;
        case 30:
            if (!CheckCard()) break;
            if (Fits()) {
                StartSave();
            } else {
                ShowAcknowledgeMessage(202);
                SetCardState(23);
            }
            break;
        case 31:
            if (bEnded) SetCardState(32);
            break;
        case 32:
            // The save game is no longer needed once the operation message has ended.
            DropPendingSaveGame();
            // An error latched during the save counts as failure (309), even though the card
            // accepted the save.
            if (ReadAndClearLatch()) {
                ShowAcknowledgeMessage(309);
                SetCardState(34);
            } else {
                ShowTimedMessage(313);
                SetCardState(33);
            }
            break;
        case 33:
            if (!bEnded) break;
            // Save mode closes after the success message. Other modes show 100003 and close in
            // state 7 once it ends.
            if (m_iMode == kModeSave) {
                Finish();
            } else {
                ShowAcknowledgeMessage(100003);
                SetCardState(7);
            }
            break;
        case 34:
            if (bEnded) {
                ShowQuestion(100001);
                SetCardState(46);
            }
            break;
        case 35:
            // Every mode but the start-up load saves.
            if (m_iMode == kModeLoad) {
                StartLoad();
            } else {
                SetCardState(27);
            }
            break;
        case 36:
            if (bEnded) SetCardState(37);
            break;
        case 37: {
            const bool bLatch = ReadAndClearLatch();
            // A load counts only with no error latched and the game data accepting the pending
            // save game.
            if (!bLatch && m_pkPendingSaveGame && GameData().Load(*m_pkPendingSaveGame)) {
                ShowTimedMessage(408);
                SetCardState(38);
            } else {
                ShowAcknowledgeMessage(406);
                SetCardState(39);
            }
            // Dropped on both paths, whichever message is shown.
            DropPendingSaveGame();
            break;
        }
        case 39:
            if (bEnded && CheckCard()) {
                ShowQuestion(100001);
                SetCardState(46);
            }
            break;
        case 46:
            if (bEnded) SetCardState(47);
            break;
        default: break;
    }
}

// Shared by states 22 and 24: when the save fits, question 100002 leads through 20 and 21 to a
// save.
void CWinMemoryCard::OfferSaveOr(int32_t iOtherQuestion, int32_t iOtherState) {
    if (!CheckCard()) return;
    if (Fits()) {
        ShowQuestion(100002);
        SetCardState(20);
    } else {
        ShowQuestion(iOtherQuestion);
        SetCardState(iOtherState);
    }
}

void CWinMemoryCard::ShowMessage(int32_t iTextId, int32_t iWait) {
    // Each new message clears the earlier answer, so an old press cannot end the new wait.
    m_iAnswer = ANSWER_NONE;
    m_bAnswered = false;
    SetLabelText(GetInfoLabel(), MessageText(iTextId, m_iSaveSize));
    m_iWait = iWait;
    m_iMessageId = iTextId;
    ++m_iMessageCount;
    VeskDebugLog(VeskString::Format("WinMemoryCard: message %d %s", iTextId, WaitName(iWait)).GetText());
}

void CWinMemoryCard::ShowOperationMessage(int32_t iTextId) {
    ShowMessage(iTextId, WAIT_OPERATION);
    // The timer is reset after ShowMessage and uses the action time rather than the message time.
    m_kMessageTimer.Reset(m_fActionMessageTime);
    SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinMemoryCard::ShowAcknowledgeMessage(int32_t iTextId) {
    ShowMessage(iTextId, WAIT_ACKNOWLEDGE);
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kContinueTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinMemoryCard::ShowTimedMessage(int32_t iTextId) {
    ShowMessage(iTextId, WAIT_TIMED);
    m_kMessageTimer.Reset(m_fMessageTime);
    SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinMemoryCard::ShowQuestion(int32_t iTextId) {
    ShowMessage(iTextId, WAIT_QUESTION);
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kYesTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kNoTextId);
}

void CWinMemoryCard::StartSave() {
    m_bErrorLatch = false;
    DropPendingSaveGame();
    // Any earlier save game is freed before a new one is made.
    m_pkPendingSaveGame = m_pkCard ? m_pkCard->CreateSaveGame() : nullptr;
    // A save game the progress did not fit into whole is refused by the card too; it is not tried.
    const bool bSaved = m_pkPendingSaveGame && GameData().Save(*m_pkPendingSaveGame) &&
                        m_pkCard->Save(m_pkPendingSaveGame, GameData().GetFileName().GetText());
    if (bSaved) {
        // An accepted save still waits in 31 for the card to go idle, and only then is it judged
        // by the latch in 32.
        ShowOperationMessage(311);
        SetCardState(31);
    } else {
        DropPendingSaveGame();
        ShowAcknowledgeMessage(309);
        SetCardState(34);
    }
}

void CWinMemoryCard::StartLoad() {
    m_bErrorLatch = false;
    DropPendingSaveGame();
    // The loaded save game is held until state 37 applies it to the game data.
    m_pkPendingSaveGame = m_pkCard ? m_pkCard->Load(GameData().GetFileName().GetText()) : nullptr;
    if (m_pkPendingSaveGame) {
        ShowOperationMessage(407);
        SetCardState(36);
    } else if (CardError() != CVeskMemoryCard::ERROR_LOAD_FAILED) {
        // Damaged or unreadable: never offered to be saved over.
        ShowAcknowledgeMessage(406);
        SetCardState(39);
    } else {
        // A plain load failure shows timed text 401, then state 18 offers a save.
        ShowTimedMessage(401);
        SetCardState(18);
    }
}

void CWinMemoryCard::StartFormat() {
    m_bErrorLatch = false;
    // A format that fails to start goes straight to the failure message. A started format waits in
    // 14 and is judged in 15.
    if (!m_pkCard || !m_pkCard->Format()) {
        ShowAcknowledgeMessage(807);
        SetCardState(16);
    } else {
        ShowOperationMessage(803);
        SetCardState(14);
    }
}

bool CWinMemoryCard::Fits() {
    // The error code first: asking for the free space may clear it.
    return m_pkCard && CardError() == CVeskMemoryCard::ERROR_NONE && m_iSaveSize < m_pkCard->GetFreeSpace();
}

void CWinMemoryCard::NoCard() {
    // Load mode shows a timed message, then an acknowledged 201, then retries through 6. Other
    // modes wait for an acknowledgement of 403 before 6.
    if (m_iMode != kModeLoad) {
        ShowAcknowledgeMessage(403);
        SetCardState(3);
    } else {
        ShowTimedMessage(100004);
        SetCardState(4);
    }
}

void CWinMemoryCard::Finish() {
    SetCardState(kStateFinished);
    // The state is set before Close so that Update still animates the level on this frame.
    Close();
}

bool CWinMemoryCard::CheckCard() {
    // Returns false after NoCard has already switched state, so callers must stop acting this
    // frame.
    if (IsCardPresent()) return true;
    NoCard();
    return false;
}

bool CWinMemoryCard::ReadAndClearLatch() {
    // Reading the latch clears it, so one error is reported once.
    const bool bLatch = m_bErrorLatch;
    m_bErrorLatch = false;
    return bLatch;
}

void CWinMemoryCard::DropPendingSaveGame() {
    // Deleting a null pointer does nothing, so this may run at any time.
    delete m_pkPendingSaveGame;
    m_pkPendingSaveGame = nullptr;
}

// Every card query is false without a card, and CardError then reports no card.
bool CWinMemoryCard::IsCardReady() const { return m_pkCard && m_pkCard->IsReady(); }
bool CWinMemoryCard::IsCardPresent() const { return m_pkCard && m_pkCard->IsPresent(); }
bool CWinMemoryCard::IsCardIdle() const { return m_pkCard && m_pkCard->IsIdle(); }
bool CWinMemoryCard::IsCardFormatted() const { return m_pkCard && m_pkCard->IsFormatted(); }
bool CWinMemoryCard::HasCardChanged() const { return m_pkCard && m_pkCard->HasChanged(); }
int CWinMemoryCard::CardError() const { return m_pkCard ? m_pkCard->GetLastError() : CVeskMemoryCard::ERROR_NO_CARD; }

bool CWinMemoryCard::SaveFileLoads() const {
    // The file is loaded only to test whether it loads, and the save game is deleted at once.
    CVeskSaveGame* pkSaveGame = m_pkCard ? m_pkCard->Load(GameData().GetFileName().GetText()) : nullptr;
    const bool bLoads = pkSaveGame != nullptr;
    delete pkSaveGame;
    return bLoads;
}
