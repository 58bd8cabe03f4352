#pragma once
// Scene files: a header line, a version, a flat list of objects (each its class name followed by
// its class's record) and a list of top-level objects. Objects refer to each other by link ids,
// their positions in the object list, -1 for none. All numbers are little-endian.
//
// Loading creates each object by class name through the loader registry, lets it read its record
// (SgObject::LoadBinary), then resolves the queued link ids (SgObject::LinkObject) and runs a third
// pass (SgObject::PostLinkObject), all in file order. Saving registers every reachable object once
// (SgObject::RegisterStreamables) and writes each one's record (SgObject::SaveBinary); whole files
// are not written here.
//
// Every count read from a file is checked against the bytes that remain of it before storage is
// made for it: a file that ends before its records do, or whose structure is damaged, fails with
// its own error and never hands out half-read objects. A file of known size is read in pieces as
// its records ask for them; one of unknown size is read into memory whole first.
#include <cstddef>
#include <cstdint>

#include "Libraries/SgSDK/core/SgMemoryStream.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgStreamLinkMap.h"
#include "Libraries/SgSDK/core/SgStreamState.h"
#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/core/SgTPrimitiveArray.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/vesksupport2/CVeskByteReader.h"

class VeskString;

class SgStream : public CVeskHeapObject {
public:
    enum ErrorCode : int {
        ERROR_NONE = 0,
        ERROR_CANNOT_LOAD_FILE = 1,
        ERROR_NOT_VRF_FILE = 2,
        ERROR_VERSION_TOO_OLD = 3,
        ERROR_UNKNOWN_VERSION = 4,
        ERROR_NO_CREATE_FUNCTION = 5,
        // The file ends before its records do.
        ERROR_TRUNCATED = 6,
        // A class name longer than 255 characters, a link to an object of the wrong class, a chain
        // that would loop, a controller linked into two chains, a plain pointer to an object the
        // loaded tree does not hold, or a record value its class refuses.
        ERROR_DAMAGED = 7,
    };

    static constexpr const char* HEADER_TEXT = "Vantrel File Format";
    static constexpr unsigned int HEADER_LINE_SIZE = 128;
    static constexpr unsigned int OLDEST_VERSION = SgMakeVersion(3, 3, 0, 11);
    static constexpr unsigned int NEWEST_VERSION = SgMakeVersion(4, 2, 2, 0);
    // Files older than this get the old-file update after their post-link pass.
    static constexpr unsigned int SELECTIVE_UPDATE_VERSION = SgMakeVersion(4, 1, 0, 12);
    static constexpr unsigned int NULL_LINK_ID = 0xFFFFFFFFu;
    static constexpr unsigned int MAX_CLASS_NAME_LENGTH = 255;
    // The piece of a file of known size held at a time while it loads.
    static constexpr size_t STREAM_WINDOW_SIZE = 256 * 1024;

    SgStream();
    virtual ~SgStream();

    SgStream(const SgStream&) = delete;
    SgStream& operator=(const SgStream&) = delete;

    // Loads a scene file through SgFile. On false, LastErrorCode and LastErrorText say why and the
    // top-level list is empty. After every file that opened the application prepares the textures
    // it brought.
    bool Load(const char* pcFileName);
    // Loads a scene file from a stream that is already open; the name (may be null) is the scene
    // folder of the texture search. On false, LastErrorCode and LastErrorText say why and the
    // top-level list is empty. After every load the application prepares the textures it brought.
    // The stream's exact size, when known, lets the file be read in pieces (the stream is then
    // read no further than that size); with 0 the whole stream is read first.
    bool Load(SgBinaryStream& kInput, const char* pcFileName = nullptr, size_t uiExpectedSize = 0);

    unsigned int GetTopLevelObjectCount() const { return m_kTopLevelObjects.GetSize(); }
    SgObject* GetTopLevelObjectAt(unsigned int uiIndex) const { return m_kTopLevelObjects.GetAt(uiIndex); }
    const SgTArray<SgPointer<SgObject>>& TopLevelObjects() const { return m_kTopLevelObjects; }

    const char* GetFileName() const { return m_pcFileName; }
    // The version of the file being read, or the one records are written for.
    unsigned int GetFileVersion() const { return m_uiFileVersion; }
    void SetFileVersion(unsigned int uiVersion) { m_uiFileVersion = uiVersion; }

