#pragma once
// The data-defined description of one sound, read from a section of a sound list file: which file,
// how loud, in which groups, how it is played, its priority in the sound memory and its 3D range.
// Held by the engine's type list and by every source of the type; a type that goes unloads its
// file from the sound memory when no source uses it.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSndEngine;
class CSndGroup;
class CVeskIniFile;

class CSndType : public CVeskRC {
public:
    enum PlaybackType {
        PLAYBACK_NORMAL = 0,    // the whole file in memory, played as a sample
        PLAYBACK_STREAMED = 1,  // played from the file as a stream
        PLAYBACK_FILTERED = 2,  // as NORMAL
    };

    explicit CSndType(CSndEngine* pkEngine = nullptr);
    ~CSndType() override;

    // Reads the type from its section with the plain getters (nothing is written back); missing
    // keys take -1 (both flags true, volume and ranges -1, priority -1). The groups are resolved
    // against the engine's. The load mode is not used.
    virtual void Read(CVeskIniFile* pkFile, const char* pcSection, const char* pcFolder, int iLoadMode);
    // The file's size in bytes; the base knows none.
    virtual uint32_t GetFileSize() const { return 0; }

    // Splits the comma list at every ',' (nothing trimmed, an empty list is one empty name) and
    // joins every engine group of each name, without regard to case: a group named twice counts
    // twice, an unknown name is passed over.
    void ResolveGroups();

    // The engine goes before the types that sources still hold: those are cut loose.
    void SetEngine(CSndEngine* pkEngine) { m_pkEngine = pkEngine; }
    CSndEngine* GetEngine() const { return m_pkEngine; }

    bool GetPreload() const { return m_bPreload; }
    bool GetUnloadWithLastSource() const { return m_bUnloadWithLastSource; }
    const VeskString& GetGroupNames() const { return m_kGroupNames; }
    float GetVolume() const { return m_fVolume; }
    bool GetReverb() const { return m_bReverb; }
    // The file stem as read; on the program's engine the file's whole path.
    const VeskString& GetFileName() const { return m_kFileName; }
    // Upper-cased.
    const VeskString& GetName() const { return m_kName; }
    int GetPriority() const { return m_iPriority; }
    int GetPlaybackType() const { return m_iPlaybackType; }
    float GetMinRange() const { return m_fMinRange; }
    float GetMaxRange() const { return m_fMaxRange; }
    float GetMinRangeSquared() const { return m_fMinRangeSquared; }
    float GetMaxRangeSquared() const { return m_fMaxRangeSquared; }
    uint32_t GetNameHash() const { return m_uiNameHash; }
    // The groups whose volume and pitch factors apply to the type's sources.
    const CVeskArray<CVeskRCPtr<CSndGroup>>& GetGroups() const { return m_kGroups; }
    int GetVoicesPerSource() const { return m_iVoicesPerSource; }

protected:
    void SetFileName(const VeskString& kFileName) { m_kFileName = kFileName; }

private:
    bool m_bPreload = true;
    bool m_bUnloadWithLastSource = true;
    VeskString m_kGroupNames;
    float m_fVolume = -1.0f;
    bool m_bReverb = true;
    VeskString m_kFileName;
    VeskString m_kName;
    int m_iPriority = -1;
    int m_iPlaybackType = PLAYBACK_NORMAL;
    float m_fMinRange = -1.0f;
    float m_fMaxRange = -1.0f;
    float m_fMinRangeSquared = 1.0f;
    float m_fMaxRangeSquared = 1.0f;
    uint32_t m_uiNameHash = 0;
    CVeskArray<CVeskRCPtr<CSndGroup>> m_kGroups;
    CSndEngine* m_pkEngine;
    int m_iVoicesPerSource = 1;
};
