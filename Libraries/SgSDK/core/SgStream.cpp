#include "Libraries/SgSDK/core/SgStream.h"

#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/core/SgTStringMap.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskString.h"

namespace {

// The loader's input as the byte reader's source.
class InputSource final : public CVeskByteSource {
public:
    explicit InputSource(SgBinaryStream& kInput) : m_kInput(kInput) {}
    size_t Fetch(void* pvOut, size_t uiCount) override { return m_kInput.Read(pvOut, uiCount); }

private:
    SgBinaryStream& m_kInput;
};

// The create functions of the class names a file has named so far. A file names a handful of
// classes many thousand times over, and the registry's look-up folds, hashes and compares a name
// byte by byte through its map's virtual calls; here a name is hashed and compared eight bytes at
// a time in a small open-addressed table. A name the registry lacks is never kept, and a name too
// long for an entry, or met when the table is full, is looked up in the registry every time.
class ClassNameCache {
public:
    // The name's bytes must be followed by at least 8 zero bytes (the word-wise compare and hash
    // read them).
    SgCreateFunction Find(const char* pcName, uint32_t uiLength) {
        if (uiLength > MAX_KEPT) return SgStream::FindLoader(pcName);
        const uint32_t uiWords = (uiLength + 7) / 8;
        uint64_t ulHash = uiLength;
        for (uint32_t w = 0; w < uiWords; ++w) ulHash = (ulHash ^ Word(pcName, w)) * 0x9E3779B97F4A7C15ull;
        unsigned int uiSlot = static_cast<unsigned int>(ulHash >> 58);
        for (;; uiSlot = (uiSlot + 1) % SLOTS) {
            const Entry& kEntry = m_akEntries[uiSlot];
            if (!kEntry.m_pfnCreate) break;
            if (kEntry.m_ulHash != ulHash || kEntry.m_uiLength != uiLength) continue;
            uint32_t w = 0;
            while (w < uiWords && kEntry.m_aulName[w] == Word(pcName, w)) ++w;
            if (w == uiWords) return kEntry.m_pfnCreate;
        }
        const SgCreateFunction pfnCreate = SgStream::FindLoader(pcName);
        if (pfnCreate && m_uiCount < MAX_COUNT) {
            Entry& kEntry = m_akEntries[uiSlot];
            kEntry.m_ulHash = ulHash;
            kEntry.m_uiLength = uiLength;
            for (uint32_t w = 0; w < uiWords; ++w) kEntry.m_aulName[w] = Word(pcName, w);
            kEntry.m_pfnCreate = pfnCreate;
            ++m_uiCount;
        }
        return pfnCreate;
    }

private:
    // The engine's class names are well below this.
    static constexpr uint32_t MAX_WORDS = 6;
    static constexpr uint32_t MAX_KEPT = MAX_WORDS * 8;
    static constexpr unsigned int SLOTS = 64;
    static constexpr unsigned int MAX_COUNT = SLOTS / 4 * 3;
    static uint64_t Word(const char* pcName, uint32_t w) {
        uint64_t ulWord;
        memcpy(&ulWord, pcName + 8 * w, sizeof ulWord);
        return ulWord;
    }
    struct Entry {
        uint64_t m_ulHash;
        uint32_t m_uiLength;
        uint64_t m_aulName[MAX_WORDS];
        SgCreateFunction m_pfnCreate;
    };
    Entry m_akEntries[SLOTS] = {};
    unsigned int m_uiCount = 0;
};

uint32_t FloatBits(float fValue) {
    uint32_t uiBits;
    memcpy(&uiBits, &fValue, sizeof uiBits);
    return uiBits;
}

}  // namespace

char* SgCopyCString(const char* pcString) {
    if (!pcString) return nullptr;
    const size_t uiBytes = strlen(pcString) + 1;
    char* pcCopy = static_cast<char*>(VeskMem::AllocObject(uiBytes));
    if (pcCopy) memcpy(pcCopy, pcString, uiBytes);
    return pcCopy;
}

