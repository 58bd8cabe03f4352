/*
 * Builds a sound type from its section of the list file and links it to the engine's groups. When
 * the type goes, it may hand its file back to the sound memory. Read fills every field before it
 * resolves the groups, so the engine's groups must already exist when a type is read.
 */
#include "sound/CSndType.h"

#include <cmath>
#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "sound/CSndEngine.h"
#include "sound/CSndGroup.h"
#include "sound/CSndMemoryEntry.h"
#include "sound/CSndMemoryMgr.h"

CSndType::CSndType(CSndEngine* pkEngine) : m_pkEngine(pkEngine) {}

CSndType::~CSndType() {
    // With no engine or no memory manager there is nothing to unload.
    CSndMemoryMgr* pkMemory = m_pkEngine ? m_pkEngine->GetMemoryMgr() : nullptr;
    if (!pkMemory) return;
    // A file that no source uses goes with the last type that named it.
    const int iIndex = pkMemory->FindEntryIndex(m_kFileName);
    CSndMemoryEntry* pkEntry = pkMemory->GetEntry(iIndex);
    // The entry is unloaded and removed only if it exists and its user list is empty.
    if (!pkEntry || !pkEntry->m_kUsers.IsEmpty()) return;
    pkMemory->Unload(this, pkEntry);
    pkMemory->RemoveEntry(iIndex);
}

void CSndType::Read(CVeskIniFile* pkFile, const char* pcSection, const char*, int) {
    if (!pkFile) return;
    pkFile->GetString(m_kName, pcSection, "Name", "");
    m_kName.MakeUpper();
    // The hash is taken after upper-casing, so names that differ only in case hash alike.
    m_uiNameHash = NameHashCrc32(m_kName.GetText());
    pkFile->GetString(m_kFileName, pcSection, "FileName", "");
    // A missing key reads -1 and counts as true; only an explicit 0 turns the flag off.
    m_bPreload = pkFile->GetInt(pcSection, "PreloadOnSndTypeCreate", -1) != 0;
    m_bUnloadWithLastSource = pkFile->GetInt(pcSection, "UnloadOnSndSourceDestroy", -1) != 0;
    m_fVolume = pkFile->GetFloat(pcSection, "Volume", -1.0f);
    // Truncated toward zero: only a magnitude of at least 1 is true.
    m_bReverb = std::fabs(pkFile->GetFloat(pcSection, "Reverb", -1.0f)) >= 1.0f;
    pkFile->GetString(m_kGroupNames, pcSection, "SndGroups", "");
    ResolveGroups();
    m_iPriority = pkFile->GetInt(pcSection, "Priority", -1);
    VeskString kPlayback;
    pkFile->GetString(kPlayback, pcSection, "PlaybackType", "NORMAL");
    if (StrCmpFlag(kPlayback.GetText(), "STREAMED", 0) == 0) {
        m_iPlaybackType = PLAYBACK_STREAMED;
    } else if (StrCmpFlag(kPlayback.GetText(), "FILTERED", 0) == 0) {
        m_iPlaybackType = PLAYBACK_FILTERED;
    } else {
        m_iPlaybackType = PLAYBACK_NORMAL;
    }
    m_fMinRange = pkFile->GetFloat(pcSection, "MinRange", -1.0f);
    m_fMaxRange = pkFile->GetFloat(pcSection, "MaxRange", -1.0f);
    // The squares serve range tests on squared distances; a missing range of -1 squares to 1.
    m_fMinRangeSquared = m_fMinRange * m_fMinRange;
    m_fMaxRangeSquared = m_fMaxRange * m_fMaxRange;
}

void CSndType::ResolveGroups() {
    // Clearing first lets a later call drop the groups of an earlier list.
    m_kGroups.Clear(true);
    if (!m_pkEngine) return;
    const char* pcItem = m_kGroupNames.GetText();
    for (;;) {
        const char* pcComma = std::strchr(pcItem, ',');
        // Each item runs to the next comma or to the string's end: "SFX,CARS" gives items of
        // length 3 and 4.
        const size_t uiLength = pcComma ? static_cast<size_t>(pcComma - pcItem) : std::strlen(pcItem);
        for (int i = 0; i < m_pkEngine->GetGroupCount(); ++i) {
            CSndGroup* pkGroup = m_pkEngine->GetGroup(i);
            const char* pcName = pkGroup->m_kName.GetText();
            if (StrNCmpFlag(pcName, static_cast<int>(std::strlen(pcName)), pcItem, static_cast<int>(uiLength), 0) == 0) {
                m_kGroups.Add(CVeskRCPtr<CSndGroup>(pkGroup));
            }
        }
        if (!pcComma) break;
        // A trailing comma leaves one last empty item.
        pcItem = pcComma + 1;
    }
}