    // Registry of the classes that files may name (exact, case-sensitive names). The name is kept,
    // not copied: pass a string that lives for the whole run, such as the class record's name.
    static void RegisterLoader(const char* pcClassName, SgCreateFunction pfnCreate);
    static SgCreateFunction FindLoader(const char* pcClassName);
    // Frees the registry and the shared texture map, at shutdown.
    static void FreeTables();

    // The error of the last load; every stream's construction clears it.
    static int LastErrorCode();
    static const char* LastErrorText();
    static void ClearLastError();

    // Run for every loaded object of a file older than SELECTIVE_UPDATE_VERSION, after the
    // post-link pass; null runs nothing.
    static void SetOldFileUpdate(SgOldFileUpdateFunction pfnUpdate);
    // The check that refuses, as damaged, a file whose objects would keep plain pointers to objects
    // the load frees; null checks nothing. It is asked of the held objects whose link pass said
    // they keep plain pointers (NotePlainLinks).
    static void SetHeldLinkCheck(SgHeldLinkCheckFunction pfnCheck);
    // True while a stream only collects the objects that others hold (RegisterStreamables then
    // follows references, not plain pointers).
    bool IsFindingHeldObjects() const { return m_bFindingHeld; }

    // Folder of the texture search after the scene folder; empty unless set.
    static void SetTextureFolder(const char* pcFolder);
    static const char* GetTextureFolder();

    // ---- For the records' readers (LoadBinary) and link passes (LinkObject).

    // Appends the object to the loaded objects; its position there is its link id.
    void RegisterLoadedObject(SgObject* pkObject);
    // For a record that turns out to name an object loaded before (a texture file that scene
    // files share): its entry among the loaded objects becomes that object, so that links to the
    // record, and its link and post-link passes, reach it. Nothing when the object is not loaded.
    void ReplaceLoadedObject(SgObject* pkLoaded, SgObject* pkReplacement);
    // Reads one link id and queues it for the link pass. The queue is used in line, as the fields
    // are read: every record queues its links and takes them back.
    void ReadLinkID() { AddLinkID(ReadU32()); }
    // Reads a count and that many link ids, queues the count and the ids; returns the count. A
    // count larger than the rest of the file marks the file truncated and gives 0.
    unsigned int ReadMultipleLinkIDs();
    // Queues an id or a count without reading it, for records that store links in a form of their
    // own.
    void AddLinkID(unsigned int uiLinkID) { m_kLinkIDs.Add(uiLinkID); }
    void AddLinkCount(unsigned int uiCount) { m_kLinkCounts.Add(uiCount); }
    // Takes the next queued id: null for -1, for an id at or beyond the loaded objects, and when
    // no id is left.
    SgObject* GetObjectFromLinkID() {
        if (m_uiLinkIDPosition >= m_kLinkIDs.GetSize()) return nullptr;
        return GetLoadedObject(m_kLinkIDs.GetAt(m_uiLinkIDPosition++));
    }
    // The same, for a link that must name an object of class T: an object of another class gives
    // null and marks the file damaged.
    template <class T>
    T* GetObjectFromLinkID() {
        SgObject* pkObject = GetObjectFromLinkID();
        T* pkTyped = SgDynamicCast<T>(pkObject);
        if (pkObject && !pkTyped) MarkDamaged();
        return pkTyped;
    }
    // Takes the next queued count; 0 when none is left.
    unsigned int GetNumberOfLinkIDs() {
        if (m_uiLinkCountPosition >= m_kLinkCounts.GetSize()) return 0;
        return m_kLinkCounts.GetAt(m_uiLinkCountPosition++);
    }
    // Called by a link pass that has given its object plain pointers (no reference) to loaded
    // objects: after the load the held-link checks are asked of it. Records that never call it are
    // never asked, and a file none of whose records call it is not walked for the check at all.
    void NotePlainLinks();

    // A 4-byte length, then the characters, into a new NUL-terminated string from the allocator
    // table (free it with SgFreeCString); a length below 1 gives null.
    char* LoadCString();
    // The same into a VeskString; a length of 0 or less gives the empty string.
    void LoadVeskString(VeskString& kString);

