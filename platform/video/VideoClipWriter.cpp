/*
 * Writes a test AVI clip by drawing every frame and its slice of tone in memory and passing them
 * through FFmpeg encoders into the AVI muxer. VideoWriteClip makes a ClipWriter for one call.
 * Write checks the clip, makes the muxer, opens the encoders (each adds its stream), then the file
 * and its header, and for each frame index sends the picture before that frame's sound. Both
 * encoders are drained before the trailer. Any failure goes through Fail, which logs, closes the
 * output and deletes the partial file. VideoClipPixel and the grey helpers at the end define the
 * pictures, so any pixel of any frame can be recomputed.
 */
#include "platform/video/VideoClipWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/video/VideoFFmpeg.h"
#include "platform/video/VideoState.h"

namespace {

// A tone at a quarter of full scale: loud enough to count its crossings, far from clipping.
constexpr double TONE_AMPLITUDE = 0.25 * 32767.0;
// MJPEG quantiser: fine enough that colours come back within a few levels.
constexpr int MJPEG_QUANTISER = 2;
// Nothing larger is written (the player refuses it too).
constexpr uint32_t MAX_CLIP_SIDE = 4096;

// Closes the file only for muxers that do not handle it themselves (AVFMT_NOFILE clear), then
// frees the context.
struct OutputDeleter {
    void operator()(AVFormatContext* pkContext) const {
        if (!(pkContext->oformat->flags & AVFMT_NOFILE)) avio_closep(&pkContext->pb);
        avformat_free_context(pkContext);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

// Holds references to the caller's path and clip, so it lives only inside VideoWriteClip's call;
// each instance writes once.
class ClipWriter {
public:
    ClipWriter(const std::string& kPath, const VideoClip& rkClip) : m_kPath(kPath), m_rkClip(rkClip) {}

    bool Write() {
        const VideoClip& c = m_rkClip;
        // Sides of zero or above MAX_CLIP_SIDE and a zero rate are refused before anything is
        // made; a zero rate would also divide by zero in WriteAudio.
        if (c.m_uiWidth == 0 || c.m_uiHeight == 0 || c.m_uiWidth > MAX_CLIP_SIDE || c.m_uiHeight > MAX_CLIP_SIDE ||
            c.m_uiFramesPerSecond == 0)
            return Fail("unsupported size or rate");
        VideoQuietFFmpeg();
        AVFormatContext* pkRaw = nullptr;
        // The muxer is chosen by name, not by the path's extension.
        if (avformat_alloc_output_context2(&pkRaw, nullptr, "avi", m_kPath.c_str()) < 0 || !pkRaw)
            return Fail("no AVI muxer");
        m_kOutput.reset(pkRaw);
        m_kOutput->flags |= AVFMT_FLAG_BITEXACT;
        if (!c.m_bPictures && c.m_fToneHz <= 0.0f) return Fail("neither pictures nor sound");
        // Both encoders must add their streams before the header is written; the file itself is
        // opened only after they have.
        if (c.m_bPictures && !OpenVideo()) return Fail("the video encoder does not open");
        if (c.m_fToneHz > 0.0f && !OpenAudio()) return Fail("the audio encoder does not open");
        if (avio_open(&m_kOutput->pb, m_kPath.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot create the file");
        if (avformat_write_header(m_kOutput.get(), nullptr) < 0) return Fail("cannot write the header");
        // Each frame's picture goes before its sound, and the interleaving writer orders the
        // packets by time. A zero frame count writes only the header and trailer.
        for (uint32_t i = 0; i < c.m_uiFrames; ++i) {
            if (m_kVideo && !WriteVideoFrame(i)) return Fail("cannot write a frame");
            if (m_kAudio && !WriteAudio(i)) return Fail("cannot write the sound");
        }
        if ((m_kVideo && !Drain(m_kVideo.get(), m_pkVideoStream)) ||
            (m_kAudio && !Drain(m_kAudio.get(), m_pkAudioStream)))
            return Fail("cannot finish the streams");
        if (av_write_trailer(m_kOutput.get()) < 0) return Fail("cannot write the index");
        return true;
    }

private:
    // Resetting the output first closes the file, so the partial file can be removed.
    bool Fail(const char* szReason) {
        VideoLog(("Video: cannot write \"" + m_kPath + "\": " + szReason).c_str());
        m_kOutput.reset();
        std::remove(m_kPath.c_str());
        return false;
    }

    bool OpenVideo() {
        // RAW_BGR24 stores the BGR24 picture as it is; any other codec value takes MJPEG, which
        // needs the full-range YUV 4:2:0 copy the scaler makes.
        const bool bRaw = m_rkClip.m_eCodec == VideoClipCodec::RAW_BGR24;
        const AVCodec* pkCodec = avcodec_find_encoder(bRaw ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MJPEG);
        if (!pkCodec) return false;
        m_kVideo.reset(avcodec_alloc_context3(pkCodec));
        if (!m_kVideo) return false;
        AVCodecContext* v = m_kVideo.get();
        v->width = int(m_rkClip.m_uiWidth);
        v->height = int(m_rkClip.m_uiHeight);
        // One time-base tick per frame, so a frame's pts is its index.
        v->time_base = AVRational{1, int(m_rkClip.m_uiFramesPerSecond)};
        v->framerate = AVRational{int(m_rkClip.m_uiFramesPerSecond), 1};
        v->pix_fmt = bRaw ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUVJ420P;
        v->color_range = AVCOL_RANGE_JPEG;
        v->flags |= AV_CODEC_FLAG_BITEXACT;
        v->thread_count = 1;
        if (!bRaw) {
            // QSCALE with global_quality, and qmin and qmax pinned to the same value, keep every
            // frame at MJPEG_QUANTISER.
            v->flags |= AV_CODEC_FLAG_QSCALE;
            v->global_quality = FF_QP2LAMBDA * MJPEG_QUANTISER;
            v->qmin = v->qmax = MJPEG_QUANTISER;
        }
        if (m_kOutput->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(v, pkCodec, nullptr) < 0) return false;
        m_pkVideoStream = avformat_new_stream(m_kOutput.get(), nullptr);
        if (!m_pkVideoStream || avcodec_parameters_from_context(m_pkVideoStream->codecpar, v) < 0) return false;
        m_pkVideoStream->time_base = v->time_base;
        m_pkVideoStream->avg_frame_rate = v->framerate;

        m_kPicture.reset(av_frame_alloc());
        m_kConverted.reset(av_frame_alloc());
        if (!m_kPicture || !m_kConverted) return false;
        // Both frames have the padded size; the picture is always BGR24, the converted frame in
        // the encoder's format.
        if (!AllocateFrame(m_kPicture.get(), AV_PIX_FMT_BGR24) || !AllocateFrame(m_kConverted.get(), v->pix_fmt))
            return false;
        if (!bRaw) {
            const int iWidth = int(PaddedWidth()), iHeight = int(PaddedHeight());
            // Same size in and out with point sampling: only the colour conversion and chroma
            // subsampling happen, each 2 x 2 block of the padded picture giving one chroma sample.
            m_kScaler.reset(sws_getContext(iWidth, iHeight, AV_PIX_FMT_BGR24, iWidth, iHeight, v->pix_fmt,
                                           SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
            if (!m_kScaler) return false;
        }
        return true;
    }

    // Pictures are made at even sizes, the last column and row repeated: the chroma of an odd
    // edge is then taken from the picture, not from beyond it.
    uint32_t PaddedWidth() const { return (m_rkClip.m_uiWidth + 1) & ~1u; }
    // A height of 47 becomes 48; an even 48 stays 48.
    uint32_t PaddedHeight() const { return (m_rkClip.m_uiHeight + 1) & ~1u; }

    bool AllocateFrame(AVFrame* pkFrame, AVPixelFormat eFormat) {
        pkFrame->format = eFormat;
        pkFrame->width = int(PaddedWidth());
        pkFrame->height = int(PaddedHeight());
        return av_frame_get_buffer(pkFrame, 0) >= 0;
    }

    bool OpenAudio() {
        const AVCodec* pkCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!pkCodec) return false;
        m_kAudio.reset(avcodec_alloc_context3(pkCodec));
        if (!m_kAudio) return false;
        AVCodecContext* a = m_kAudio.get();
        a->sample_fmt = AV_SAMPLE_FMT_S16;
        a->sample_rate = int(VIDEO_CLIP_TONE_RATE);
        av_channel_layout_default(&a->ch_layout, 2);
        a->time_base = AVRational{1, int(VIDEO_CLIP_TONE_RATE)};
        a->flags |= AV_CODEC_FLAG_BITEXACT;
        if (avcodec_open2(a, pkCodec, nullptr) < 0) return false;
        m_pkAudioStream = avformat_new_stream(m_kOutput.get(), nullptr);
        if (!m_pkAudioStream || avcodec_parameters_from_context(m_pkAudioStream->codecpar, a) < 0) return false;
        m_pkAudioStream->time_base = a->time_base;
        m_kSound.reset(av_frame_alloc());
        return m_kSound != nullptr;
    }

    bool WriteVideoFrame(uint32_t uiFrame) {
        AVFrame* pkPicture = m_kPicture.get();
        // The encoder may still hold a reference to the last picture sent, so the buffer is made
        // writable before it is drawn over.
        if (av_frame_make_writable(pkPicture) < 0) return false;
        // A row's colour depends on its height only; the number block is drawn over it.
        for (uint32_t y = 0; y < PaddedHeight(); ++y) {
            // Padding rows repeat the last real row; padding columns likewise clamp x to uiLast.
            const uint32_t uiY = std::min(y, m_rkClip.m_uiHeight - 1);
            uint8_t* pRow = pkPicture->data[0] + size_t(y) * size_t(pkPicture->linesize[0]);
            const uint32_t uiWidth = PaddedWidth(), uiLast = m_rkClip.m_uiWidth - 1;
            const uint32_t uiMarkEnd = std::min(VIDEO_CLIP_MARK_SIZE, uiWidth);
            // The pixel just right of the block (or the last column in a narrower clip) gives the
            // row colour for every column from uiMarkEnd on, saving a call per pixel.
            const uint32_t uiBack = VideoClipPixel(m_rkClip, uiFrame, std::min(VIDEO_CLIP_MARK_SIZE, uiLast), uiY);
            for (uint32_t x = 0; x < uiWidth; ++x) {
                const uint32_t uiPixel =
                    x < uiMarkEnd ? VideoClipPixel(m_rkClip, uiFrame, std::min(x, uiLast), uiY) : uiBack;
                // Blue, green, red: the low byte of 0xRRGGBB first, as BGR24 stores it.
                pRow[3 * x + 0] = uint8_t(uiPixel);
                pRow[3 * x + 1] = uint8_t(uiPixel >> 8);
                pRow[3 * x + 2] = uint8_t(uiPixel >> 16);
            }
        }
        AVFrame* pkSource = pkPicture;
        if (m_kScaler) {
            if (av_frame_make_writable(m_kConverted.get()) < 0) return false;
            sws_scale(m_kScaler.get(), pkPicture->data, pkPicture->linesize, 0, pkPicture->height,
                      m_kConverted->data, m_kConverted->linesize);
            pkSource = m_kConverted.get();
        }
        // The encoder takes the clip's own size over the padded rows.
        VideoFramePtr kSend(av_frame_alloc());
        if (!kSend || av_frame_ref(kSend.get(), pkSource) < 0) return false;
        kSend->width = int(m_rkClip.m_uiWidth);
        kSend->height = int(m_rkClip.m_uiHeight);
        kSend->pts = uiFrame;
        return Encode(m_kVideo.get(), m_pkVideoStream, kSend.get());
    }

    // The sound of frame i: the tone's samples from the frame's start to the next frame's.
    bool WriteAudio(uint32_t uiFrame) {
        // Boundaries come from the absolute frame index by integer division, so the slices add up
        // with no drift: at 8 frames per second frames 0 to 3 cover samples 0-2756, 2756-5512,
        // 5512-8268 and 8268-11025. The 64-bit products keep large frame counts from overflowing.
        const uint64_t ulRate = VIDEO_CLIP_TONE_RATE, ulFps = m_rkClip.m_uiFramesPerSecond;
        const uint64_t ulFrom = uiFrame * ulRate / ulFps, ulTo = (uiFrame + 1) * ulRate / ulFps;
        AVFrame* pkSound = m_kSound.get();
        av_frame_unref(pkSound);
        pkSound->format = AV_SAMPLE_FMT_S16;
        pkSound->sample_rate = int(VIDEO_CLIP_TONE_RATE);
        pkSound->nb_samples = int(ulTo - ulFrom);
        if (av_channel_layout_copy(&pkSound->ch_layout, &m_kAudio->ch_layout) < 0 ||
            av_frame_get_buffer(pkSound, 0) < 0)
            return false;
        int16_t* psSamples = reinterpret_cast<int16_t*>(pkSound->data[0]);
        for (uint64_t i = ulFrom; i < ulTo; ++i) {
            // The phase uses the absolute sample index, so the tone runs on without a step at
            // frame boundaries.
            const double dPhase = 2.0 * std::numbers::pi * double(m_rkClip.m_fToneHz) * double(i) / double(ulRate);
            const int16_t sValue = int16_t(std::lround(TONE_AMPLITUDE * std::sin(dPhase)));
            // Packed S16 stereo: left and right alternate in data[0], both the same value.
            psSamples[2 * (i - ulFrom)] = sValue;
            psSamples[2 * (i - ulFrom) + 1] = sValue;
        }
        // The audio time base is one sample, so the slice's first sample index is its pts.
        pkSound->pts = int64_t(ulFrom);
        return Encode(m_kAudio.get(), m_pkAudioStream, pkSound);
    }

    bool Encode(AVCodecContext* pkCodec, AVStream* pkStream, const AVFrame* pkFrame) {
        // Every packet the encoder has ready is written at once after each frame.
        if (avcodec_send_frame(pkCodec, pkFrame) < 0) return false;
        return Collect(pkCodec, pkStream);
    }
    bool Drain(AVCodecContext* pkCodec, AVStream* pkStream) {
        // A null frame starts the flush; Collect then reads until AVERROR_EOF.
        if (avcodec_send_frame(pkCodec, nullptr) < 0) return false;
        return Collect(pkCodec, pkStream);
    }
    bool Collect(AVCodecContext* pkCodec, AVStream* pkStream) {
        VideoPacketPtr kPacket(av_packet_alloc());
        if (!kPacket) return false;
        for (;;) {
            const int iResult = avcodec_receive_packet(pkCodec, kPacket.get());
            // EAGAIN means the encoder wants more input and EOF that a flush is complete; both end
            // the loop as success.
            if (iResult == AVERROR(EAGAIN) || iResult == AVERROR_EOF) return true;
            if (iResult < 0) return false;
            // Codec ticks are converted to the stream's time base, which the muxer may have
            // changed when the header was written.
            av_packet_rescale_ts(kPacket.get(), pkCodec->time_base, pkStream->time_base);
            kPacket->stream_index = pkStream->index;
            if (av_interleaved_write_frame(m_kOutput.get(), kPacket.get()) < 0) return false;
        }
    }

    const std::string& m_kPath;
    const VideoClip& m_rkClip;
    // Declared before the codecs, frames and scaler, so it is destroyed after them.
    OutputPtr m_kOutput;
    VideoCodecPtr m_kVideo;
    VideoCodecPtr m_kAudio;
    AVStream* m_pkVideoStream = nullptr;
    AVStream* m_pkAudioStream = nullptr;
    VideoFramePtr m_kPicture;
    VideoFramePtr m_kConverted;
    VideoFramePtr m_kSound;
    VideoScalerPtr m_kScaler;
};

}  // namespace

uint8_t VideoClipMarkGrey(uint32_t uiFrame) {
    // Each level sits in the middle of its step: frame 0 is 8, frame 1 is 24, frame 15 is 248, and
    // frame 16 wraps back to 8 (264 & 0xFF).
    return uint8_t((uiFrame * VIDEO_CLIP_MARK_STEP + VIDEO_CLIP_MARK_STEP / 2) & 0xFF);
}

// Integer division maps every level from 16 to 31 to frame 1, so a level read back up to 7 off the
// written 24 still gives 1.
uint32_t VideoClipFrameOfGrey(uint8_t ucGrey) { return ucGrey / VIDEO_CLIP_MARK_STEP; }

uint32_t VideoClipPixel(const VideoClip& rkClip, uint32_t uiFrame, uint32_t x, uint32_t y) {
    // The block is the top-left VIDEO_CLIP_MARK_SIZE square; in smaller clips only its visible
    // part is drawn.
    if (x < VIDEO_CLIP_MARK_SIZE && y < VIDEO_CLIP_MARK_SIZE) {
        const uint32_t uiGrey = VideoClipMarkGrey(uiFrame);
        return uiGrey << 16 | uiGrey << 8 | uiGrey;
    }
    if (!rkClip.m_bShaded) return rkClip.m_uiColor & 0xFFFFFF;
    // Full colour on the top row, falling linearly towards black below the last.
    const uint32_t uiKeep = rkClip.m_uiHeight - y;
    uint32_t uiPixel = 0;
    for (int iShift = 0; iShift < 24; iShift += 8) {
        const uint32_t uiChannel = (rkClip.m_uiColor >> iShift) & 0xFF;
        uiPixel |= (uiChannel * uiKeep / rkClip.m_uiHeight) << iShift;
    }
    return uiPixel;
}

// The writer is a temporary, so its references to kPath and rkClip stay valid for the whole write.
bool VideoWriteClip(const std::string& kPath, const VideoClip& rkClip) { return ClipWriter(kPath, rkClip).Write(); }
