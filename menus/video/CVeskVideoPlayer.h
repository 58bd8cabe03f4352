#pragma once
// A video played into the renderer's back buffer, one frame per update: the interface the video
// state plays through, so that a platform of its own may bring another player.
#include "Libraries/vesksupport2/CVeskRC.h"

class SgRenderer;

class CVeskVideoPlayer : public CVeskRC {
public:
    ~CVeskVideoPlayer() override;

    // Opens the video file (a data path) for the renderer; false when it cannot be played.
    virtual bool Open(const char* pcFileName, SgRenderer* pkRenderer) = 0;
    virtual void Close() = 0;
    // Runs the video and takes its next frame.
    virtual void Update() = 0;
    // Copies the current frame onto the renderer's back buffer.
    virtual void Draw(SgRenderer* pkRenderer) = 0;
    // Set once the video has reached its end.
    virtual bool IsFinished() const = 0;
};