void SgFreeCString(char* pcString) { VeskMem::FreeObject(pcString); }

SgStream::SgStream() { ClearLastError(); }

SgStream::SgStream(const SgStream* pkLoading) : m_pkLoading(pkLoading), m_bFindingHeld(true) {}

SgStream::~SgStream() {
    SgFreeCString(m_pcFileName);
    VeskMem::FreeObject(m_puiPlainLinks);
}

// ---- Registry, errors and settings

void SgStream::RegisterLoader(const char* pcClassName, SgCreateFunction pfnCreate) {
    SgStreamState& kState = SgStreamState::Get();
    if (!kState.m_pkRegistry) {
        kState.m_pkRegistry = new SgTStringMap<SgCreateFunction>(37, false, SG_STRINGMAP_EXACT);
        if (!kState.m_pkRegistry) return;
    }
    kState.m_pkRegistry->SetAt(pcClassName, pfnCreate);
}

SgCreateFunction SgStream::FindLoader(const char* pcClassName) {
    const SgStreamState& kState = SgStreamState::Get();
    SgCreateFunction pfnCreate = nullptr;
    if (kState.m_pkRegistry) kState.m_pkRegistry->GetAt(pcClassName, pfnCreate);
    return pfnCreate;
}

void SgStream::FreeTables() { SgStreamState::FreeTables(); }

int SgStream::LastErrorCode() { return SgStreamState::Get().m_iLastErrorCode; }

const char* SgStream::LastErrorText() { return SgStreamState::Get().m_acLastErrorText; }

void SgStream::ClearLastError() {
    SgStreamState& kState = SgStreamState::Get();
    kState.m_iLastErrorCode = ERROR_NONE;
    kState.m_acLastErrorText[0] = '\0';
}

void SgStream::SetOldFileUpdate(SgOldFileUpdateFunction pfnUpdate) {
    SgStreamState::Get().m_pfnOldFileUpdate = pfnUpdate;
}

void SgStream::SetHeldLinkCheck(SgHeldLinkCheckFunction pfnCheck) { SgStreamState::Get().m_pfnHeldLinkCheck = pfnCheck; }

bool SgStream::PlainLinksAreHeld() {
    if (!m_puiPlainLinks) return true;
    const SgHeldLinkCheckFunction pfnCheck = SgStreamState::Get().m_pfnHeldLinkCheck;
    const SgStream kHeld(this);
    auto Passes = [&](const SgObject* pkObject) {
        // Controllers are of the core, the other classes that keep plain pointers check their own.
        return SgTimeController::TargetIsHeld(pkObject, kHeld) && (!pfnCheck || pfnCheck(pkObject, kHeld));
    };
    bool bHeld = true;
    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (unsigned int uiWord = 0; bHeld && uiWord < (uiLoaded + 31) / 32; ++uiWord) {
        for (uint32_t uiBits = m_puiPlainLinks[uiWord]; uiBits; uiBits &= uiBits - 1) {
            const SgObject* pkObject = m_kObjects.GetAt(uiWord * 32 + static_cast<unsigned int>(__builtin_ctz(uiBits)));
            // Whether the record itself is held matters only when what it points to is not: a
            // record nothing holds goes with the load, its pointers with it.
            if (!pkObject || Passes(pkObject) || kHeld.GetLinkIDFromObject(pkObject) == NULL_LINK_ID) continue;
            ReportDamagedRecord(*pkObject, "links to an object that nothing in the loaded tree holds");
            bHeld = false;
            break;
        }
    }
    ForgetPlainLinks();
    return bHeld;
}

