/*
 * Keeps the video's file name, hold time and display flag; each update runs the state's own update
 * and then finishes at once.
 */
#include "menus/CAppStateVideoPlayer.h"

#include "menus/CAppMenusState.h"

// A null file name becomes an empty string.
CAppStateVideoPlayer::CAppStateVideoPlayer(const char* pcFileName, int iNumber, float fHoldTime, bool bKeepDisplay)
    : CAppState("AppStateVideoPlayer", iNumber),
      m_kFileName(pcFileName ? pcFileName : ""),
      m_fHoldTime(fHoldTime),
      m_bKeepDisplay(bKeepDisplay) {}

CAppStateVideoPlayer::~CAppStateVideoPlayer() = default;

void CAppStateVideoPlayer::Update() {
    CAppState::Update();
    SetResult(CAppMenusState::Get().m_iVideoPlayerResult);
    SetFinished(true);
}
