/*
 * Reads a chunk delimiter's settings and keeps a stack of saved look settings. PushSettings puts a
 * copy of the four ints in front of the older copies. PopSettings restores the newest copy and
 * frees it. The destructor frees the whole chain, because each copy deletes its own saved pointer.
 */
#include "game/track/CVeskRaceChunkDelimiter.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"

CVeskRaceChunkDelimiter::~CVeskRaceChunkDelimiter() { delete m_pkSaved; }

void CVeskRaceChunkDelimiter::ReadSection(const CVeskIniSection* pkSection) {
    m_iLookAheadCount = VeskIniSectionGetInt(pkSection, "LookAheadNrChunks", NOT_SET);
    m_iLookAheadUntil = VeskIniSectionGetInt(pkSection, "LookAheadUntil", NOT_SET);
    m_iLookBackCount = VeskIniSectionGetInt(pkSection, "LookBackNrChunks", NOT_SET);
    m_iLookBackUntil = VeskIniSectionGetInt(pkSection, "LookBackUntil", NOT_SET);
    m_fCameraCeiling = VeskIniSectionGetFloat(pkSection, "CameraCeiling", 0.0f);
}

void CVeskRaceChunkDelimiter::PushSettings() {
    CVeskRaceChunkDelimiter* pkCopy = new CVeskRaceChunkDelimiter;
    pkCopy->m_iLookAheadUntil = m_iLookAheadUntil;
    pkCopy->m_iLookAheadCount = m_iLookAheadCount;
    pkCopy->m_iLookBackUntil = m_iLookBackUntil;
    pkCopy->m_iLookBackCount = m_iLookBackCount;
    // The new copy takes over the older chain, so each push adds one node in front.
    pkCopy->m_pkSaved = m_pkSaved;
    m_pkSaved = pkCopy;
}

void CVeskRaceChunkDelimiter::PopSettings() {
    CVeskRaceChunkDelimiter* pkCopy = m_pkSaved;
    if (!pkCopy) {
        m_iLookAheadUntil = m_iLookAheadCount = m_iLookBackUntil = m_iLookBackCount = NOT_SET;
        return;
    }
    m_iLookAheadUntil = pkCopy->m_iLookAheadUntil;
    m_iLookAheadCount = pkCopy->m_iLookAheadCount;
    m_iLookBackUntil = pkCopy->m_iLookBackUntil;
    m_iLookBackCount = pkCopy->m_iLookBackCount;
    m_pkSaved = pkCopy->m_pkSaved;
    // The copy is unlinked before it is deleted; otherwise its destructor would free the older
    // copies that are now back in this object.
    pkCopy->m_pkSaved = nullptr;
    delete pkCopy;
}