bool SgStream::HeldThroughParents(const SgObject* pkObject) const {
    const SgTArray<SgPointer<SgObject>>& kTop = m_pkLoading->m_kTopLevelObjects;
    // A long top-level list is not searched for every question; the walk answers those.
    constexpr unsigned int MAX_SEARCHED = 16;
    if (kTop.GetSize() > MAX_SEARCHED) return false;
    // A node holds its children and is their parent; the link pass refuses a tree that loops, and
    // no chain is longer than the loaded objects.
    const SgAVObject* pkLink = SgDynamicCast<SgAVObject>(pkObject);
    for (unsigned int uiSteps = 0; pkLink && uiSteps <= m_pkLoading->m_kObjects.GetSize(); ++uiSteps) {
        for (unsigned int i = 0; i < kTop.GetSize(); ++i) {
            if (kTop.GetAt(i) == pkLink) return true;
        }
        pkLink = pkLink->GetParent();
    }
    return false;
}

void SgStream::FindHeldObjects() const {
    if (m_bFoundHeld) return;
    m_bFoundHeld = true;
    // The loaded objects lie in the range their addresses span, which the held set may cover with
    // a bit per 16-byte step; every one of them may be registered.
    const SgTArray<SgPointer<SgObject>>& kObjects = m_pkLoading->m_kObjects;
    const SgObject* pkLow = nullptr;
    const SgObject* pkHigh = nullptr;
    for (unsigned int i = 0; i < kObjects.GetSize(); ++i) {
        const SgObject* pkObject = kObjects.GetAt(i);
        if (!pkObject) continue;
        if (!pkLow || pkObject < pkLow) pkLow = pkObject;
        if (pkObject > pkHigh) pkHigh = pkObject;
    }
    m_kHeldSet.Reserve(kObjects.GetSize(), pkLow, pkHigh);
    // Registering only adds to the set, which the answers read.
    SgStream& kThis = const_cast<SgStream&>(*this);
    const SgTArray<SgPointer<SgObject>>& kTop = m_pkLoading->m_kTopLevelObjects;
    for (unsigned int i = 0; i < kTop.GetSize(); ++i) {
        if (SgObject* pkObject = kTop.GetAt(i)) pkObject->RegisterStreamables(kThis);
    }
}

void SgStream::SetTextureFolder(const char* pcFolder) {
    char* pcTarget = SgStreamState::Get().m_acTextureFolder;
    snprintf(pcTarget, SgStreamState::TEXTURE_FOLDER_SIZE, "%s", pcFolder ? pcFolder : "");
}

const char* SgStream::GetTextureFolder() { return SgStreamState::Get().m_acTextureFolder; }

void SgStream::PurgeSharedTextures() { SgPurgeSharedTextures(); }

bool SgStream::Fail(int iCode, const char* pcFirst, const char* pcSecond) {
    SgStreamState& kState = SgStreamState::Get();
    kState.m_iLastErrorCode = iCode;
    if (pcSecond) {
        snprintf(kState.m_acLastErrorText, SgStreamState::LAST_ERROR_TEXT_SIZE, "%s %s", pcFirst, pcSecond);
    } else {
        snprintf(kState.m_acLastErrorText, SgStreamState::LAST_ERROR_TEXT_SIZE, "%s", pcFirst);
    }
    return false;
}

bool SgStream::FailOnReadFault() {
    if (m_eReadFault == ERROR_DAMAGED) return Fail(ERROR_DAMAGED, "VRF file is damaged");
    return Fail(ERROR_TRUNCATED, "unexpected end of VRF file");
}

// ---- Loading

bool SgStream::Load(const char* pcFileName) {
    SgFile kFile(pcFileName ? pcFileName : "", SgFile::READ_ONLY);
    if (!kFile.IsGood()) {
        SgFreeCString(m_pcFileName);
        m_pcFileName = SgCopyCString(pcFileName);
        m_kTopLevelObjects.RemoveAll();
        return Fail(ERROR_CANNOT_LOAD_FILE, pcFileName ? pcFileName : "", "cannot load file");
    }
    const int iSize = kFile.GetSize();
    return Load(kFile, pcFileName, iSize > 0 ? static_cast<size_t>(iSize) : 0);
}

