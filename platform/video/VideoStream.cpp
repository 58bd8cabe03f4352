#include "platform/video/VideoStream.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/miles/Miles.h"
#include "platform/video/VideoFFmpeg.h"
#include "platform/video/VideoState.h"
#include "platform/win32/Win32Time.h"

namespace {

// The sample's layout: 0x00RRGGBB words, little-endian.
constexpr AVPixelFormat SAMPLE_FORMAT = AV_PIX_FMT_BGR0;
// Same size in and out: the unscaled converters, with the same results on every machine.
constexpr int SCALER_FLAGS = SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND;
// Sound is played as interleaved 16-bit stereo at the file's rate, within what the sound layer takes.
constexpr int SOUND_CHANNELS = 2;
constexpr int MIN_SOUND_RATE = 8000;
constexpr int MAX_SOUND_RATE = 192000;
// Sound is decoded this far ahead of the clock, so that a stalled game frame does not starve it.
constexpr double SOUND_LEAD_SECONDS = 0.5;
// Video packets read past while looking for sound, at most; a file whose sound lags its pictures
// further than this plays with gaps rather than holding an unbounded queue.
constexpr size_t MAX_QUEUED_VIDEO_PACKETS = 64;
// The frame time used when the file gives no rate.
constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 25.0;
// Frame times are computed from time bases; a frame is due when the clock is this close to it.
constexpr double TIME_EPSILON = 1e-6;
constexpr double NS_PER_SECOND = 1e9;

double SecondsOf(int64_t iTimestamp, AVRational kTimeBase) { return double(iTimestamp) * av_q2d(kTimeBase); }

bool SideInRange(int iSide) { return iSide > 0 && uint32_t(iSide) <= VIDEO_MAX_SIDE; }

}  // namespace

struct VideoStream::Impl {
    std::string m_kPath;
    VideoInputPtr m_kInput;
    int m_iVideo = -1;
    int m_iAudio = -1;
    VideoCodecPtr m_kVideo;
    VideoCodecPtr m_kAudio;
    VideoScalerPtr m_kScaler;
    VideoResamplerPtr m_kResampler;
    VideoSample m_kSample;
    VideoPacketPtr m_kPacket;
    VideoFramePtr m_kDue;      // the frame last converted
    VideoFramePtr m_kNext;     // decoded, not yet due
    VideoFramePtr m_kSound;
    std::deque<VideoPacketPtr> m_kVideoPackets;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    uint32_t m_uiFrameCount = 0;
    double m_dFrameSeconds = DEFAULT_FRAME_SECONDS;
    double m_dStartSeconds = 0.0;

    // Decoding.
    bool m_bHaveNext = false;
    bool m_bVideoFlushed = false;
    bool m_bVideoDrained = false;
    bool m_bDemuxEnded = false;
    bool m_bDemuxError = false;
    bool m_bDecodeError = false;
    bool m_bSoundFlushed = false;
    bool m_bFailureLogged = false;
    bool m_bRead = false;  // packets were read since the file was opened
    double m_dLastFrameEnd = 0.0;
    double m_dNextFrameTime = 0.0;
    uint32_t m_uiShown = 0;
    uint32_t m_uiDropped = 0;

    // Sound.
    MilesPcmStream* m_pkPcm = nullptr;
    int m_iSoundRate = 0;
    std::vector<int16_t> m_kPendingSound;  // converted, not yet taken by the sound layer
    uint64_t m_ulSoundFramesPushed = 0;
    double m_dSoundBase = 0.0;  // the stream time at which the open sound stream's first frame plays

    // Clock.
    bool m_bRunning = false;
    double m_dTime = 0.0;
    double m_dAnchorTime = 0.0;
    uint64_t m_ulAnchorNs = 0;

