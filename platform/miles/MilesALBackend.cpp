/*
 * Plays the sound layer's calls through OpenAL Soft. One State owns the single output (a device, a
 * silent loopback paced by the clock, or a test loopback), one provider with one listener, and
 * pools of 2D samples, 3D samples, file streams and PCM streams, each with its own OpenAL source.
 * A handle works only while the output is open and its pool finds it. Closing cascades from driver
 * to provider to listener and samples, then streams and the context. Streams refill on each call
 * that touches them and in Serve, which the game thread must call regularly.
 */
#include "platform/miles/MilesALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/miles/MilesHandlePool.h"
#include "platform/miles/MilesWavImage.h"
#include "platform/miles/MilesWavStream.h"
#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr const char* PROVIDER_NAME = "Miles Fast 2D (OpenAL Soft)";
// Volume 127 maps to gain 1.0.
constexpr float VOLUME_FULL = 127.0f;
constexpr int32_t PAN_CENTRE = 63;
constexpr float PI = 3.14159265358979f;
// Distances below this would make OpenAL's inverse model divide by (almost) nothing; the data's
// default of -1 lands here too.
constexpr float MIN_RANGE = 0.001f;
// OpenAL Soft's output rates.
constexpr uint32_t MIN_OUTPUT_RATE = 8000;
constexpr uint32_t MAX_OUTPUT_RATE = 192000;
// A finite loop count above one queues the data that many times; more than this is taken as this.
constexpr int32_t MAX_QUEUED_LOOPS = 64;
// A stream keeps this many pieces queued, each about a quarter of a second: a second in all, which
// is how long the game thread may stall before a stream runs dry.
constexpr int STREAM_PIECES = 4;
// A piece is a quarter of the file's rate in frames: at 44100 Hz that is 11025 frames.
constexpr uint32_t STREAM_PIECE_DIVISOR = 4;
// The bounds only matter at the extremes. MIN applies below 1024 Hz, and MAX is a quarter second
// at 192000 Hz, which is 48000 frames.
constexpr uint32_t MIN_PIECE_FRAMES = 256;
constexpr uint32_t MAX_PIECE_FRAMES = MAX_OUTPUT_RATE / STREAM_PIECE_DIVISOR;
// The silent output renders the clock's time in blocks of this many frames, refilling the streams
// between blocks as a sound card's own pace would let the game thread do.
constexpr uint32_t NULL_BLOCK_FRAMES = 1024;
// Time the silent output catches up in one service at most; a longer pause (the program stopped
// in a debugger) is let go, and sounds end that much later than the clock.
constexpr uint64_t NULL_MAX_CATCH_UP_NS = 10'000'000'000ull;
constexpr uint64_t NS_PER_SECOND = 1'000'000'000ull;
// Buffers a PCM stream keeps queued at most: pushing more gives 0 until some have played.
constexpr size_t MAX_PCM_BUFFERS = 256;

// Writes one line of the form "call: message" to the debugger output.
void Complain(const char* szCall, const char* szWhat) {
    const std::string kLine = std::string(szCall) + ": " + szWhat + "\n";
    OutputDebugStringA(kLine.c_str());
}

// Fills a buffer and tells whether OpenAL took it: a refused upload leaves the buffer empty, and a
// sample reported as loaded would then stay silent. The rate is one the WAV reader let through.
bool UploadBuffer(const char* szCall, ALuint uiBuffer, ALenum eFormat, const void* pData, uint32_t uiBytes,
                  uint32_t uiRate) {
    // Both values are clamped to fit ALsizei. Calling alGetError straight after the upload ties
    // any error to this upload. It also consumes the error, so a later CheckAL will not see it.
    alBufferData(uiBuffer, eFormat, pData, static_cast<ALsizei>(std::min<uint32_t>(uiBytes, INT32_MAX)),
                 static_cast<ALsizei>(std::min<uint32_t>(uiRate, MilesWavImage::MAX_RATE)));
    const ALenum eError = alGetError();
    if (eError == AL_NO_ERROR) return true;
    char szWhat[160];
    snprintf(szWhat, sizeof szWhat, "OpenAL refused a buffer of %u bytes at %u Hz (error 0x%x)", uiBytes, uiRate,
             unsigned(eError));
    Complain(szCall, szWhat);
    return false;
}

// Values OpenAL refuses (NaN, infinity) become a harmless one.
float Finite(float fValue, float fInstead = 0.0f) { return std::isfinite(fValue) ? fValue : fInstead; }

// One OpenAL source with the buffer of its current image.
struct Voice {
    // 0 until Create succeeds, and again after Destroy.
    ALuint m_uiSource = 0;
    // The buffer of the current image, or 0 when there is none; in that case Start plays nothing.
    ALuint m_uiBuffer = 0;
    // The image's own rate, which pitch is computed against. While it is 0, SetRate only records
    // the rate.
    uint32_t m_uiBufferRate = 0;
    // The rate last asked for, never below 1 once set. SetImage resets it to the image's rate.
    int32_t m_iRate = 0;
    // 1 plays once and 0 loops endlessly. A count n above 1 queues the buffer n times, up to
    // MAX_QUEUED_LOOPS. A negative count plays once.
    int32_t m_iLoopCount = 1;

