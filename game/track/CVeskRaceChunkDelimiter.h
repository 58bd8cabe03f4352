#pragma once
// How far the track is drawn from one chunk on: look-ahead and look-back counts or target chunks
// ("until"), and the camera ceiling. The four ints use -2 for not set and -1 for a return to the
// default count. Settings from the track INI are applied over a saved copy of the node's values,
// so that a reload can go back to them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskIniSection;

class CVeskRaceChunkDelimiter : public CVeskObjectVirtualNoCopy {
public:
    static constexpr int32_t NOT_SET = -2;
    static constexpr int32_t DEFAULT_COUNT = -1;

    CVeskRaceChunkDelimiter() = default;
    ~CVeskRaceChunkDelimiter() override;

    // All five values from a "ChunkDelimiter" section (a missing key gives its default; a null
    // section gives every default).
    void ReadSection(const CVeskIniSection* pkSection);
    // Saves the four ints (and the older copies) into a new copy.
    void PushSettings();
    // Takes the four ints back from the saved copy, or sets them to NOT_SET without one; the
    // camera ceiling stays.
    void PopSettings();

    int32_t m_iLookAheadUntil = NOT_SET;
    int32_t m_iLookAheadCount = NOT_SET;
    int32_t m_iLookBackUntil = NOT_SET;
    int32_t m_iLookBackCount = NOT_SET;
    float m_fCameraCeiling = 0.0f;
    CVeskRaceChunkDelimiter* m_pkSaved = nullptr;
};