bool SgStream::Load(SgBinaryStream& kInput, const char* pcFileName, size_t uiExpectedSize) {
    // Textures of the file are prepared together once it is read, not one by one as they link.
    const bool bPreloadTextures = SgTextureHooks::SwapPreloadTextures(false);
    SgFreeCString(m_pcFileName);
    m_pcFileName = SgCopyCString(pcFileName);

    // A stream is meant for one load; a second one starts from scratch all the same.
    m_kObjects.RemoveAll();
    m_kSaveMap.RemoveAll();
    ResetLinks();
    m_kInput.Clear();
    // A file of known size is read through a window as the records ask for it, so that it is never
    // held whole beside the objects made from it; one of unknown size is read whole first.
    InputSource kSource(kInput);
    void* pvWindow = nullptr;
    bool bReady = kInput.IsGood();
    if (bReady && uiExpectedSize) {
        const size_t uiWindow = uiExpectedSize < STREAM_WINDOW_SIZE ? uiExpectedSize : STREAM_WINDOW_SIZE;
        pvWindow = VeskMem::AllocObject(uiWindow);
        bReady = pvWindow != nullptr;
        if (bReady) m_kReader = CVeskByteReader(kSource, uiExpectedSize, pvWindow, uiWindow);
    } else if (bReady) {
        bReady = m_kInput.ReadAllFrom(kInput);
        if (bReady) m_kReader = CVeskByteReader(m_kInput.GetData(), m_kInput.GetSize());
    }
    bool bResult;
    if (!bReady) {
        bResult = Fail(ERROR_CANNOT_LOAD_FILE, pcFileName ? pcFileName : "", "cannot load file");
    } else {
        m_bLoading = true;
        m_eReadFault = ERROR_NONE;
        bResult = ReadFile();
        m_bLoading = false;
    }
    m_kInput.Clear();
    m_kReader = CVeskByteReader();
    VeskMem::FreeObject(pvWindow);
    ResetLinks();
    ForgetPlainLinks();
    // Nothing of a refused file stays: its objects go now, not with the stream.
    if (!bResult) {
        m_kTopLevelObjects.RemoveAll();
        m_kObjects.RemoveAll();
    }

    SgTextureHooks::SwapPreloadTextures(bPreloadTextures);
    SgTextureHooks::LoadPendingTextures();
    return bResult;
}

bool SgStream::ReadFile() {
    if (!ReadHeader()) return false;
    return ReadObjects();
}

bool SgStream::ReadHeader() {
    char acHeader[HEADER_LINE_SIZE];
    m_kDirectInput.ReadLine(acHeader, sizeof acHeader);
    if (strncmp(acHeader, HEADER_TEXT, strlen(HEADER_TEXT)) != 0) return Fail(ERROR_NOT_VRF_FILE, "is not a VRF file");

    const unsigned int uiVersion = ReadU32();
    if (HasReadFault()) return FailOnReadFault();
    if (uiVersion < OLDEST_VERSION) return Fail(ERROR_VERSION_TOO_OLD, "VRF version is too old");
    if (uiVersion > NEWEST_VERSION) return Fail(ERROR_UNKNOWN_VERSION, "unknown VRF version");
    m_uiFileVersion = uiVersion;

    m_uiObjectCount = ReadU32();
    // Every object record holds at least the length of its class name.
    if (!CheckRemaining(m_uiObjectCount, 4)) return FailOnReadFault();
    // The list is made the size the file gives at once: grown by doubling it would leave up to
    // half of it unused and copy it on the way. A damaged count gets no more than one slot per 8
    // bytes left in the file; the list grows past that as the records come.
    const size_t uiPlausible = GetRemainingBytes() / 8;
    const unsigned int uiReserve = m_uiObjectCount < uiPlausible ? m_uiObjectCount : static_cast<unsigned int>(uiPlausible);
    if (uiReserve > m_kObjects.GetAllocatedSize()) m_kObjects.SetSize(uiReserve);
    return true;
}

