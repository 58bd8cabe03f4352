#pragma once
// The process-wide cache through which INI files on disk are opened by name ("Default system").
// The first open of a name reads and parses the file; later opens return the same object, so that
// defaults written into it by the write-back getters are seen by every later reader and saved
// together. The cache holds no reference on its files: a file nobody holds goes at the next purge.
//
// Names are compared without regard to case and with '\' equal to '/', for loaded files and kept
// texts alike: the data names one file in many spellings, and two objects for one file would
// overwrite each other's saves.
//
// A file whose section "CVeskIniFileSystem" has "Keep" true also has its disk text kept, packed,
// so that it is parsed again from memory after a purge.
//
// A file that is there but could not be read (refused by its reader, or not one section header in
// a text of more than blanks) is marked unreadable, so that no save writes the defaults over it.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIniRawTextEntry.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

class CVeskIniFileSystem : public CVeskObjectNoCopy {
public:
    // The global cache (made on first use) opens the name; a missing file gives an empty file
    // object carrying "File not found '<name>'", cached like any other. No reference is added.
    static CVeskIniFile* Open(const char* name);
    // The same, held by out.
    static void OpenRef(CVeskRCPtr<CVeskIniFile>& out, const char* name);
    static CVeskIniFileSystem* GetDefault();
    // Destroys the global cache: files nobody holds are deleted, held ones are let go to their
    // holders, kept texts are dropped. The next accessor makes a new cache.
    static void DestroyDefault();

    CVeskIniFile* GetFile(const VeskString& name);
    void GetFileRef(CVeskRCPtr<CVeskIniFile>& out, const VeskString& name);
    // The loaded file of the name, or the file read now; a missing file gives null when create
    // is false, else an empty file.
    CVeskIniFile* LoadFile(const VeskString& name, bool create);
    // Index of the loaded file of the name, or -1.
    int FindLoaded(const VeskString& name, bool* found) const;
    // Lets the loaded file of the name go: deleted when nobody holds it, otherwise left to its
    // holders (the next open reads the file again). False when no file of the name is loaded.
    bool Unload(const VeskString& name);
    // Deletes every loaded file that nobody holds.
    void PurgeUnused();
    // Keeps the file's current content as the kept text of its path; false when a text for that
    // path is kept already.
    bool KeepFileText(CVeskIniFile* file);

    // Called by a cached file that dies while still in the list.
    void Forget(CVeskIniFile* file);
    // True the first time the path is noted in this cache's life: an unreadable file is named
    // once a run, however often its readers save it.
    bool NoteUnsaved(const VeskString& path);

    const VeskString& GetName() const { return m_kName; }
    int GetLoadedCount() const { return m_kLoaded.GetCount(); }
    CVeskIniFile* GetLoaded(int index) const { return m_kLoaded[index]; }
    int GetKeptCount() const { return m_kKeptTexts.GetCount(); }
    // The kept text of the name, or null.
    CVeskIniRawTextEntry* FindKeptText(const VeskString& name) const;

private:
    CVeskIniFileSystem();
    ~CVeskIniFileSystem();

    void Keep(const VeskString& path, const VeskString& text);
    void Detach(int index);

    CVeskSortedArray<CVeskRCPtr<CVeskIniRawTextEntry>, VeskString> m_kKeptTexts;
    CVeskArray<CVeskIniFile*> m_kLoaded;
    VeskString m_kName;
    // The unreadable files named as not saved.
    CVeskArray<VeskString> m_kUnsavedNamed;

    static CVeskIniFileSystem* s_pkDefault;
};
