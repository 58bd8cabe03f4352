#pragma once
// FFmpeg inside the video layer: its headers, scoped owners for its objects and the error text.
// Only the layer's .cpp files include this header, so nothing above platform/ sees FFmpeg.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

struct VideoInputDeleter {
    void operator()(AVFormatContext* pkContext) const { avformat_close_input(&pkContext); }
};
struct VideoCodecDeleter {
    void operator()(AVCodecContext* pkContext) const { avcodec_free_context(&pkContext); }
};
struct VideoFrameDeleter {
    void operator()(AVFrame* pkFrame) const { av_frame_free(&pkFrame); }
};
struct VideoPacketDeleter {
    void operator()(AVPacket* pkPacket) const { av_packet_free(&pkPacket); }
};
struct VideoScalerDeleter {
    void operator()(SwsContext* pkContext) const { sws_freeContext(pkContext); }
};
struct VideoResamplerDeleter {
    void operator()(SwrContext* pkContext) const { swr_free(&pkContext); }
};

using VideoInputPtr = std::unique_ptr<AVFormatContext, VideoInputDeleter>;
using VideoCodecPtr = std::unique_ptr<AVCodecContext, VideoCodecDeleter>;
using VideoFramePtr = std::unique_ptr<AVFrame, VideoFrameDeleter>;
using VideoPacketPtr = std::unique_ptr<AVPacket, VideoPacketDeleter>;
using VideoScalerPtr = std::unique_ptr<SwsContext, VideoScalerDeleter>;
using VideoResamplerPtr = std::unique_ptr<SwrContext, VideoResamplerDeleter>;

// FFmpeg's text for an error code.
inline std::string VideoErrorText(int iError) {
    char acText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(iError, acText, sizeof acText);
    return acText;
}

// FFmpeg reports damaged input on standard error by default; the layer answers with its own
// results and log lines instead.
inline void VideoQuietFFmpeg() { av_log_set_level(AV_LOG_QUIET); }

// A stream's decoder, opened with one thread so that decoding stays on the caller's thread and
// runs repeat; null when the codec has no decoder or it does not open.
inline VideoCodecPtr VideoOpenDecoder(const AVStream* pkStream) {
    const AVCodec* pkCodec = avcodec_find_decoder(pkStream->codecpar->codec_id);
    if (!pkCodec) return nullptr;
    VideoCodecPtr kContext(avcodec_alloc_context3(pkCodec));
    if (!kContext || avcodec_parameters_to_context(kContext.get(), pkStream->codecpar) < 0) return nullptr;
    kContext->thread_count = 1;
    kContext->thread_type = 0;
    kContext->pkt_timebase = pkStream->time_base;
    if (avcodec_open2(kContext.get(), pkCodec, nullptr) < 0) return nullptr;
    return kContext;
}
