#include "Libraries/vesksupport2/CVeskIniFileSystem.h"

#include "Libraries/vesksupport2/CVeskIniDiskFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskIniStringWriter.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

CVeskIniFileSystem* CVeskIniFileSystem::s_pkDefault = nullptr;

namespace {

int ComparePath(const CVeskRCPtr<CVeskIniRawTextEntry>& entry, const VeskString& path) {
    return PathCompareNoCase(entry->GetPath().GetText(), path.GetText());
}

// Whether the text has a byte other than a blank or a line end, a NUL counted: an empty file, or
// one of empty lines, loses nothing when the defaults are saved into it.
bool HoldsMoreThanBlanks(const VeskString& text) {
    const char* bytes = text.GetText();
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = bytes[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
    }
    return false;
}

}  // namespace

CVeskIniFileSystem::CVeskIniFileSystem() : m_kKeptTexts(ComparePath, 0, true), m_kName("Default system") {}

CVeskIniFileSystem::~CVeskIniFileSystem() {
    while (m_kLoaded.GetCount() > 0) Detach(m_kLoaded.GetCount() - 1);
}

CVeskIniFileSystem* CVeskIniFileSystem::GetDefault() {
    if (!s_pkDefault) s_pkDefault = new CVeskIniFileSystem;
    if (!s_pkDefault) VeskLowLevelAbort("CVeskIniFileSystem: out of memory", __FILE__, __LINE__);
    return s_pkDefault;
}

void CVeskIniFileSystem::DestroyDefault() {
    CVeskIniFileSystem* cache = s_pkDefault;
    s_pkDefault = nullptr;
    delete cache;
}

CVeskIniFile* CVeskIniFileSystem::Open(const char* name) { return GetDefault()->LoadFile(VeskString(name), true); }

void CVeskIniFileSystem::OpenRef(CVeskRCPtr<CVeskIniFile>& out, const char* name) { out = Open(name); }

CVeskIniFile* CVeskIniFileSystem::GetFile(const VeskString& name) { return LoadFile(name, true); }

void CVeskIniFileSystem::GetFileRef(CVeskRCPtr<CVeskIniFile>& out, const VeskString& name) { out = GetFile(name); }

int CVeskIniFileSystem::FindLoaded(const VeskString& name, bool* found) const {
    for (int i = 0; i < m_kLoaded.GetCount(); ++i) {
        if (PathCompareNoCase(m_kLoaded[i]->GetPath().GetText(), name.GetText()) == 0) {
            if (found) *found = true;
            return i;
        }
    }
    if (found) *found = false;
    return -1;
}

CVeskIniRawTextEntry* CVeskIniFileSystem::FindKeptText(const VeskString& name) const {
    bool found = false;
    const int index = m_kKeptTexts.Search(name, &found);
    return found ? m_kKeptTexts[index].Get() : nullptr;
}

void CVeskIniFileSystem::Keep(const VeskString& path, const VeskString& text) {
    bool found = false;
    const int index = m_kKeptTexts.Search(path, &found);
    if (found) return;
    // Without room the text is simply not kept; the file is read from disk again next time.
    m_kKeptTexts.InsertAt(index, 1, CVeskRCPtr<CVeskIniRawTextEntry>(new CVeskIniRawTextEntry(path, text)));
}

CVeskIniFile* CVeskIniFileSystem::LoadFile(const VeskString& name, bool create) {
    const int loaded = FindLoaded(name, nullptr);
    if (loaded >= 0) return m_kLoaded[loaded];

    CVeskIniDiskFile* file = new CVeskIniDiskFile(name);
    if (!file) VeskLowLevelAbort("CVeskIniFileSystem: out of memory", __FILE__, __LINE__);
    if (const CVeskIniRawTextEntry* kept = FindKeptText(name)) {
        CVeskIniStringReader reader(kept->GetText());
        file->Parse(reader);
    } else {
        CVeskIniFileReader reader(name);
        if (!file->Parse(reader) && !create) {
            CVeskRC::DeleteThis(file);
            return nullptr;
        }
        // Saved, such a file would be replaced by what its readers add in memory: their defaults. A
        // file of which not even a section header could be read (a text saved as UTF-16, random
        // bytes) is not the game's; a header without settings asks for the defaults to be filled in.
        if (reader.WasRefused() || (file->GetSectionCount() == 0 && HoldsMoreThanBlanks(reader.GetText())))
            file->MarkUnreadable();
        if (file->GetBool("CVeskIniFileSystem", "Keep", false)) Keep(name, reader.GetText());
    }
    if (!m_kLoaded.Add(file)) VeskLowLevelAbort("CVeskIniFileSystem: out of memory", __FILE__, __LINE__);
    file->SetCache(this);
    return file;
}

void CVeskIniFileSystem::Detach(int index) {
    CVeskIniFile* file = m_kLoaded[index];
    m_kLoaded.RemoveAt(index);
    file->SetCache(nullptr);
    if (file->GetRefCount() < 1) CVeskRC::DeleteThis(file);
}

bool CVeskIniFileSystem::Unload(const VeskString& name) {
    const int index = FindLoaded(name, nullptr);
    if (index < 0) return false;
    Detach(index);
    return true;
}

void CVeskIniFileSystem::PurgeUnused() {
    for (int i = 0; i < m_kLoaded.GetCount();) {
        if (m_kLoaded[i]->GetRefCount() <= 0)
            Detach(i);
        else
            ++i;
    }
}

bool CVeskIniFileSystem::KeepFileText(CVeskIniFile* file) {
    if (!file || FindKeptText(file->GetPath())) return false;
    CVeskIniStringWriter writer;
    file->Write(writer);
    Keep(file->GetPath(), writer.GetText());
    return FindKeptText(file->GetPath()) != nullptr;
}

bool CVeskIniFileSystem::NoteUnsaved(const VeskString& path) {
    for (int i = 0; i < m_kUnsavedNamed.GetCount(); ++i) {
        if (PathCompareNoCase(m_kUnsavedNamed[i].GetText(), path.GetText()) == 0) return false;
    }
    // Without room the file is named again at its next save.
    m_kUnsavedNamed.Add(path);
    return true;
}

void CVeskIniFileSystem::Forget(CVeskIniFile* file) {
    const int index = m_kLoaded.Find(file);
    if (index >= 0) m_kLoaded.RemoveAt(index);
}