bool SgStream::ReadObjects() {
    m_kTopLevelObjects.RemoveAll();
    SgPurgeSharedTextures();

    ClassNameCache kClasses;
    for (unsigned int i = 0; i < m_uiObjectCount; ++i) {
        const uint32_t uiLength = ReadU32();
        if (uiLength > MAX_CLASS_NAME_LENGTH) MarkDamaged();
        // Zeros behind the name, as the class cache reads it.
        char acClassName[MAX_CLASS_NAME_LENGTH + 1 + 8];
        if (!HasReadFault() && CheckRemaining(uiLength, 1)) Read(acClassName, uiLength);
        if (HasReadFault()) return FailOnReadFault();
        memset(acClassName + uiLength, 0, 8);

        const SgCreateFunction pfnCreate = kClasses.Find(acClassName, uiLength);
        if (!pfnCreate) return Fail(ERROR_NO_CREATE_FUNCTION, "cannot find create function", acClassName);
        // Held while it reads, so that a record that never registers itself is not lost.
        const SgPointer<SgObject> spObject = pfnCreate();
        if (!spObject) return Fail(ERROR_NO_CREATE_FUNCTION, "cannot find create function", acClassName);
        spObject->LoadBinary(*this);
        if (HasReadFault()) return FailOnReadFault();
    }

    const uint32_t uiTopCount = ReadU32();
    if (!CheckRemaining(uiTopCount, 4)) return FailOnReadFault();
    if (!m_kTopLevelObjects.SetSize(uiTopCount)) {
        return Fail(ERROR_CANNOT_LOAD_FILE, m_pcFileName ? m_pcFileName : "", "cannot load file");
    }
    for (unsigned int i = 0; i < uiTopCount; ++i) m_kTopLevelObjects.SetAt(i, GetLoadedObject(ReadU32()));

    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (unsigned int i = 0; i < uiLoaded; ++i) {
        m_uiLinking = i;
        if (SgObject* pkObject = m_kObjects.GetAt(i)) pkObject->LinkObject(*this);
    }
    m_uiLinking = NOT_LINKING;
    if (HasReadFault()) return FailOnReadFault();
    for (unsigned int i = 0; i < uiLoaded; ++i) {
        if (SgObject* pkObject = m_kObjects.GetAt(i)) pkObject->PostLinkObject();
    }
    if (HasReadFault()) return FailOnReadFault();
    // The link ids are used up: their storage goes before the held-link check makes its table,
    // which can then take its place instead of adding to the load's peak.
    ReleaseLinks();
    // The loaded-object list lets go of its objects below: a plain pointer to one that nothing
    // else holds would dangle.
    if (!PlainLinksAreHeld()) return FailOnReadFault();

    const SgOldFileUpdateFunction pfnOldFileUpdate = SgStreamState::Get().m_pfnOldFileUpdate;
    if (m_uiFileVersion < SELECTIVE_UPDATE_VERSION && pfnOldFileUpdate) {
        for (unsigned int i = 0; i < uiLoaded; ++i) {
            if (SgObject* pkObject = m_kObjects.GetAt(i)) pfnOldFileUpdate(pkObject);
        }
    }

    // The objects live on through the top-level list and their links.
    m_kObjects.RemoveAll();
    return true;
}

void SgStream::ResetLinks() {
    m_kLinkIDs.RemoveAll();
    m_uiLinkIDPosition = 0;
    m_kLinkCounts.RemoveAll();
    m_uiLinkCountPosition = 0;
    m_uiLinking = NOT_LINKING;
}

void SgStream::ForgetPlainLinks() {
    VeskMem::FreeObject(m_puiPlainLinks);
    m_puiPlainLinks = nullptr;
}

void SgStream::ReleaseLinks() {
    ResetLinks();
    m_kLinkIDs.Realloc(0);
    m_kLinkCounts.Realloc(0);
}