    // The source is stopped and its buffer detached first because OpenAL will not delete a buffer
    // that a source still holds.
    void DropBuffer() {
        alSourceStop(m_uiSource);
        alSourcei(m_uiSource, AL_BUFFER, 0);
        if (m_uiBuffer) alDeleteBuffers(1, &m_uiBuffer);
        m_uiBuffer = 0;
        m_uiBufferRate = 0;
    }
    // Mono images only when bMono: a placed source would play a stereo buffer unplaced.
    bool SetImage(const char* szCall, const void* pImage, uint32_t uiImageBytes, bool bMono) {
        // The old image is dropped first, so a refused image leaves the voice silent instead of
        // still playing the previous one.
        DropBuffer();
        MilesWavInfo kInfo;
        uint32_t uiOffset = 0;
        // uiOffset says where the reader stopped; it is used only in the message.
        const MilesWavImage::Result eResult = MilesWavImage::Read(pImage, uiImageBytes, kInfo, &uiOffset);
        if (eResult != MilesWavImage::WAV_OK) {
            char szWhat[160];
            snprintf(szWhat, sizeof szWhat, "WAV image of %u bytes refused: %s (offset %u)", uiImageBytes,
                     MilesWavImage::Describe(eResult), uiOffset);
            Complain(szCall, szWhat);
            return false;
        }
        // Taking an image sets the rate back to the image's own and the pitch to 1, so a rate set
        // before the image is lost.
        m_uiBufferRate = kInfo.uiRate;
        m_iRate = static_cast<int32_t>(kInfo.uiRate);
        alSourcef(m_uiSource, AL_PITCH, 1.0f);
        // An image without frames is taken and plays nothing.
        if (kInfo.uiFrames == 0) return true;

        const void* pData = kInfo.pData;
        uint32_t uiBytes = kInfo.uiDataBytes;
        uint16_t usChannels = kInfo.usChannels;
        std::vector<uint8_t> kMono;
        // Stereo is mixed to mono by averaging each frame's two channels. For 8-bit unsigned data
        // the result rounds half up: 200 and 101 give (301 + 1) / 2 = 151.
        if (bMono && usChannels == 2) {
            kMono.resize(uiBytes / 2);
            const uint8_t* pucFrames = static_cast<const uint8_t*>(pData);
            for (uint32_t i = 0; i < kInfo.uiFrames; ++i) {
                if (kInfo.usBits == 8) {
                    kMono[i] = static_cast<uint8_t>((pucFrames[2 * i] + pucFrames[2 * i + 1] + 1) / 2);
                } else {
                    int16_t asFrame[2];
                    memcpy(asFrame, pucFrames + 4 * i, 4);
                    // The sum is done in int, so it cannot wrap. 32767 and 32767 give 32767, and
                    // -3 and 0 give -1 because division truncates toward zero.
                    const int16_t sMixed = static_cast<int16_t>((asFrame[0] + asFrame[1]) / 2);
                    memcpy(&kMono[2 * i], &sMixed, 2);
                }
            }
            pData = kMono.data();
            uiBytes = static_cast<uint32_t>(kMono.size());
            usChannels = 1;
        }
        ALenum eFormat;
        if (usChannels == 1) {
            eFormat = kInfo.usBits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        } else {
            eFormat = kInfo.usBits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        }
        // If OpenAL refuses the upload, DropBuffer deletes the new buffer, so m_uiBuffer is 0
        // again and Start plays nothing.
        alGenBuffers(1, &m_uiBuffer);
        if (!UploadBuffer(szCall, m_uiBuffer, eFormat, pData, uiBytes, kInfo.uiRate)) {
            DropBuffer();
            return false;
        }
        return true;
    }
    // Only the switch between endless and ending reaches a playing source. A change from one
    // finite count to another takes effect at the next Start, which queues the buffer again.
    void SetLoopCount(int32_t iLoopCount) {
        m_iLoopCount = iLoopCount;
        // A playing sample changes course at once between endless and ending.
        alSourcei(m_uiSource, AL_LOOPING, iLoopCount == 0 ? AL_TRUE : AL_FALSE);
    }
    void SetVolume(int32_t iVolume) {
        // The volume is clamped to 0..127 and then scaled: 64 gives a gain of about 0.504, and 200
        // gives 1.0.
        alSourcef(m_uiSource, AL_GAIN, float(std::clamp(iVolume, 0, 127)) / VOLUME_FULL);
    }
    void SetRate(int32_t iRate) {
        // Pitch is the asked rate over the image rate: asking 22050 on a 44100 image plays at 0.5.
        // A rate of 0 or less becomes 1.
        m_iRate = std::max(iRate, 1);
        if (m_uiBufferRate) alSourcef(m_uiSource, AL_PITCH, float(m_iRate) / float(m_uiBufferRate));
    }
    void Start() {
        // Start always plays from the beginning. Stopping and detaching clears whatever a previous
        // start had queued.
        alSourceStop(m_uiSource);
        alSourcei(m_uiSource, AL_BUFFER, 0);
        if (!m_uiBuffer) return;
        // An endless count attaches the single buffer with OpenAL's looping. A finite count queues
        // the same buffer that many times: 3 plays it three times back to back and then stops, and
        // 100 plays it 64 times.
        if (m_iLoopCount == 0) {
            alSourcei(m_uiSource, AL_BUFFER, static_cast<ALint>(m_uiBuffer));
            alSourcei(m_uiSource, AL_LOOPING, AL_TRUE);
        } else {
            alSourcei(m_uiSource, AL_LOOPING, AL_FALSE);
            const int32_t iQueued = std::clamp(m_iLoopCount, 1, MAX_QUEUED_LOOPS);
            for (int32_t i = 0; i < iQueued; ++i) alSourceQueueBuffers(m_uiSource, 1, &m_uiBuffer);
        }
        alSourcePlay(m_uiSource);
    }
    void Stop() { alSourceStop(m_uiSource); }
    // Any state other than playing reads as done, including initial and paused.
    uint32_t Status() const {
        ALint iState = AL_STOPPED;
        alGetSourcei(m_uiSource, AL_SOURCE_STATE, &iState);
        return iState == AL_PLAYING ? MILES_STATUS_PLAYING : MILES_STATUS_DONE;
    }
    // Creation succeeds only when there is no OpenAL error and the source name is non-zero.
    bool Create() {
        alGenSources(1, &m_uiSource);
        return alGetError() == AL_NO_ERROR && m_uiSource != 0;
    }
    // After the reset m_uiSource is 0, so a second call does nothing. The reset also brings back
    // loop count 1 and rates 0.
    void Destroy() {
        if (!m_uiSource) return;
        DropBuffer();
        alDeleteSources(1, &m_uiSource);
        *this = Voice();
    }
};

// The single output. Its address is the MilesDriver handle that callers receive.
struct Driver : MilesDriver {
    bool m_bInUse = false;
    ALCdevice* m_pkDevice = nullptr;
    ALCcontext* m_pkContext = nullptr;
    bool m_bLoopback = false;    // the test's loopback device, rendered by the test
    bool m_bNullOutput = false;  // the silent output, rendered by the service
    // The output rate after it was clamped to 8000..192000.
    ALCint m_iRate = 0;
    // The text OutputName reports while the output is open.
    std::string m_kName;
    // The silent output's pace: the clock reading of the last service, and the rest of a frame
    // (in frames x 10^9) that the next service renders.
    uint64_t m_ulLastNs = 0;
    // For example, 1 ms at 44100 Hz adds 1,000,000 x 44100 = 44,100,000,000. That renders 44
    // frames and leaves a carry of 100,000,000.
    uint64_t m_ulCarry = 0;
};
// The one provider. AIL_open_3D_provider sets it in use, and CloseProvider clears it.
struct Provider : MilesProvider {
    bool m_bInUse = false;
};
struct Listener : Miles3DObject {
    bool m_bInUse = false;
};
// A pool slot: m_bInUse marks it as handed out, and the slot's address is the handle.
struct Sample : MilesSample {
    bool m_bInUse = false;
    Voice m_kVoice;
};
struct Sample3D : Miles3DSample {
    bool m_bInUse = false;
    Voice m_kVoice;
};

// OpenAL's default frame: at the origin, not moving, facing -Z with +Y up.
void ResetListener() {
    const ALfloat afOrientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, afOrientation);
}