    // Raw reads. A read past the end of the file, or outside a load, delivers zeros and marks the
    // file truncated. In line: a scene's records are read a field at a time, millions of them.
    bool Read(void* pvBuffer, size_t uiCount) {
        if (m_bLoading && m_kReader.Read(pvBuffer, uiCount)) return true;
        return ShortRead(pvBuffer, uiCount);
    }
    uint8_t ReadU8() { return Field(&CVeskByteReader::ReadU8); }
    uint16_t ReadU16() { return Field(&CVeskByteReader::ReadU16); }
    uint32_t ReadU32() { return Field(&CVeskByteReader::ReadU32); }
    int32_t ReadI32() { return Field(&CVeskByteReader::ReadI32); }
    float ReadF32() { return Field(&CVeskByteReader::ReadF32); }
    bool ReadF32Array(float* pfValues, size_t uiCount) {
        return Array(&CVeskByteReader::ReadF32Array, pfValues, uiCount);
    }
    bool ReadU16Array(uint16_t* pusValues, size_t uiCount) {
        return Array(&CVeskByteReader::ReadU16Array, pusValues, uiCount);
    }
    bool ReadU32Array(uint32_t* puiValues, size_t uiCount) {
        return Array(&CVeskByteReader::ReadU32Array, puiValues, uiCount);
    }

    // Before storage is allocated from a count read from the file: true when the rest of the file
    // holds uiCount elements of uiElementSize bytes; otherwise the file is marked truncated.
    bool CheckRemaining(uint64_t uiCount, size_t uiElementSize);
    size_t GetRemainingBytes() const;
    // Where the next field would be read from, for the log lines that name a damaged record.
    size_t GetReadOffset() const { return m_bLoading ? m_kReader.Position() : 0; }
    // For records that find a value their class cannot take: the load fails as damaged.
    void MarkDamaged();
    // The same with one "Error.log" line that names the file, the record, where in it (pcPlace,
    // such as "offset 120") and what is wrong.
    void ReportDamage(const char* pcRecord, const char* pcPlace, const char* pcWhat);
    // The same for a record that a link pass, or the check after it, finds damaged: the record is
    // named by its class and its position among the file's objects.
    void ReportDamagedRecord(const SgObject& kRecord, const char* pcWhat);
    // True once a read went past the end of the file or a record marked it damaged.
    bool HasReadFault() const { return m_eReadFault != ERROR_NONE || (m_bLoading && m_kReader.Failed()); }
    // The file being read, for records that read it directly; null outside a load.
    SgBinaryStream* GetInputStream() { return m_bLoading ? &m_kDirectInput : nullptr; }

    // ---- For the save side (RegisterStreamables and SaveBinary).

    // False when the object is already registered; otherwise it gets the next link id.
    bool RegisterSaveObject(SgObject* pkObject);
    // -1 for null and for an object that is not registered.
    unsigned int GetLinkIDFromObject(const SgObject* pkObject) const;
    // The registered objects, in link-id order.
    unsigned int GetObjectCount() const { return m_kObjects.GetSize(); }
    SgObject* GetObjectAt(unsigned int uiIndex) const { return m_kObjects.GetAt(uiIndex); }

    // Where the records are written; not owned.
    void SetOutputStream(SgBinaryStream* pkOutput) { m_pkOutput = pkOutput; }
    SgBinaryStream* GetOutputStream() const { return m_pkOutput; }

    // Length 0 for null, else the length and the characters without terminator.
    void SaveCString(const char* pcString);
    void SaveVeskString(const VeskString& kString);
    void SaveLinkID(const SgObject* pkObject) { WriteU32(GetLinkIDFromObject(pkObject)); }

    bool Write(const void* pvBuffer, size_t uiCount);
    void WriteU8(uint8_t ucValue);
    void WriteU16(uint16_t usValue);
    void WriteU32(uint32_t uiValue);
    void WriteI32(int32_t iValue) { WriteU32(static_cast<uint32_t>(iValue)); }
    void WriteF32(float fValue);
    void WriteF32Array(const float* pfValues, size_t uiCount);
    void WriteU16Array(const uint16_t* pusValues, size_t uiCount);
    void WriteU32Array(const uint32_t* puiValues, size_t uiCount);

    static void PurgeSharedTextures();

    // ---- Texture files.