void SgStream::RegisterLoadedObject(SgObject* pkObject) { AddObject(pkObject); }

void SgStream::AddObject(SgObject* pkObject) {
    // Growing by a fixed step would copy the whole list once per step: a file (or a tree being
    // saved) of many small objects would take quadratic time. Doubling keeps the copies linear.
    const unsigned int uiSize = m_kObjects.GetSize();
    if (uiSize == m_kObjects.GetAllocatedSize() && uiSize > m_kObjects.GetGrowBy()) m_kObjects.SetGrowBy(uiSize);
    m_kObjects.Add(pkObject);
}

void SgStream::ReplaceLoadedObject(SgObject* pkLoaded, SgObject* pkReplacement) {
    if (!m_bLoading || !pkLoaded) return;
    // The record being read registered itself last.
    for (unsigned int i = m_kObjects.GetSize(); i-- > 0;) {
        if (m_kObjects.GetAt(i) == pkLoaded) {
            m_kObjects.SetAt(i, pkReplacement);
            return;
        }
    }
}

unsigned int SgStream::ReadMultipleLinkIDs() {
    unsigned int uiCount = ReadU32();
    if (!CheckRemaining(uiCount, 4)) uiCount = 0;
    AddLinkCount(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) ReadLinkID();
    return uiCount;
}

void SgStream::NotePlainLinks() {
    const unsigned int uiLoaded = m_kObjects.GetSize();
    if (m_uiLinking >= uiLoaded) return;
    if (!m_puiPlainLinks) {
        const size_t uiBytes = sizeof(uint32_t) * ((uiLoaded + 31) / 32);
        m_puiPlainLinks = static_cast<uint32_t*>(VeskMem::AllocObject(uiBytes));
        // Without room for the notes, the load cannot keep its promise to check them.
        if (!m_puiPlainLinks) return MarkDamaged();
        memset(m_puiPlainLinks, 0, uiBytes);
    }
    m_puiPlainLinks[m_uiLinking / 32] |= uint32_t(1) << (m_uiLinking % 32);
}

char* SgStream::LoadCString() {
    const int32_t iLength = ReadI32();
    if (iLength < 1 || !CheckRemaining(static_cast<uint32_t>(iLength), 1)) return nullptr;
    const size_t uiLength = static_cast<size_t>(iLength);
    char* pcString = static_cast<char*>(VeskMem::AllocObject(uiLength + 1));
    if (!pcString) {
        // Keeps the stream in step with the file.
        for (size_t i = 0; i < uiLength; ++i) ReadU8();
        return nullptr;
    }
    Read(pcString, uiLength);
    pcString[uiLength] = '\0';
    return pcString;
}

void SgStream::LoadVeskString(VeskString& kString) {
    char* pcString = LoadCString();
    kString = pcString ? pcString : "";
    SgFreeCString(pcString);
}

bool SgStream::ShortRead(void* pvBuffer, size_t uiCount) {
    // The reader zero-fills what it could not deliver; outside a load nothing was asked of it.
    if (!m_bLoading && uiCount) memset(pvBuffer, 0, uiCount);
    NoteShortRead();
    return false;
}

bool SgStream::CheckRemaining(uint64_t uiCount, size_t uiElementSize) {
    if (HasReadFault()) return false;
    const uint64_t uiRemaining = GetRemainingBytes();
    if (uiElementSize && uiCount > uiRemaining / uiElementSize) {
        m_eReadFault = ERROR_TRUNCATED;
        return false;
    }
    return true;
}

size_t SgStream::GetRemainingBytes() const { return m_bLoading ? m_kReader.Remaining() : 0; }

void SgStream::MarkDamaged() {
    if (m_eReadFault == ERROR_NONE) m_eReadFault = ERROR_DAMAGED;
}