// The voice is placed relative to the listener with no roll-off, so a 2D voice moves with the
// listener and never fades with distance.
void Make2D(Voice& rkVoice) {
    alSourcei(rkVoice.m_uiSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(rkVoice.m_uiSource, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(rkVoice.m_uiSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void SetPan(Voice& rkVoice, int32_t iPan) {
    // 0 is hard left, 63 ahead, 126 hard right, along the unit arc in front of the listener.
    const float fAngle = float(std::clamp(iPan, 0, 2 * PAN_CENTRE) - PAN_CENTRE) / float(PAN_CENTRE) * (PI / 2.0f);
    // Pan 0 gives (-1, 0, 0), 63 gives (0, 0, -1) straight ahead, and 126 gives (1, 0, 0). Values
    // outside 0..126 are clamped first.
    alSource3f(rkVoice.m_uiSource, AL_POSITION, std::sin(fAngle), 0.0f, -std::cos(fAngle));
}

// A fresh handle's settings: full volume, centre, once.
void InitVoice2D(Voice& rkVoice) {
    // Used for a new handle and by AIL_init_sample. Because it drops the image, an initialised
    // sample stays silent until a file is set again.
    rkVoice.DropBuffer();
    rkVoice.SetVolume(127);
    rkVoice.SetLoopCount(1);
    alSourcef(rkVoice.m_uiSource, AL_PITCH, 1.0f);
    SetPan(rkVoice, PAN_CENTRE);
}

// The minimum becomes the reference distance and the maximum the clamp distance; note that the
// maximum comes first. A non-finite minimum or one below 0.001 becomes 0.001. A non-finite maximum
// means no limit (FLT_MAX), and a maximum below the reference is raised to it. For example, (-1,
// -1) gives reference 0.001 and maximum 0.001.
void SetDistances(Voice& rkVoice, float fMax, float fMin) {
    float fReference = Finite(fMin, MIN_RANGE);
    if (!(fReference >= MIN_RANGE)) fReference = MIN_RANGE;
    float fMaximum = Finite(fMax, FLT_MAX);
    if (!(fMaximum >= fReference)) fMaximum = fReference;
    alSourcef(rkVoice.m_uiSource, AL_REFERENCE_DISTANCE, fReference);
    alSourcef(rkVoice.m_uiSource, AL_MAX_DISTANCE, fMaximum);
}

// Any bit depth other than 8 is taken as 16, and any channel count other than 1 as stereo.
ALenum FormatOf(uint16_t usChannels, uint16_t usBits) {
    if (usChannels == 1) return usBits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return usBits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// A WAV file on a streaming source: the source's gain, pan and pitch are the voice's; its data is
// read in pieces into a ring of buffers on the game thread.
struct Stream : MilesStream {
    bool m_bInUse = false;
    Voice m_kVoice;
    // A fixed ring of STREAM_PIECES buffers, generated together in Create and deleted together in
    // Destroy.
    ALuint m_auiBuffers[STREAM_PIECES] = {};
    // The ring buffers that are not queued on the source. Start gives them all back, and Refill
    // adds each one OpenAL has finished.
    std::vector<ALuint> m_kFree;
    MilesWavStream m_kReader;
    // Scratch for one piece, sized in Create to the piece's frames times the block alignment.
    std::vector<uint8_t> m_kPiece;
    ALenum m_eFormat = AL_NONE;
    // Started and not yet played out; a stall does not clear it.
    bool m_bPlaying = false;

    // Refill works in three steps. It takes back the buffers OpenAL has played, reads and queues
    // as many pieces as there are free buffers, then decides whether the stream has ended or must
    // play on. It runs on every stream call, in Serve, and between the silent output's render
    // blocks.
    void Refill() {
        if (!m_bPlaying) return;
        const ALuint uiSource = m_kVoice.m_uiSource;
        ALint iProcessed = 0;
        alGetSourcei(uiSource, AL_BUFFERS_PROCESSED, &iProcessed);
        for (ALint i = 0; i < iProcessed; ++i) {
            ALuint uiBuffer = 0;
            alSourceUnqueueBuffers(uiSource, 1, &uiBuffer);
            m_kFree.push_back(uiBuffer);
        }
        while (!m_kFree.empty() && !m_kReader.AtEnd()) {
            const uint32_t uiBytes = m_kReader.ReadPiece(m_kPiece.data(), static_cast<uint32_t>(m_kPiece.size()));
            // A zero-byte read stops filling for this call only; the next Refill tries again.
            if (uiBytes == 0) break;
            const ALuint uiBuffer = m_kFree.back();
            m_kFree.pop_back();
            if (!UploadBuffer("stream", uiBuffer, m_eFormat, m_kPiece.data(), uiBytes, m_kReader.GetInfo().uiRate)) {
                // The stream ends here: it is stopped rather than tried again every refill.
                m_kFree.push_back(uiBuffer);
                alSourceStop(uiSource);
                m_bPlaying = false;
                return;
            }
            alSourceQueueBuffers(uiSource, 1, &uiBuffer);
        }
        ALint iQueued = 0;
        alGetSourcei(uiSource, AL_BUFFERS_QUEUED, &iQueued);
        if (iQueued == 0) {
            // Everything read has played.
            m_bPlaying = false;
            return;
        }
        // Not yet started, or stopped by a stall that ran the queue dry: the refilled queue plays on.
        ALint iState = AL_STOPPED;
        alGetSourcei(uiSource, AL_SOURCE_STATE, &iState);
        if (iState != AL_PLAYING) alSourcePlay(uiSource);
    }
    void Start() {
        // Detaching the buffer unqueues whatever a previous play left behind. After that all ring
        // buffers are free and the file is back at its start.
        alSourceStop(m_kVoice.m_uiSource);
        alSourcei(m_kVoice.m_uiSource, AL_BUFFER, 0);
        m_kFree.assign(std::begin(m_auiBuffers), std::end(m_auiBuffers));
        m_kReader.Rewind();
        // This must be set before Refill runs, because Refill does nothing for a stream that is
        // not playing.
        m_bPlaying = true;
        Refill();
    }
    // On the file the reader has open.
    bool Create() {
        // Must follow a successful Open of the reader, since the format, the rate and the piece
        // size all come from the reader's info.
        if (!m_kVoice.Create()) return false;
        Make2D(m_kVoice);
        InitVoice2D(m_kVoice);
        alGenBuffers(STREAM_PIECES, m_auiBuffers);
        const MilesWavInfo& rkInfo = m_kReader.GetInfo();
        // The stream sets its pitch reference here because no image passes through SetImage for
        // it.
        m_kVoice.m_uiBufferRate = rkInfo.uiRate;
        m_kVoice.m_iRate = static_cast<int32_t>(rkInfo.uiRate);
        m_eFormat = FormatOf(rkInfo.usChannels, rkInfo.usBits);
        // For example, a 22050 Hz 16-bit stereo file gives 22050 / 4 = 5512 frames per piece, and
        // 5512 x 4 = 22048 bytes.
        const uint32_t uiPieceFrames =
            std::clamp(rkInfo.uiRate / STREAM_PIECE_DIVISOR, MIN_PIECE_FRAMES, MAX_PIECE_FRAMES);
        m_kPiece.assign(size_t(uiPieceFrames) * rkInfo.usBlockAlign, 0);
        // A new stream plays once until the caller sets a loop count.
        m_kReader.SetLoopCount(1);
        m_kFree.clear();
        m_bPlaying = false;
        return true;
    }
    void Destroy() {
        // The voice's source is detached and deleted before the ring buffers, so no buffer is
        // still queued when the buffers are deleted.
        m_kVoice.Destroy();
        // Only the first name is tested because all the ring buffers are generated together.
        if (m_auiBuffers[0]) alDeleteBuffers(STREAM_PIECES, m_auiBuffers);
        std::fill(std::begin(m_auiBuffers), std::end(m_auiBuffers), 0u);
        m_kFree.clear();
        m_kPiece = std::vector<uint8_t>();
        m_kReader.Close();
        m_bPlaying = false;
    }
};

// Frames the program pushes, each push one buffer queued behind the others.
struct PcmStream : MilesPcmStream {
    bool m_bInUse = false;
    ALuint m_uiSource = 0;
    uint32_t m_uiRate = 0;
    uint16_t m_usChannels = 0;
    std::vector<ALuint> m_kBuffers;  // every buffer made, for deletion
    // Buffers that have played and been taken back. A push reuses them before generating new ones.
    std::vector<ALuint> m_kFree;
    std::deque<uint32_t> m_kQueuedFrames;  // frames of each queued buffer, oldest first
    uint64_t m_ulFramesPlayed = 0;         // of the buffers already taken back

    // Takes back the buffers that have played.
    void Update() {
        // Each finished buffer moves its frame count from the deque into m_ulFramesPlayed. The
        // loop stops at an empty deque, so front() is never read on it.
        ALint iProcessed = 0;
        alGetSourcei(m_uiSource, AL_BUFFERS_PROCESSED, &iProcessed);
        for (ALint i = 0; i < iProcessed && !m_kQueuedFrames.empty(); ++i) {
            ALuint uiBuffer = 0;
            alSourceUnqueueBuffers(m_uiSource, 1, &uiBuffer);
            m_kFree.push_back(uiBuffer);
            m_ulFramesPlayed += m_kQueuedFrames.front();
            m_kQueuedFrames.pop_front();
        }
    }
    // How many frames of the oldest queued buffer have played, as the source reports it. The value
    // is clamped to that buffer's length: with a 1000-frame front buffer and a reported offset of
    // 1200, it gives 1000 until Update takes the buffer back.
    uint32_t PlayingOffset() const {
        if (m_kQueuedFrames.empty()) return 0;
        ALint iOffset = 0;
        alGetSourcei(m_uiSource, AL_SAMPLE_OFFSET, &iOffset);
        return std::min(static_cast<uint32_t>(std::max(iOffset, 0)), m_kQueuedFrames.front());
    }
    bool Create(uint32_t uiRate, uint16_t usChannels) {
        alGenSources(1, &m_uiSource);
        if (alGetError() != AL_NO_ERROR || m_uiSource == 0) return false;
        // A PCM stream is unplaced: it sits relative to the listener, with no roll-off, straight
        // ahead at (0, 0, -1).
        alSourcei(m_uiSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(m_uiSource, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(m_uiSource, AL_POSITION, 0.0f, 0.0f, -1.0f);
        m_uiRate = uiRate;
        m_usChannels = usChannels;
        m_ulFramesPlayed = 0;
        return true;
    }
    void Destroy() {
        // Once m_uiSource is 0, a second call does nothing. The source is deleted before the
        // buffers, so none is still queued when they go.
        if (!m_uiSource) return;
        alSourceStop(m_uiSource);
        alSourcei(m_uiSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_uiSource);
        if (!m_kBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m_kBuffers.size()), m_kBuffers.data());
        m_uiSource = 0;
        m_kBuffers.clear();
        m_kFree.clear();
        m_kQueuedFrames.clear();
        m_ulFramesPlayed = 0;
    }
};

// The silent output is chosen only when the variable holds exactly "null".
bool SilentOutputAsked() {
    const char* szOutput = getenv(MILES_OUTPUT_ENV);
    return szOutput && strcmp(szOutput, "null") == 0;
}

}  // namespace

// Everything the backend owns. The handles it gives out are addresses of these members and pool
// slots, so they are only valid while this lives.
struct MilesALBackend::State {
    // Set by Startup; OpenDigitalDriver refuses to open without it.
    bool m_bStarted = false;
    // Set through UseLoopback. It makes the next output opened the float loopback that the test
    // renders.
    bool m_bUseLoopback = false;
    // The first OpenAL error since the last TakeALError. Any later errors are dropped until it is
    // taken.
    ALenum m_eFirstError = AL_NO_ERROR;
    Driver m_kDriver;
    Provider m_kProvider;
    Listener m_kListener;
    MilesHandlePool<Sample> m_kSamples{MILES_MAX_2D_SAMPLES};
    // Starts at 16. SetProviderPreference changes the limit within 0..128.
    MilesHandlePool<Sample3D> m_k3DSamples{MILES_DEFAULT_3D_SAMPLES};
    MilesHandlePool<Stream> m_kStreams{MILES_MAX_STREAMS};
    MilesHandlePool<PcmStream> m_kPcmStreams{MILES_MAX_PCM_STREAMS};
    // Makes OpenDigitalDriver skip the device and fall back to the silent output.
    bool m_bSimulateNoDevice = false;
    // Scratch that the silent output renders into; its samples are thrown away.
    std::vector<int16_t> m_kNullBlock;

    // Every handle depends on an open driver: while there is no output, every lookup finds
    // nothing.
    bool Output() const { return m_kDriver.m_bInUse; }
    // Keeps the first error of OpenAL for the test entry; calls without an output make none.
    void CheckAL() {
        if (!Output()) return;
        const ALenum eError = alGetError();
        if (eError != AL_NO_ERROR && m_eFirstError == AL_NO_ERROR) m_eFirstError = eError;
    }
    Sample* FindSample(const MilesSample* pkSample) const { return Output() ? m_kSamples.Find(pkSample) : nullptr; }
    Sample3D* Find3DSample(const Miles3DSample* pkSample) const {
        return Output() ? m_k3DSamples.Find(pkSample) : nullptr;
    }
    // The stream, refilled: every call on a stream serves it first.
    Stream* FindStream(const MilesStream* pkStream) {
        Stream* pkSlot = Output() ? m_kStreams.Find(pkStream) : nullptr;
        if (pkSlot) {
            pkSlot->Refill();
            CheckAL();
        }
        return pkSlot;
    }
    PcmStream* FindPcmStream(const MilesPcmStream* pkStream) {
        PcmStream* pkSlot = Output() ? m_kPcmStreams.Find(pkStream) : nullptr;
        // Played buffers are taken back first, so the status and the frame counts reflect how far
        // the source has got.
        if (pkSlot) pkSlot->Update();
        return pkSlot;
    }
    void RefillStreams() {
        m_kStreams.ForEachInUse([](Stream& rkStream) { rkStream.Refill(); });
    }
    // Renders the clock's time since the last service on the silent output.
    void RenderNullOutput() {
        Driver& rkDriver = m_kDriver;
        const uint64_t ulNow = Win32GetClockSource()->NowNanoseconds();
        // A clock that went backwards counts as no time passing.
        const uint64_t ulElapsed = ulNow > rkDriver.m_ulLastNs ? ulNow - rkDriver.m_ulLastNs : 0;
        rkDriver.m_ulLastNs = ulNow;
        // The cap is applied before the multiply, so a long pause renders at most ten seconds. At
        // 192000 Hz the product is 1.92e15, well within 64 bits.
        rkDriver.m_ulCarry += std::min(ulElapsed, NULL_MAX_CATCH_UP_NS) * uint64_t(rkDriver.m_iRate);
        uint64_t ulFrames = rkDriver.m_ulCarry / NS_PER_SECOND;
        rkDriver.m_ulCarry -= ulFrames * NS_PER_SECOND;
        // The time and the carry have already been taken before this check. Without the render
        // function, that time passes unrendered.
        auto pfnRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(rkDriver.m_pkDevice, "alcRenderSamplesSOFT"));
        if (!pfnRender) return;
        // Two shorts per frame, matching the stereo 16-bit format the silent output was opened
        // with.
        m_kNullBlock.resize(2 * size_t(NULL_BLOCK_FRAMES));
        while (ulFrames > 0) {
            const uint32_t uiBlock = static_cast<uint32_t>(std::min<uint64_t>(ulFrames, NULL_BLOCK_FRAMES));
            pfnRender(rkDriver.m_pkDevice, m_kNullBlock.data(), static_cast<ALCsizei>(uiBlock));
            ulFrames -= uiBlock;
            // Refilling after each block lets streams keep up during a long catch-up. Without it,
            // four quarter-second pieces would run dry after about a second of rendering.
            RefillStreams();
        }
    }
    // Only the address of the one provider counts, and only while it is open.
    bool ProviderOpen(const MilesProvider* pkProvider) const {
        return pkProvider == &m_kProvider && m_kProvider.m_bInUse;
    }
    bool ListenerOpen(const Miles3DObject* pkListener) const {
        return pkListener == &m_kListener && m_kListener.m_bInUse;
    }

    void CloseListener() {
        if (!m_kListener.m_bInUse) return;
        m_kListener.m_bInUse = false;
        ResetListener();
        CheckAL();
    }
    // Destroys every 3D sample and then the listener. Handles the caller still holds are no longer
    // in use afterwards.
    void CloseProvider() {
        if (!m_kProvider.m_bInUse) return;
        m_k3DSamples.ForEachInUse([](Sample3D& rkSample) {
            rkSample.m_kVoice.Destroy();
            rkSample.m_bInUse = false;
        });
        CloseListener();
        m_kProvider.m_bInUse = false;
        CheckAL();
    }
    // The order matters. Sources and buffers are deleted while their context is still current, and
    // the context stops being current before it is destroyed.
    void CloseDriver() {
        if (!m_kDriver.m_bInUse) return;
        CloseProvider();
        m_kSamples.ForEachInUse([](Sample& rkSample) {
            rkSample.m_kVoice.Destroy();
            rkSample.m_bInUse = false;
        });
        m_kStreams.ForEachInUse([](Stream& rkStream) {
            rkStream.Destroy();
            rkStream.m_bInUse = false;
        });
        m_kPcmStreams.ForEachInUse([](PcmStream& rkStream) {
            rkStream.Destroy();
            rkStream.m_bInUse = false;
        });
        CheckAL();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_kDriver.m_pkContext);
        alcCloseDevice(m_kDriver.m_pkDevice);
        // The reset gives rate 0 and an empty name, and makes Output() false.
        m_kDriver = Driver();
    }
};

MilesALBackend::MilesALBackend() : m_spState(std::make_unique<State>()) {}

// Closes any open output, together with every sample, stream and provider on it.
MilesALBackend::~MilesALBackend() { m_spState->CloseDriver(); }

MilesBackend* MilesALBackend::CreateDefault() { return new MilesALBackend(); }

void MilesALBackend::UseLoopback(bool bLoopback) { m_spState->m_bUseLoopback = bLoopback; }

void MilesALBackend::SimulateNoDevice(bool bNoDevice) { m_spState->m_bSimulateNoDevice = bNoDevice; }

// Only the test loopback renders on demand. pfFrames must hold uiFrames stereo float frames, the
// format that output was opened with.
bool MilesALBackend::RenderLoopback(float* pfFrames, uint32_t uiFrames) {
    Driver& rkDriver = m_spState->m_kDriver;
    if (!rkDriver.m_bInUse || !rkDriver.m_bLoopback || !pfFrames) return false;
    auto pfnRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(rkDriver.m_pkDevice, "alcRenderSamplesSOFT"));
    if (!pfnRender) return false;
    pfnRender(rkDriver.m_pkDevice, pfFrames, static_cast<ALCsizei>(uiFrames));
    return true;
}

// Collects any error still pending, then returns the kept first error and clears it. The result is
// AL_NO_ERROR when there was none.
int MilesALBackend::TakeALError() {
    m_spState->CheckAL();
    const int iError = m_spState->m_eFirstError;
    m_spState->m_eFirstError = AL_NO_ERROR;
    return iError;
}

// Only marks the backend as started; the output opens later, with the digital driver.
int MilesALBackend::Startup() {
    m_spState->m_bStarted = true;
    return 1;
}

// The flag is cleared after closing, so opening a driver after Shutdown needs another Startup.
void MilesALBackend::Shutdown() {
    m_spState->CloseDriver();
    m_spState->m_bStarted = false;
}

void MilesALBackend::SetRedistDirectory(const char*) {}

void MilesALBackend::SetDirectSoundHwnd(MilesDriver*, HWND) {}

namespace {

enum OutputMode { OUTPUT_TEST_LOOPBACK, OUTPUT_DEVICE, OUTPUT_NULL };

// Opens a device and makes its context current, filling in rkDriver. On any failure rkDriver is
// reset to a closed Driver and false is returned, with nothing left open.
bool OpenOutput(Driver& rkDriver, ALCint iRate, OutputMode eMode) {
    // The attributes are pairs ended by 0: the rate first, then the loopback format pairs, then
    // HRTF off when the device offers it.
    std::vector<ALCint> kAttributes = {ALC_FREQUENCY, iRate};
    if (eMode == OUTPUT_DEVICE) {
        rkDriver.m_pkDevice = alcOpenDevice(nullptr);
    } else {
        // Both the test output and the silent output are loopback devices, which render only when
        // asked to.
        auto pfnOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        rkDriver.m_pkDevice = pfnOpen ? pfnOpen(nullptr) : nullptr;
        // The test reads floats; the silent output's samples are thrown away, so the cheapest do.
        kAttributes.insert(kAttributes.end(),
                           {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            eMode == OUTPUT_TEST_LOOPBACK ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT, ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE});
    }
    if (!rkDriver.m_pkDevice) {
        rkDriver = Driver();
        return false;
    }
    // Plain panning, as the engine's own 2D provider did; headphone rendering would move sounds.
    if (alcIsExtensionPresent(rkDriver.m_pkDevice, "ALC_SOFT_HRTF")) {
        kAttributes.insert(kAttributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    kAttributes.push_back(0);
    rkDriver.m_pkContext = alcCreateContext(rkDriver.m_pkDevice, kAttributes.data());
    // Making the context current is part of success, because every later al call goes to the
    // current context.
    if (!rkDriver.m_pkContext || !alcMakeContextCurrent(rkDriver.m_pkContext)) {
        if (rkDriver.m_pkContext) alcDestroyContext(rkDriver.m_pkContext);
        alcCloseDevice(rkDriver.m_pkDevice);
        rkDriver = Driver();
        return false;
    }
    rkDriver.m_bInUse = true;
    rkDriver.m_bLoopback = eMode == OUTPUT_TEST_LOOPBACK;
    rkDriver.m_bNullOutput = eMode == OUTPUT_NULL;
    rkDriver.m_iRate = iRate;
    if (eMode == OUTPUT_DEVICE) {
        const ALCchar* szName = nullptr;
        // Uses the full device name when the enumeration extension offers it, and otherwise the
        // plain specifier.
        if (alcIsExtensionPresent(rkDriver.m_pkDevice, "ALC_ENUMERATE_ALL_EXT")) {
            szName = alcGetString(rkDriver.m_pkDevice, ALC_ALL_DEVICES_SPECIFIER);
        }
        if (!szName) szName = alcGetString(rkDriver.m_pkDevice, ALC_DEVICE_SPECIFIER);
        rkDriver.m_kName = std::string("device \"") + (szName ? szName : "") + "\"";
    } else if (eMode == OUTPUT_NULL) {
        rkDriver.m_kName = "null output";
        // The pace starts at opening, so the first service renders only the time since then.
        rkDriver.m_ulLastNs = Win32GetClockSource()->NowNanoseconds();
        rkDriver.m_ulCarry = 0;
    } else {
        rkDriver.m_kName = "loopback";
    }
    return true;
}

}  // namespace

MilesDriver* MilesALBackend::OpenDigitalDriver(uint32_t uiRate, int32_t, int32_t, uint32_t) {
    State& rkState = *m_spState;
    // One output at a time: OpenAL's current context is the process's.
    if (!rkState.m_bStarted || rkState.m_kDriver.m_bInUse) return nullptr;
    // The bits, channel and flag arguments are unused. For the rate, asking 4000 gives 8000 and
    // 44100 stays 44100.
    const ALCint iRate = static_cast<ALCint>(std::clamp(uiRate, MIN_OUTPUT_RATE, MAX_OUTPUT_RATE));
    Driver& rkDriver = rkState.m_kDriver;
    bool bOpen = false;
    // The choice goes in order. The test loopback is used when asked for. Otherwise the device is
    // tried, unless the environment asks for silence or a missing device is being simulated.
    // Failing that, the silent output is used. Only a fallback that nobody asked for is reported.
    if (rkState.m_bUseLoopback) {
        bOpen = OpenOutput(rkDriver, iRate, OUTPUT_TEST_LOOPBACK);
    } else {
        const bool bSilentAsked = SilentOutputAsked();
        if (!bSilentAsked && !rkState.m_bSimulateNoDevice) bOpen = OpenOutput(rkDriver, iRate, OUTPUT_DEVICE);
        if (!bOpen) {
            if (!bSilentAsked) Complain("AIL_open_digital_driver", "no sound device opened: sound plays on the null output");
            bOpen = OpenOutput(rkDriver, iRate, OUTPUT_NULL);
        }
    }
    if (!bOpen) {
        Complain("AIL_open_digital_driver", "no sound output could be opened");
        return nullptr;
    }
    // Clears any error left over from opening, so the next CheckAL keeps only what comes after.
    alGetError();
    // With the default roll-off of 1, gain is 1 inside the reference distance and then falls as
    // reference over distance up to the maximum: reference 1 at distance 4 gives 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    rkState.CheckAL();
    return &rkDriver;
}

void MilesALBackend::CloseDigitalDriver(MilesDriver* pkDriver) {
    if (pkDriver == &m_spState->m_kDriver) m_spState->CloseDriver();
}

// Index 0 gives the one provider and any other index ends the walk, so enumeration yields exactly
// one provider.
bool MilesALBackend::Enumerate3DProvider(size_t uiIndex, MilesProvider** ppkProvider, const char** pszName) {
    if (uiIndex != 0) return false;
    *ppkProvider = &m_spState->m_kProvider;
    *pszName = PROVIDER_NAME;
    return true;
}

int MilesALBackend::Open3DProvider(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    // The provider opens only on an open output. Opening it again succeeds and keeps its samples
    // and its listener.
    if (pkProvider != &rkState.m_kProvider || !rkState.Output()) return 1;
    rkState.m_kProvider.m_bInUse = true;
    return 0;
}

void MilesALBackend::Close3DProvider(MilesProvider* pkProvider) {
    if (pkProvider == &m_spState->m_kProvider) m_spState->CloseProvider();
}

// Rooms and speaker types have nothing to map to here: no room is reported, and both setters drop
// their values.
int MilesALBackend::RoomType(MilesProvider*) { return MILES_NO_ROOM; }

void MilesALBackend::SetRoomType(MilesProvider*, int) {}

void MilesALBackend::SetSpeakerType(MilesProvider*, int) {}

int MilesALBackend::SetProviderPreference(MilesProvider* pkProvider, const char* szName, const void* pValue) {
    // Only the sample-limit preference on the one provider is accepted, and the provider does not
    // need to be open. The value is clamped to 0..128: -5 gives 0 and 500 gives 128.
    if (pkProvider != &m_spState->m_kProvider || !pValue || strcmp(szName, MILES_PREF_MAX_SAMPLES) != 0) return 0;
    const int32_t iValue = *static_cast<const int32_t*>(pValue);
    m_spState->m_k3DSamples.SetLimit(size_t(std::clamp(iValue, 0, MILES_MAX_3D_SAMPLES)));
    return 1;
}

Miles3DObject* MilesALBackend::Open3DListener(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    if (!rkState.ProviderOpen(pkProvider)) return nullptr;
    // Opening again returns the same listener without resetting its position or orientation.
    if (!rkState.m_kListener.m_bInUse) {
        rkState.m_kListener.m_bInUse = true;
        ResetListener();
        rkState.CheckAL();
    }
    return &rkState.m_kListener;
}

void MilesALBackend::Close3DListener(Miles3DObject* pkListener) {
    if (pkListener == &m_spState->m_kListener) m_spState->CloseListener();
}

MilesSample* MilesALBackend::AllocateSample(MilesDriver* pkDriver) {
    State& rkState = *m_spState;
    if (pkDriver != &rkState.m_kDriver || !rkState.Output()) return nullptr;
    Sample* pkSample = rkState.m_kSamples.Allocate();
    if (!pkSample) return nullptr;
    // A slot whose source cannot be made is handed back to the pool at once.
    if (!pkSample->m_kVoice.Create()) {
        pkSample->m_bInUse = false;
        return nullptr;
    }
    Make2D(pkSample->m_kVoice);
    InitVoice2D(pkSample->m_kVoice);
    rkState.CheckAL();
    return pkSample;
}

void MilesALBackend::ReleaseSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

void MilesALBackend::InitSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        InitVoice2D(pkSlot->m_kVoice);
        m_spState->CheckAL();
    }
}

// The file type is unused: the image is always read as a WAV.
int MilesALBackend::SetSampleFile(MilesSample* pkSample, const void* pImage, int32_t, uint32_t uiImageBytes) {
    Sample* pkSlot = m_spState->FindSample(pkSample);
    if (!pkSlot) return 0;
    // Passing false keeps stereo images in stereo for 2D samples.
    const bool bTaken = pkSlot->m_kVoice.SetImage("AIL_set_sample_file", pImage, uiImageBytes, false);
    m_spState->CheckAL();
    return bTaken ? 1 : 0;
}

void MilesALBackend::SetSampleLoopCount(MilesSample* pkSample, int32_t iLoopCount) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetLoopCount(iLoopCount);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSampleVolume(MilesSample* pkSample, int32_t iVolume) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetVolume(iVolume);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSamplePan(MilesSample* pkSample, int32_t iPan) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        SetPan(pkSlot->m_kVoice, iPan);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSamplePlaybackRate(MilesSample* pkSample, int32_t iRate) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetRate(iRate);
        m_spState->CheckAL();
    }
}