    bool Open(const char* szPath, IDirectDraw7* pkDirectDraw);
    bool OpenInput();
    void CloseInput();
    bool Fail(const std::string& kReason);
    void OpenSound();
    void ResetPlayback();
    double Clock();
    bool DecodeVideoFrame(AVFrame* pkFrame);
    void ReadPacket();
    void DecodeSound(const AVPacket* pkPacket);
    void Resample(const AVFrame* pkFrame);
    void PushSound();
    void FeedSound();
    bool SoundDone() const;
    double FrameTime(const AVFrame* pkFrame) const;
    bool Convert(const AVFrame* pkFrame);
    void CloseSound();
    HRESULT Update();
    HRESULT Failure(const char* szReason);
    void Release();
};

bool VideoStream::Impl::Fail(const std::string& kReason) {
    VideoLog(("Video: cannot open \"" + m_kPath + "\": " + kReason).c_str());
    Release();
    return false;
}

bool VideoStream::Impl::Open(const char* szPath, IDirectDraw7* pkDirectDraw) {
    Release();
    m_kPath = szPath ? szPath : "";
    if (!OpenInput()) return false;
    if (!m_kSample.Create(uint32_t(m_iWidth), uint32_t(m_iHeight), pkDirectDraw))
        return Fail("no sample surface of " + std::to_string(m_iWidth) + " x " + std::to_string(m_iHeight));
    return true;
}

void VideoStream::Impl::CloseInput() {
    m_kResampler.reset();
    m_kVideoPackets.clear();
    m_kDue.reset();
    m_kNext.reset();
    m_kSound.reset();
    m_kPacket.reset();
    m_kVideo.reset();
    m_kAudio.reset();
    m_kInput.reset();
    m_iVideo = m_iAudio = -1;
    m_iSoundRate = 0;
    m_uiFrameCount = 0;
    m_dFrameSeconds = DEFAULT_FRAME_SECONDS;
    m_dStartSeconds = 0.0;
    m_bRead = false;
}

// The file, its decoders and its sound converter; on a second opening (a seek back to the start
// after reading) the picture must keep the sample's size.
bool VideoStream::Impl::OpenInput() {
    const int32_t iSampleWidth = m_iWidth, iSampleHeight = m_iHeight;
    CloseInput();
    VideoQuietFFmpeg();
    // Only the AVI demuxer reads the file: a damaged file is never taken for another format.
    const AVInputFormat* pkAvi = av_find_input_format("avi");
    if (!pkAvi) return Fail("no AVI demuxer");
    AVFormatContext* pkRaw = nullptr;
    const int iOpened = avformat_open_input(&pkRaw, m_kPath.c_str(), pkAvi, nullptr);
    if (iOpened < 0) return Fail(VideoErrorText(iOpened));
    m_kInput.reset(pkRaw);
    // The header's size is checked before any frame is probed, so that a claimed giant frame is
    // never allocated.
    for (unsigned i = 0; i < m_kInput->nb_streams; ++i) {
        const AVCodecParameters* pkParams = m_kInput->streams[i]->codecpar;
        if (pkParams->codec_type == AVMEDIA_TYPE_VIDEO &&
            (pkParams->width > int(VIDEO_MAX_SIDE) || pkParams->height > int(VIDEO_MAX_SIDE)))
            return Fail("frame size " + std::to_string(pkParams->width) + " x " + std::to_string(pkParams->height) +
                        " out of range");
    }
    if (avformat_find_stream_info(m_kInput.get(), nullptr) < 0) return Fail("unreadable stream headers");
    m_iVideo = av_find_best_stream(m_kInput.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_iVideo < 0) return Fail("no video stream");
    const AVStream* pkVideoStream = m_kInput->streams[m_iVideo];
    m_iWidth = pkVideoStream->codecpar->width;
    m_iHeight = pkVideoStream->codecpar->height;
    if (!SideInRange(m_iWidth) || !SideInRange(m_iHeight))
        return Fail("frame size " + std::to_string(m_iWidth) + " x " + std::to_string(m_iHeight) + " out of range");
    if (iSampleWidth && (m_iWidth != iSampleWidth || m_iHeight != iSampleHeight))
        return Fail("the frame size changed");
    m_kVideo = VideoOpenDecoder(pkVideoStream);
    if (!m_kVideo) return Fail("no decoder for the video stream");
    m_kPacket.reset(av_packet_alloc());
    m_kDue.reset(av_frame_alloc());
    m_kNext.reset(av_frame_alloc());
    m_kSound.reset(av_frame_alloc());
    if (!m_kPacket || !m_kDue || !m_kNext || !m_kSound) return Fail("out of memory");

    AVRational kRate = pkVideoStream->avg_frame_rate;
    if (kRate.num <= 0 || kRate.den <= 0) kRate = pkVideoStream->r_frame_rate;
    if (kRate.num > 0 && kRate.den > 0) m_dFrameSeconds = av_q2d(av_inv_q(kRate));
    if (pkVideoStream->start_time != AV_NOPTS_VALUE)
        m_dStartSeconds = SecondsOf(pkVideoStream->start_time, pkVideoStream->time_base);
    m_uiFrameCount = pkVideoStream->nb_frames > 0 && pkVideoStream->nb_frames <= INT32_MAX
                         ? uint32_t(pkVideoStream->nb_frames)
                         : 0;
    OpenSound();
    return true;
}