void SgStream::ReportDamage(const char* pcRecord, const char* pcPlace, const char* pcWhat) {
    char acLine[512];
    snprintf(acLine, sizeof acLine, "Scene file '%s', record %s, %s: %s; the file is damaged",
             m_pcFileName ? m_pcFileName : "", pcRecord ? pcRecord : "", pcPlace ? pcPlace : "", pcWhat);
    VeskErrorLog(acLine);
    MarkDamaged();
}

void SgStream::ReportDamagedRecord(const SgObject& kRecord, const char* pcWhat) {
    unsigned int uiPosition = 0;
    while (uiPosition < m_kObjects.GetSize() && m_kObjects.GetAt(uiPosition) != &kRecord) ++uiPosition;
    char acPlace[32];
    snprintf(acPlace, sizeof acPlace, "object %u", uiPosition);
    ReportDamage(kRecord.GetRuntimeType()->GetName(), acPlace, pcWhat);
}

// ---- Saving

bool SgStream::RegisterSaveObject(SgObject* pkObject) {
    if (!pkObject) return false;
    if (m_bFindingHeld) return m_kHeldSet.Add(pkObject);
    unsigned int uiLinkID;
    if (!m_kSaveMap.Add(pkObject, m_kObjects.GetSize()) && m_kSaveMap.Find(pkObject, uiLinkID)) return false;
    AddObject(pkObject);
    return true;
}

unsigned int SgStream::GetLinkIDFromObject(const SgObject* pkObject) const {
    if (m_bFindingHeld) {
        if (!pkObject) return NULL_LINK_ID;
        if (!m_bFoundHeld && HeldThroughParents(pkObject)) return 0;
        FindHeldObjects();
        return m_kHeldSet.Contains(pkObject) ? 0 : NULL_LINK_ID;
    }
    unsigned int uiLinkID = NULL_LINK_ID;
    if (pkObject) m_kSaveMap.Find(pkObject, uiLinkID);
    return uiLinkID;
}

void SgStream::SaveCString(const char* pcString) {
    const size_t uiLength = pcString ? strlen(pcString) : 0;
    WriteU32(static_cast<uint32_t>(uiLength));
    if (uiLength) Write(pcString, uiLength);
}

void SgStream::SaveVeskString(const VeskString& kString) {
    const uint32_t uiLength = static_cast<uint32_t>(kString.GetLength());
    WriteU32(uiLength);
    if (uiLength) Write(kString.GetText(), uiLength);
}

bool SgStream::Write(const void* pvBuffer, size_t uiCount) {
    return m_pkOutput && m_pkOutput->Write(pvBuffer, uiCount) == uiCount;
}

void SgStream::WriteU8(uint8_t ucValue) { Write(&ucValue, 1); }

void SgStream::WriteU16(uint16_t usValue) {
    const unsigned char aucBytes[2] = {static_cast<unsigned char>(usValue), static_cast<unsigned char>(usValue >> 8)};
    Write(aucBytes, sizeof aucBytes);
}

void SgStream::WriteU32(uint32_t uiValue) {
    const unsigned char aucBytes[4] = {static_cast<unsigned char>(uiValue), static_cast<unsigned char>(uiValue >> 8),
                                       static_cast<unsigned char>(uiValue >> 16),
                                       static_cast<unsigned char>(uiValue >> 24)};
    Write(aucBytes, sizeof aucBytes);
}

void SgStream::WriteF32(float fValue) { WriteU32(FloatBits(fValue)); }

void SgStream::WriteF32Array(const float* pfValues, size_t uiCount) {
    for (size_t i = 0; i < uiCount; ++i) WriteF32(pfValues[i]);
}

void SgStream::WriteU16Array(const uint16_t* pusValues, size_t uiCount) {
    for (size_t i = 0; i < uiCount; ++i) WriteU16(pusValues[i]);
}

void SgStream::WriteU32Array(const uint32_t* puiValues, size_t uiCount) {
    for (size_t i = 0; i < uiCount; ++i) WriteU32(puiValues[i]);
}

// ---- Texture files