void MilesALBackend::StartSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Start();
        m_spState->CheckAL();
    }
}

void MilesALBackend::StopSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Stop();
        m_spState->CheckAL();
    }
}

uint32_t MilesALBackend::SampleStatus(MilesSample* pkSample) {
    const Sample* pkSlot = m_spState->FindSample(pkSample);
    // A handle that is not found reads as done, and after the output closes that is every handle.
    return pkSlot ? pkSlot->m_kVoice.Status() : MILES_STATUS_DONE;
}

// A 3D sample is placed in the world, not relative to the listener, with OpenAL's default
// roll-off. It starts with minimum distance 1 and no maximum until the caller sets distances.
Miles3DSample* MilesALBackend::Allocate3DSample(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    if (!rkState.ProviderOpen(pkProvider)) return nullptr;
    Sample3D* pkSample = rkState.m_k3DSamples.Allocate();
    if (!pkSample) return nullptr;
    Voice& rkVoice = pkSample->m_kVoice;
    if (!rkVoice.Create()) {
        pkSample->m_bInUse = false;
        return nullptr;
    }
    rkVoice.SetVolume(127);
    rkVoice.SetLoopCount(1);
    SetDistances(rkVoice, FLT_MAX, 1.0f);
    rkState.CheckAL();
    return pkSample;
}