// The first audio stream, when it decodes at a rate the sound layer plays; otherwise the video
// is silent.
void VideoStream::Impl::OpenSound() {
    for (unsigned i = 0; i < m_kInput->nb_streams; ++i) {
        if (m_kInput->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            m_iAudio = int(i);
            break;
        }
    }
    if (m_iAudio < 0) return;
    m_kAudio = VideoOpenDecoder(m_kInput->streams[m_iAudio]);
    if (m_kAudio && m_kAudio->sample_rate >= MIN_SOUND_RATE && m_kAudio->sample_rate <= MAX_SOUND_RATE) {
        AVChannelLayout kIn{};
        if (m_kAudio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || m_kAudio->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&kIn, std::max(1, m_kAudio->ch_layout.nb_channels));
        else
            av_channel_layout_copy(&kIn, &m_kAudio->ch_layout);
        AVChannelLayout kOut{};
        av_channel_layout_default(&kOut, SOUND_CHANNELS);
        SwrContext* pkResampler = nullptr;
        const int iMade = swr_alloc_set_opts2(&pkResampler, &kOut, AV_SAMPLE_FMT_S16, m_kAudio->sample_rate, &kIn,
                                              m_kAudio->sample_fmt, m_kAudio->sample_rate, 0, nullptr);
        m_kResampler.reset(pkResampler);
        av_channel_layout_uninit(&kIn);
        av_channel_layout_uninit(&kOut);
        if (iMade >= 0 && m_kResampler && swr_init(m_kResampler.get()) >= 0) {
            m_iSoundRate = m_kAudio->sample_rate;
            return;
        }
    }
    m_kResampler.reset();
    m_kAudio.reset();
    m_iAudio = -1;
}

void VideoStream::Impl::CloseSound() {
    if (m_pkPcm) MilesClosePcmStream(m_pkPcm);
    m_pkPcm = nullptr;
    m_kPendingSound.clear();
    m_ulSoundFramesPushed = 0;
}

double VideoStream::Impl::Clock() {
    const uint64_t ulNow = Win32GetClockSource()->NowNanoseconds();
    const double dSoundTime =
        m_pkPcm ? m_dSoundBase + double(MilesPcmStreamFramesPlayed(m_pkPcm)) / double(m_iSoundRate) : 0.0;
    double dTime;
    if (m_pkPcm && MilesPcmStreamStatus(m_pkPcm) == MILES_STATUS_PLAYING) {
        dTime = dSoundTime;
        m_dAnchorTime = dTime;
        m_ulAnchorNs = ulNow;
    } else {
        // A clock set back (a replay's, a test's) holds the time rather than wrapping. The sound's
        // last frames may have played since the last update.
        dTime = m_dAnchorTime + (ulNow > m_ulAnchorNs ? double(ulNow - m_ulAnchorNs) / NS_PER_SECOND : 0.0);
        dTime = std::max(dTime, dSoundTime);
    }
    // Sound that pauses (not yet fed, or run dry) hands over to the platform clock and back; the
    // pictures never step backwards on the way.
    m_dTime = std::max(m_dTime, dTime);
    return m_dTime;
}