namespace {

// A candidate path from the parts; false when it does not fit the platform's path limit (a cut
// path could name another file).
bool BuildCandidate(const SgPathParts& kParts, char* pcOut, size_t uiOutSize) {
    kParts.GetFullPath(pcOut, uiOutSize);
    return strlen(pcOut) <= SgPathParts::kMaxPath;
}

// An extension of a dot and three characters, none of them a separator, colon or further dot.
bool IsPlainExtension(const char* pcExt) {
    if (strlen(pcExt) != 4 || pcExt[0] != '.') return false;
    for (int i = 1; i < 4; ++i) {
        const char c = pcExt[i];
        if (c == '\\' || c == '/' || c == ':' || c == '.') return false;
    }
    return true;
}

}  // namespace

bool SgStream::ResolveTexturePath(char*& rpcFileName) {
    if (!rpcFileName || strlen(rpcFileName) > SgPathParts::kMaxPath) return false;
    if (m_pcFileName && strlen(m_pcFileName) > SgPathParts::kMaxPath) return false;
    const uint32_t uiFlags = SgTextureHooks::GetFileSearchOptions().m_auiWords[0];
    SgPathParts kName(rpcFileName);
    const SgPathParts kScene(m_pcFileName ? m_pcFileName : "");

    char acFound[SgPathParts::kMaxPath + 2];
    // One search over the candidate folders, for the name's current extension.
    auto Search = [&]() {
        auto Try = [&](bool bEnabled, SgPathParts kParts) {
            kParts.SetFileName(kName.GetFileName());
            kParts.SetExtension(kName.GetExtension());
            return bEnabled && BuildCandidate(kParts, acFound, sizeof acFound) && SgFileAccess(acFound) == 0;
        };
        auto InFolder = [](const char* pcFolder) {
            SgPathParts kParts("");
            kParts.SetDirectory(pcFolder);
            return kParts;
        };
        SgPathParts kBelowScene = kScene;
        kBelowScene.SetSubDirectory(kName.GetDirectory());
        SgPathParts kWithoutDrive = kName;
        kWithoutDrive.SetDrive("");
        if (Try(uiFlags & 0x02, kBelowScene) || Try(uiFlags & 0x04, kName) || Try(uiFlags & 0x01, kWithoutDrive) ||
            Try(uiFlags & 0x20, kScene)) {
            return true;
        }
        const char* pcTextureFolder = GetTextureFolder();
        if (Try((uiFlags & 0x08) && *pcTextureFolder, InFolder(pcTextureFolder))) return true;
        if (uiFlags & 0x10) {
            const int iFolders = SgTextureHooks::GetSearchFolderCount();
            for (int i = 0; i < iFolders; ++i) {
                if (Try(true, InFolder(SgTextureHooks::GetSearchFolder(i)))) return true;
            }
        }
        return false;
    };

    bool bFound = (uiFlags & 0x80) && Search();
    if (!bFound && (uiFlags & 0x40) && IsPlainExtension(kName.GetExtension())) {
        char acOwnExt[SgPathParts::kPartSize];
        memcpy(acOwnExt, kName.GetExtension(), sizeof acOwnExt);
        const int iExtensions = SgTextureHooks::GetAlternateExtensionCount();
        for (int i = 0; i < iExtensions && !bFound; ++i) {
            const char* pcExt = SgTextureHooks::GetAlternateExtension(i);
            if (!pcExt || !IsPlainExtension(pcExt)) continue;
            if (!(uiFlags & 0x80) && SgStricmp(pcExt, acOwnExt) == 0) continue;
            kName.SetExtension(pcExt);
            bFound = Search();
            if (!bFound) kName.SetExtension(acOwnExt);
        }
    }
    if (!bFound) return false;

    char* pcNew = SgCopyCString(acFound);
    if (!pcNew) return false;
    SgFreeCString(rpcFileName);
    rpcFileName = pcNew;
    return true;
}