void MilesALBackend::Release3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

int MilesALBackend::Set3DSampleFile(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) {
    Sample3D* pkSlot = m_spState->Find3DSample(pkSample);
    if (!pkSlot) return 0;
    // Passing true mixes stereo images down to mono so the sample can be placed.
    const bool bTaken = pkSlot->m_kVoice.SetImage("AIL_set_3D_sample_file", pImage, uiImageBytes, true);
    m_spState->CheckAL();
    return bTaken ? 1 : 0;
}

void MilesALBackend::Set3DSampleLoopCount(Miles3DSample* pkSample, int32_t iLoopCount) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetLoopCount(iLoopCount);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSampleDistances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        SetDistances(pkSlot->m_kVoice, fMaxDistance, fMinDistance);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSampleVolume(Miles3DSample* pkSample, int32_t iVolume) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetVolume(iVolume);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSamplePlaybackRate(Miles3DSample* pkSample, int32_t iRate) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetRate(iRate);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Start3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Start();
        m_spState->CheckAL();
    }
}

void MilesALBackend::Stop3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Stop();
        m_spState->CheckAL();
    }
}

uint32_t MilesALBackend::Sample3DStatus(Miles3DSample* pkSample) {
    const Sample3D* pkSlot = m_spState->Find3DSample(pkSample);
    return pkSlot ? pkSlot->m_kVoice.Status() : MILES_STATUS_DONE;
}