void VideoStream::Impl::ReadPacket() {
    AVPacket* pkPacket = m_kPacket.get();
    m_bRead = true;
    const int iRead = av_read_frame(m_kInput.get(), pkPacket);
    if (iRead < 0) {
        m_bDemuxEnded = true;
        if (iRead != AVERROR_EOF) m_bDemuxError = true;
        if (m_pkPcm && !m_bSoundFlushed) {
            m_bSoundFlushed = true;
            DecodeSound(nullptr);
        }
        return;
    }
    if (pkPacket->stream_index == m_iVideo) {
        VideoPacketPtr kQueued(av_packet_alloc());
        if (kQueued) {
            av_packet_move_ref(kQueued.get(), pkPacket);
            m_kVideoPackets.push_back(std::move(kQueued));
        }
    } else if (pkPacket->stream_index == m_iAudio && m_pkPcm) {
        DecodeSound(pkPacket);
    }
    av_packet_unref(pkPacket);
}

// A damaged sound packet is left out; the pictures go on.
void VideoStream::Impl::DecodeSound(const AVPacket* pkPacket) {
    if (avcodec_send_packet(m_kAudio.get(), pkPacket) < 0 && pkPacket) return;
    while (avcodec_receive_frame(m_kAudio.get(), m_kSound.get()) == 0) {
        Resample(m_kSound.get());
        av_frame_unref(m_kSound.get());
    }
    if (!pkPacket) Resample(nullptr);
}

void VideoStream::Impl::Resample(const AVFrame* pkFrame) {
    const int iInput = pkFrame ? pkFrame->nb_samples : 0;
    const int iRoom = swr_get_out_samples(m_kResampler.get(), iInput);
    if (iRoom <= 0) return;
    const size_t uiOld = m_kPendingSound.size();
    m_kPendingSound.resize(uiOld + size_t(iRoom) * SOUND_CHANNELS);
    uint8_t* pOut = reinterpret_cast<uint8_t*>(m_kPendingSound.data() + uiOld);
    const int iMade = swr_convert(m_kResampler.get(), &pOut, iRoom,
                                  pkFrame ? const_cast<const uint8_t**>(pkFrame->extended_data) : nullptr, iInput);
    m_kPendingSound.resize(uiOld + size_t(std::max(iMade, 0)) * SOUND_CHANNELS);
}

void VideoStream::Impl::PushSound() {
    if (!m_pkPcm || m_kPendingSound.empty()) return;
    const uint32_t uiFrames = uint32_t(m_kPendingSound.size() / SOUND_CHANNELS);
    const uint32_t uiTaken = MilesPushPcmFrames(m_pkPcm, m_kPendingSound.data(), uiFrames);
    m_kPendingSound.erase(m_kPendingSound.begin(), m_kPendingSound.begin() + ptrdiff_t(uiTaken) * SOUND_CHANNELS);
    m_ulSoundFramesPushed += uiTaken;
}

void VideoStream::Impl::FeedSound() {
    if (!m_pkPcm) return;
    PushSound();
    while (m_kPendingSound.empty() && !m_bDemuxEnded && m_kVideoPackets.size() < MAX_QUEUED_VIDEO_PACKETS &&
           m_dSoundBase + double(m_ulSoundFramesPushed) / double(m_iSoundRate) < m_dTime + SOUND_LEAD_SECONDS) {
        ReadPacket();
        PushSound();
    }
}

bool VideoStream::Impl::SoundDone() const {
    return !m_pkPcm ||
           (m_bDemuxEnded && m_kPendingSound.empty() && MilesPcmStreamStatus(m_pkPcm) != MILES_STATUS_PLAYING);
}

