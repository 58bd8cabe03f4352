/*
 * Plays an AVI through the platform VideoStream. Open rebuilds the name, resolves its real path
 * and opens the stream on the DX7 renderer's DirectDraw object, keeping its sample. Update starts
 * the stream when it is not running and records the end or a failure, and Draw blits the sample
 * onto the back buffer. Close drops the sample and releases the stream, and the destructor calls
 * Close.
 */
#include "menus/video/CVeskVideoPlayerPC.h"

#include <cstring>
#include <string>

#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/video/VideoSample.h"
#include "platform/video/VideoStream.h"

namespace {

// "C:\a" and "d:/a" count as drive names. "cd:a" does not, and neither does "c:a", which has no
// slash after the colon.
bool IsDriveName(const char* pcName) {
    const char c = pcName[0];
    return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && pcName[1] == ':' &&
           (pcName[2] == '\\' || pcName[2] == '/');
}

}  // namespace

CVeskVideoPlayerPC::CVeskVideoPlayerPC() = default;

CVeskVideoPlayerPC::~CVeskVideoPlayerPC() { Close(); }

void CVeskVideoPlayerPC::BuildFileName(const char* pcFileName, char* pcOut, size_t uiOutSize) {
    const SgPathParts kParts(pcFileName);
    std::string kName = std::string(kParts.GetDrive()) + kParts.GetDirectory() + kParts.GetFileName() + ".avi";
    // A name with no colon, or one starting with a drive letter, gets "file:" in front. Any other
    // colon marks a prefix of its own, which is kept.
    if (!strchr(kName.c_str(), ':') || IsDriveName(kName.c_str())) kName.insert(0, "file:");
    // A name that does not fit is left empty rather than cut, so that it opens nothing.
    if (uiOutSize == 0) return;
    // The terminator needs one byte, so with uiOutSize 10 at most 9 characters fit.
    if (kName.size() >= uiOutSize) kName.clear();
    memcpy(pcOut, kName.c_str(), kName.size() + 1);
}

bool CVeskVideoPlayerPC::Open(const char* pcFileName, SgRenderer* pkRenderer) {
    // Closing first means a failed Open leaves nothing open, even when a video was open before.
    Close();
    char acName[SgPathParts::kMaxPath + 8];
    BuildFileName(pcFileName ? pcFileName : "", acName, sizeof acName);
    char acRealPath[kRealPathSize];
    if (!VeskFileGetRealPath(acName, acRealPath, kRealPathSize)) return false;

    auto* pkDX7 = SgDynamicCast<SgDX7Renderer>(pkRenderer);
    auto pkStream = std::make_unique<VideoStream>();
    // A renderer that is not SgDX7Renderer gives the stream a null DirectDraw object.
    if (!pkStream->Open(acRealPath, pkDX7 ? pkDX7->GetDirectDraw() : nullptr)) return false;
    VideoSample* pkSample = pkStream->GetSample();
    if (!pkSample) return false;
    m_iWidth = pkStream->GetWidth();
    m_iHeight = pkStream->GetHeight();
    // Members change only on success, so a failed Open stays closed after the Close above.
    m_pkStream = std::move(pkStream);
    m_pkSample = pkSample;
    m_bRunning = false;
    m_bFinished = false;
    m_bFailed = false;
    return true;
}

void CVeskVideoPlayerPC::Close() {
    m_pkSample = nullptr;
    if (m_pkStream) m_pkStream->Release();
    m_pkStream.reset();
}

uint32_t CVeskVideoPlayerPC::GetFramesShown() const { return m_pkStream ? m_pkStream->GetFramesShown() : 0; }

void CVeskVideoPlayerPC::Update() {
    if (!m_pkStream) return;
    if (!m_bRunning) {
        // The stream seeks to its start each time it is started. Because finishing clears the
        // running flag, a further Update would play from the start again.
        m_pkStream->SeekToStart();
        m_pkStream->Run();
        m_bRunning = true;
    }
    const HRESULT hResult = m_pkStream->Update();
    // Any result other than VIDEO_OK stops the stream and ends the video.
    if (hResult == VIDEO_OK) return;
    m_pkStream->Stop();
    m_bRunning = false;
    m_bFinished = true;
    // Reaching the end of the stream does not count as a failure.
    m_bFailed = hResult != VIDEO_S_ENDOFSTREAM;
}

void CVeskVideoPlayerPC::Draw(SgRenderer* pkRenderer) {
    auto* pkDX7 = SgDynamicCast<SgDX7Renderer>(pkRenderer);
    IDirectDrawSurface7* pkBackBuffer = pkDX7 ? pkDX7->GetBackBufferSurface() : nullptr;
    if (!pkBackBuffer || !m_pkSample || !m_pkSample->GetSurface()) return;
    // The same rectangle serves as source and destination, so the frame is copied unscaled at the
    // sample's position.
    const RECT kRect = m_pkSample->GetRect();
    pkBackBuffer->Blt(&kRect, m_pkSample->GetSurface(), &kRect, DDBLT_WAIT, nullptr);
}