void MilesALBackend::SetListenerPosition(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    // The layer's frame is left-handed and OpenAL's is right-handed, so Z is negated. Non-finite
    // coordinates become 0.
    alListener3f(AL_POSITION, Finite(fX), Finite(fY), -Finite(fZ));
    m_spState->CheckAL();
}

void MilesALBackend::Set3DSamplePosition(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        alSource3f(pkSlot->m_kVoice.m_uiSource, AL_POSITION, Finite(fX), Finite(fY), -Finite(fZ));
        m_spState->CheckAL();
    }
}

// For example, 0.3 units per millisecond along the layer's +Z becomes -300 per second along
// OpenAL's Z.
void MilesALBackend::SetListenerVelocity(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    // Per millisecond in, per second out.
    alListener3f(AL_VELOCITY, Finite(fX) * 1000.0f, Finite(fY) * 1000.0f, -Finite(fZ) * 1000.0f);
    m_spState->CheckAL();
}

void MilesALBackend::Set3DSampleVelocity(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        alSource3f(pkSlot->m_kVoice.m_uiSource, AL_VELOCITY, Finite(fX) * 1000.0f, Finite(fY) * 1000.0f,
                   -Finite(fZ) * 1000.0f);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetListenerOrientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ,
                                            float fUpX, float fUpY, float fUpZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    const ALfloat afOrientation[6] = {Finite(fFaceX), Finite(fFaceY), -Finite(fFaceZ),
                                      Finite(fUpX),   Finite(fUpY),   -Finite(fUpZ)};
    // Facing and up along one line give no frame at all: the listener keeps the one it has.
    const float fCrossX = afOrientation[1] * afOrientation[5] - afOrientation[2] * afOrientation[4];
    const float fCrossY = afOrientation[2] * afOrientation[3] - afOrientation[0] * afOrientation[5];
    const float fCrossZ = afOrientation[0] * afOrientation[4] - afOrientation[1] * afOrientation[3];
    // The cross product's squared length is tested, so facing and up count as parallel when the
    // cross is shorter than 1e-6. For example, facing (0, 1, 0) with up (0, 1, 0) is skipped.
    if (fCrossX * fCrossX + fCrossY * fCrossY + fCrossZ * fCrossZ < 1e-12f) return;
    alListenerfv(AL_ORIENTATION, afOrientation);
    m_spState->CheckAL();
}