// A frame the decoder cannot give (a damaged packet, a frame of another size) is left out and the
// update that met it reports the failure.
bool VideoStream::Impl::DecodeVideoFrame(AVFrame* pkFrame) {
    for (;;) {
        const int iReceived = avcodec_receive_frame(m_kVideo.get(), pkFrame);
        if (iReceived == 0) {
            if (pkFrame->width == m_iWidth && pkFrame->height == m_iHeight) return true;
            m_bDecodeError = true;
            av_frame_unref(pkFrame);
            continue;
        }
        if (iReceived != AVERROR(EAGAIN)) {
            if (iReceived != AVERROR_EOF) m_bDemuxError = true;
            m_bVideoDrained = true;
            return false;
        }
        if (m_kVideoPackets.empty()) {
            if (!m_bDemuxEnded) {
                ReadPacket();
                continue;
            }
            if (m_bVideoFlushed) {
                m_bVideoDrained = true;
                return false;
            }
            m_bVideoFlushed = true;
            avcodec_send_packet(m_kVideo.get(), nullptr);
            continue;
        }
        VideoPacketPtr kPacket = std::move(m_kVideoPackets.front());
        m_kVideoPackets.pop_front();
        if (avcodec_send_packet(m_kVideo.get(), kPacket.get()) < 0) m_bDecodeError = true;
    }
}

double VideoStream::Impl::FrameTime(const AVFrame* pkFrame) const {
    int64_t iTimestamp = pkFrame->best_effort_timestamp;
    if (iTimestamp == AV_NOPTS_VALUE) iTimestamp = pkFrame->pts;
    if (iTimestamp == AV_NOPTS_VALUE) return m_dNextFrameTime;
    return SecondsOf(iTimestamp, m_kInput->streams[m_iVideo]->time_base) - m_dStartSeconds;
}

bool VideoStream::Impl::Convert(const AVFrame* pkFrame) {
    m_kScaler.reset(sws_getCachedContext(m_kScaler.release(), m_iWidth, m_iHeight, AVPixelFormat(pkFrame->format),
                                         m_iWidth, m_iHeight, SAMPLE_FORMAT, SCALER_FLAGS, nullptr, nullptr, nullptr));
    if (!m_kScaler) return false;
    VideoSampleLock kLock;
    if (!m_kSample.Lock(&kLock)) return false;
    uint8_t* apOut[4] = {kLock.m_pPixels, nullptr, nullptr, nullptr};
    const int aiPitch[4] = {kLock.m_iPitch, 0, 0, 0};
    const int iRows = sws_scale(m_kScaler.get(), pkFrame->data, pkFrame->linesize, 0, m_iHeight, apOut, aiPitch);
    m_kSample.Unlock();
    return iRows == m_iHeight;
}

HRESULT VideoStream::Impl::Update() {
    if (!m_kInput) return VIDEO_E_FAIL;
    if (!m_bRunning) return VIDEO_OK;
    FeedSound();
    const double dTime = Clock();
    bool bNew = false;
    for (;;) {
        if (!m_bHaveNext) {
            if (!DecodeVideoFrame(m_kNext.get())) break;
            m_bHaveNext = true;
        }
        const double dFrameTime = FrameTime(m_kNext.get());
        if (dFrameTime > dTime + TIME_EPSILON) break;
        if (bNew) ++m_uiDropped;
        std::swap(m_kDue, m_kNext);
        av_frame_unref(m_kNext.get());
        m_bHaveNext = false;
        bNew = true;
        m_dNextFrameTime = dFrameTime + m_dFrameSeconds;
        m_dLastFrameEnd = m_dNextFrameTime;
    }
    bool bFailed = false;
    if (bNew) {
        if (Convert(m_kDue.get()))
            ++m_uiShown;
        else
            bFailed = true;
    }
    FeedSound();
    if (bFailed) return Failure("the frame does not convert into the sample");
    if (m_bDecodeError) {
        m_bDecodeError = false;
        return Failure("a damaged frame");
    }
    if (!m_bHaveNext && m_bVideoDrained) {
        if (m_bDemuxError) return Failure("damaged or cut data");
        if (dTime + TIME_EPSILON >= m_dLastFrameEnd && SoundDone()) return VIDEO_S_ENDOFSTREAM;
    }
    return VIDEO_OK;
}