    // Searches for an existing file for a texture name and replaces the name (a new string from
    // the allocator table; the old one is freed) with the first candidate found. False, and the
    // name unchanged, when none exists.
    virtual bool ResolveTexturePath(char*& rpcFileName);

private:
    // A stream that only answers which of a loading stream's objects its top-level objects hold
    // (every held object has link id 0 there); the last error stays.
    explicit SgStream(const SgStream* pkLoading);
    // True when the object is shown held without a walk: a scene object whose chain of parents,
    // each holding the one below, reaches a top-level object.
    bool HeldThroughParents(const SgObject* pkObject) const;
    // Registers every object the top-level objects hold, once, on the first question the parents
    // could not answer.
    void FindHeldObjects() const;
    bool ReadFile();
    bool ReadHeader();
    bool ReadObjects();
    bool Fail(int iCode, const char* pcFirst, const char* pcSecond = nullptr);
    bool FailOnReadFault();
    SgObject* GetLoadedObject(unsigned int uiLinkID) const {
        if (uiLinkID == NULL_LINK_ID || uiLinkID >= m_kObjects.GetSize()) return nullptr;
        return m_kObjects.GetAt(uiLinkID);
    }
    void ResetLinks();
    // ResetLinks, and the storage of the link lists goes too.
    void ReleaseLinks();
    void ForgetPlainLinks();
    bool PlainLinksAreHeld();
    void AddObject(SgObject* pkObject);
    // A field of the file; 0 outside a load and past the end of the file.
    template <class T>
    T Field(T (CVeskByteReader::*pfnRead)()) {
        if (!m_bLoading) return NoteShortRead(), T(0);
        const T value = (m_kReader.*pfnRead)();
        if (m_kReader.Failed()) NoteShortRead();
        return value;
    }
    template <class T>
    bool Array(bool (CVeskByteReader::*pfnRead)(T*, size_t), T* pValues, size_t uiCount) {
        if (m_bLoading && (m_kReader.*pfnRead)(pValues, uiCount)) return true;
        return ShortRead(pValues, uiCount * sizeof(T));
    }
    // A read that did not deliver: zeros where none came, and the file is marked truncated.
    bool ShortRead(void* pvBuffer, size_t uiCount);
    void NoteShortRead() {
        if (m_eReadFault == ERROR_NONE) m_eReadFault = ERROR_TRUNCATED;
    }

    char* m_pcFileName = nullptr;
    unsigned int m_uiFileVersion = 0;
    unsigned int m_uiObjectCount = 0;
    SgTArray<SgPointer<SgObject>> m_kObjects{1024, 1024};
    SgTArray<SgPointer<SgObject>> m_kTopLevelObjects{1, 1};
    SgTPrimitiveArray<unsigned int> m_kLinkIDs;
    unsigned int m_uiLinkIDPosition = 0;
    SgTPrimitiveArray<unsigned int> m_kLinkCounts;
    unsigned int m_uiLinkCountPosition = 0;
    // While the link pass runs, the position of the object being linked; a bit per loaded object
    // for those that noted plain links, made at the first note.
    static constexpr unsigned int NOT_LINKING = 0xFFFFFFFFu;
    unsigned int m_uiLinking = NOT_LINKING;
    uint32_t* m_puiPlainLinks = nullptr;
    SgStreamLinkMap m_kSaveMap;
    // Found when first needed, as the answer to a question asked of a const stream.
    mutable SgStreamHeldSet m_kHeldSet;
    mutable bool m_bFoundHeld = false;
    const SgStream* m_pkLoading = nullptr;
    // A file of unknown size, read whole; every field is read through the one checked reader.
    SgMemoryStream m_kInput;
    CVeskByteReader m_kReader;
    // The reader as a stream, for the header line and for records that read the file directly.
    class ReaderStream : public SgBinaryStream {
    public:
        explicit ReaderStream(CVeskByteReader& kReader) : m_kReader(kReader) {}
        bool IsGood() const override { return !m_kReader.Failed(); }
        size_t Read(void* pvBuffer, size_t uiCount) override { return m_kReader.Read(pvBuffer, uiCount) ? uiCount : 0; }
        size_t Write(const void*, size_t) override { return 0; }

    private:
        CVeskByteReader& m_kReader;
    };
    ReaderStream m_kDirectInput{m_kReader};
    bool m_bLoading = false;
    bool m_bFindingHeld = false;
    ErrorCode m_eReadFault = ERROR_NONE;
    SgBinaryStream* m_pkOutput = nullptr;
};

// Copies and frees of the C strings that records keep (names, texts), through the allocator
// table. SgCopyCString of null is null.
char* SgCopyCString(const char* pcString);
void SgFreeCString(char* pcString);