// The loop-count argument is unused, so a stream plays once until SetStreamLoopCount changes it.
// On each failure the slot is handed back to the pool.
MilesStream* MilesALBackend::OpenStream(MilesDriver* pkDriver, const char* szPath, int32_t) {
    State& rkState = *m_spState;
    if (pkDriver != &rkState.m_kDriver || !rkState.Output()) return nullptr;
    Stream* pkStream = rkState.m_kStreams.Allocate();
    if (!pkStream) {
        Complain("AIL_open_stream", "every stream handle is taken");
        return nullptr;
    }
    uint32_t uiOffset = 0;
    const MilesWavImage::Result eResult = pkStream->m_kReader.Open(szPath, &uiOffset);
    if (eResult != MilesWavImage::WAV_OK) {
        pkStream->m_bInUse = false;
        char szWhat[512];
        snprintf(szWhat, sizeof szWhat, "\"%s\" refused: %s (offset %u)", szPath, MilesWavImage::Describe(eResult),
                 uiOffset);
        Complain("AIL_open_stream", szWhat);
        return nullptr;
    }
    // Destroy also closes the reader that was opened above.
    if (!pkStream->Create()) {
        pkStream->Destroy();
        pkStream->m_bInUse = false;
        return nullptr;
    }
    rkState.CheckAL();
    return pkStream;
}