// One line per playback: the caller may go on updating a damaged file frame after frame.
HRESULT VideoStream::Impl::Failure(const char* szReason) {
    if (!m_bFailureLogged) {
        m_bFailureLogged = true;
        VideoLog(("Video: \"" + m_kPath + "\": " + szReason + " after " + std::to_string(m_uiShown) + " frames").c_str());
    }
    return VIDEO_E_FAIL;
}

void VideoStream::Impl::ResetPlayback() {
    m_kVideoPackets.clear();
    if (m_kNext) av_frame_unref(m_kNext.get());
    m_bHaveNext = false;
    m_bVideoFlushed = m_bVideoDrained = m_bDemuxEnded = m_bDemuxError = m_bDecodeError = m_bSoundFlushed = false;
    m_bFailureLogged = false;
    m_dLastFrameEnd = m_dNextFrameTime = 0.0;
    m_uiShown = m_uiDropped = 0;
    m_dTime = m_dAnchorTime = m_dSoundBase = 0.0;
}

void VideoStream::Impl::Release() {
    CloseSound();
    m_kSample.Release();
    m_kScaler.reset();
    CloseInput();
    m_iWidth = m_iHeight = 0;
    m_bRunning = false;
    ResetPlayback();
}

VideoStream::VideoStream() : m_pkImpl(std::make_unique<Impl>()) {}

VideoStream::~VideoStream() { Release(); }

bool VideoStream::Open(const char* szPath, IDirectDraw7* pkDirectDraw) { return m_pkImpl->Open(szPath, pkDirectDraw); }

int32_t VideoStream::GetWidth() const { return m_pkImpl->m_iWidth; }

int32_t VideoStream::GetHeight() const { return m_pkImpl->m_iHeight; }

VideoSample* VideoStream::GetSample() { return m_pkImpl->m_kInput ? &m_pkImpl->m_kSample : nullptr; }

// The demuxer cannot always find its way back once it has read to the end of a file without an
// index (a cut file), so a stream that has read anything opens its file again.
bool VideoStream::SeekToStart() {
    Impl& s = *m_pkImpl;
    if (!s.m_kInput) return false;
    Stop();
    if (s.m_bRead && !s.OpenInput()) return false;
    s.ResetPlayback();
    return true;
}

bool VideoStream::Run() {
    Impl& s = *m_pkImpl;
    if (!s.m_kInput) return false;
    if (s.m_bRunning) return true;
    if (s.m_kAudio && !s.m_pkPcm) {
        s.m_pkPcm = MilesOpenPcmStream(uint32_t(s.m_iSoundRate), SOUND_CHANNELS);
        if (s.m_pkPcm) {
            MilesSetPcmStreamGain(s.m_pkPcm, 1.0f);
            s.m_dSoundBase = s.m_dTime;
            s.m_ulSoundFramesPushed = 0;
        }
    }
    s.m_dAnchorTime = s.m_dTime;
    s.m_ulAnchorNs = Win32GetClockSource()->NowNanoseconds();
    s.m_bRunning = true;
    return true;
}

void VideoStream::Stop() {
    Impl& s = *m_pkImpl;
    if (!s.m_bRunning) return;
    s.Clock();
    s.CloseSound();
    s.m_dAnchorTime = s.m_dTime;
    s.m_bRunning = false;
}

HRESULT VideoStream::Update() { return m_pkImpl->Update(); }

void VideoStream::Release() { m_pkImpl->Release(); }

bool VideoStream::IsOpen() const { return m_pkImpl->m_kInput != nullptr; }

bool VideoStream::IsRunning() const { return m_pkImpl->m_bRunning; }

uint32_t VideoStream::GetFrameCount() const { return m_pkImpl->m_uiFrameCount; }

bool VideoStream::HasSound() const { return m_pkImpl->m_kAudio != nullptr; }

bool VideoStream::IsSoundPlaying() const { return m_pkImpl->m_pkPcm != nullptr; }

uint32_t VideoStream::GetFramesShown() const { return m_pkImpl->m_uiShown; }

uint32_t VideoStream::GetFramesDropped() const { return m_pkImpl->m_uiDropped; }

double VideoStream::GetTime() const { return m_pkImpl->m_dTime; }