void MilesALBackend::CloseStream(MilesStream* pkStream) {
    // The stream is looked up directly, without the refill FindStream does, since it is about to
    // be destroyed.
    if (Stream* pkSlot = m_spState->Output() ? m_spState->m_kStreams.Find(pkStream) : nullptr) {
        pkSlot->Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetStreamLoopCount(MilesStream* pkStream, int32_t iLoopCount) {
    // The count goes to the reader. Pieces that are already queued play on unchanged.
    if (Stream* pkSlot = m_spState->FindStream(pkStream)) pkSlot->m_kReader.SetLoopCount(iLoopCount);
}

void MilesALBackend::SetStreamVolume(MilesStream* pkStream, int32_t iVolume) {
    if (Stream* pkSlot = m_spState->FindStream(pkStream)) {
        pkSlot->m_kVoice.SetVolume(iVolume);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetStreamPan(MilesStream* pkStream, int32_t iPan) {
    if (Stream* pkSlot = m_spState->FindStream(pkStream)) {
        SetPan(pkSlot->m_kVoice, iPan);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetStreamPlaybackRate(MilesStream* pkStream, int32_t iRate) {
    if (Stream* pkSlot = m_spState->FindStream(pkStream)) {
        pkSlot->m_kVoice.SetRate(iRate);
        m_spState->CheckAL();
    }
}

// pkInfo must not be null; it is written without a check.
int MilesALBackend::StreamInfo(MilesStream* pkStream, MilesStreamInfo* pkInfo) {
    Stream* pkSlot = m_spState->FindStream(pkStream);
    if (!pkSlot) return 0;
    const MilesWavInfo& rkInfo = pkSlot->m_kReader.GetInfo();
    *pkInfo = MilesStreamInfo();
    pkInfo->uiRate = rkInfo.uiRate;
    pkInfo->usChannels = rkInfo.usChannels;
    pkInfo->usBits = rkInfo.usBits;
    pkInfo->uiFrames = rkInfo.uiFrames;
    pkInfo->uiDataBytes = rkInfo.uiDataBytes;
    return 1;
}

// Restarts from the start of the file, even if the stream is playing.
void MilesALBackend::StartStream(MilesStream* pkStream) {
    if (Stream* pkSlot = m_spState->FindStream(pkStream)) {
        pkSlot->Start();
        m_spState->CheckAL();
    }
}

uint32_t MilesALBackend::StreamStatus(MilesStream* pkStream) {
    const Stream* pkSlot = m_spState->FindStream(pkStream);
    // Reads as playing until everything read has played out. A stall that drained the queue still
    // reads as playing, and the refill in FindStream plays it on.
    return pkSlot && pkSlot->m_bPlaying ? MILES_STATUS_PLAYING : MILES_STATUS_DONE;
}

// The game thread's regular service. It refills the streams first, then catches up the silent
// output (which refills between blocks), then takes back the PCM streams' finished buffers.
void MilesALBackend::Serve() {
    State& rkState = *m_spState;
    if (!rkState.Output()) return;
    rkState.RefillStreams();
    if (rkState.m_kDriver.m_bNullOutput) rkState.RenderNullOutput();
    rkState.m_kPcmStreams.ForEachInUse([](PcmStream& rkStream) { rkStream.Update(); });
    rkState.CheckAL();
}

// The test loopback reports as a device.
MilesOutputKind MilesALBackend::OutputKind() {
    const Driver& rkDriver = m_spState->m_kDriver;
    if (!rkDriver.m_bInUse) return MILES_OUTPUT_NONE;
    return rkDriver.m_bNullOutput ? MILES_OUTPUT_NULL : MILES_OUTPUT_DEVICE;
}

// The string lives in the driver. It stays valid until the output closes or another one opens.
const char* MilesALBackend::OutputName() {
    const Driver& rkDriver = m_spState->m_kDriver;
    return rkDriver.m_bInUse ? rkDriver.m_kName.c_str() : "";
}

// The rate and channels are checked here because a PCM stream has no WAV header to check them.
MilesPcmStream* MilesALBackend::OpenPcmStream(uint32_t uiRate, uint16_t usChannels) {
    State& rkState = *m_spState;
    if (!rkState.Output() || (usChannels != 1 && usChannels != 2) || uiRate < MilesWavImage::MIN_RATE ||
        uiRate > MilesWavImage::MAX_RATE) {
        return nullptr;
    }
    PcmStream* pkStream = rkState.m_kPcmStreams.Allocate();
    if (!pkStream) return nullptr;
    if (!pkStream->Create(uiRate, usChannels)) {
        pkStream->m_bInUse = false;
        return nullptr;
    }
    rkState.CheckAL();
    return pkStream;
}

void MilesALBackend::ClosePcmStream(MilesPcmStream* pkStream) {
    if (PcmStream* pkSlot = m_spState->FindPcmStream(pkStream)) {
        pkSlot->Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

// Each push becomes one buffer, and the result is the number of frames taken. It gives 0 when 256
// buffers are already waiting, when a buffer cannot be made, or when OpenAL refuses the data.
uint32_t MilesALBackend::PushPcmFrames(MilesPcmStream* pkStream, const int16_t* psFrames, uint32_t uiFrames) {
    PcmStream* pkSlot = m_spState->FindPcmStream(pkStream);
    if (!pkSlot || pkSlot->m_kQueuedFrames.size() >= MAX_PCM_BUFFERS) return 0;
    // One buffer holds at most what its 32-bit size can say.
    const uint32_t uiFrameBytes = 2u * pkSlot->m_usChannels;
    // For example, stereo has 4 bytes per frame, so one push takes at most 536870911 frames.
    const uint32_t uiTaken = std::min<uint32_t>(uiFrames, INT32_MAX / uiFrameBytes);
    ALuint uiBuffer = 0;
    if (!pkSlot->m_kFree.empty()) {
        uiBuffer = pkSlot->m_kFree.back();
        pkSlot->m_kFree.pop_back();
    } else {
        alGenBuffers(1, &uiBuffer);
        if (alGetError() != AL_NO_ERROR || uiBuffer == 0) return 0;
        pkSlot->m_kBuffers.push_back(uiBuffer);
    }
    // A refused buffer goes back to the free list. It is already recorded in m_kBuffers, so it
    // will still be deleted.
    if (!UploadBuffer("MilesPushPcmFrames", uiBuffer, pkSlot->m_usChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                      psFrames, uiTaken * uiFrameBytes, pkSlot->m_uiRate)) {
        pkSlot->m_kFree.push_back(uiBuffer);
        return 0;
    }
    alSourceQueueBuffers(pkSlot->m_uiSource, 1, &uiBuffer);
    // Update adds this count to the played total once the buffer finishes.
    pkSlot->m_kQueuedFrames.push_back(uiTaken);
    // A stream that ran dry stopped; what comes now plays at once.
    ALint iState = AL_STOPPED;
    alGetSourcei(pkSlot->m_uiSource, AL_SOURCE_STATE, &iState);
    if (iState != AL_PLAYING) alSourcePlay(pkSlot->m_uiSource);
    m_spState->CheckAL();
    return uiTaken;
}

void MilesALBackend::SetPcmStreamGain(MilesPcmStream* pkStream, float fGain) {
    if (PcmStream* pkSlot = m_spState->FindPcmStream(pkStream)) {
        alSourcef(pkSlot->m_uiSource, AL_GAIN, std::max(Finite(fGain), 0.0f));
        m_spState->CheckAL();
    }
}

// Reads as done once every pushed buffer has played and the lookup's Update has taken it back.
uint32_t MilesALBackend::PcmStreamStatus(MilesPcmStream* pkStream) {
    const PcmStream* pkSlot = m_spState->FindPcmStream(pkStream);
    return pkSlot && !pkSlot->m_kQueuedFrames.empty() ? MILES_STATUS_PLAYING : MILES_STATUS_DONE;
}

// For example, with buffers of 1000 and 500 frames, the first taken back and 200 frames into the
// second, this gives 1000 + 200 = 1200.
uint64_t MilesALBackend::PcmStreamFramesPlayed(MilesPcmStream* pkStream) {
    const PcmStream* pkSlot = m_spState->FindPcmStream(pkStream);
    return pkSlot ? pkSlot->m_ulFramesPlayed + pkSlot->PlayingOffset() : 0;
}

// Frames pushed but not yet heard. For example, buffers of 500 and 300 with 200 played of the
// first give 800 - 200 = 600. The result is capped at UINT32_MAX.
uint32_t MilesALBackend::PcmStreamFramesQueued(MilesPcmStream* pkStream) {
    const PcmStream* pkSlot = m_spState->FindPcmStream(pkStream);
    if (!pkSlot) return 0;
    uint64_t ulQueued = 0;
    for (uint32_t uiFrames : pkSlot->m_kQueuedFrames) ulQueued += uiFrames;
    ulQueued -= pkSlot->PlayingOffset();
    return static_cast<uint32_t>(std::min<uint64_t>(ulQueued, UINT32_MAX));
}
