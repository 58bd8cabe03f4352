#pragma once
// An INI file in memory: sections in file order, each with its "key=value" entries, and the
// messages that parsing and writing produced. Section and key lookups ignore case and take the
// first match; duplicates are kept.
//
// Text syntax read by Parse, line by line (lines end at CR LF, CR or LF):
//   leading spaces and tabs are skipped; an empty line is ignored;
//   "/..."         a comment (not kept: a saved file loses it);
//   "[name]..."    a new section (trailing blanks of the name dropped, leading ones kept);
//   "key = value"  an entry of the current section, when the line starts with a letter or digit;
//   anything else  ignored without a message.
// A broken line is dropped with a message naming its line number; parsing goes on.
//
// Write gives every section as "[name]", its entries as "key=value" and one empty line, every
// line ended by CR LF.
#include <string_view>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIniArena.h"
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFileSystem;
class CVeskIniFileReaderInterface;
class CVeskIniFileWriterInterface;
class CVeskIniSection;

class CVeskIniFile : public CVeskRC {
public:
    explicit CVeskIniFile(const VeskString& path);
    ~CVeskIniFile() override;

    const VeskString& GetPath() const { return m_kPath; }
    CVeskIniFileSystem* GetCache() const { return m_pkCache; }
    void SetCache(CVeskIniFileSystem* cache) { m_pkCache = cache; }

    // Appends what the reader yields; false only when the reader could not be opened (the file
    // then gains "File not found '<path>'").
    bool Parse(CVeskIniFileReaderInterface& reader);
    // Writes the whole file; false, with "Cannot open file '<path>'", when the writer could not
    // be opened or did not take every line.
    bool Write(CVeskIniFileWriterInterface& writer);
    // Writes the file to its path. The old file is replaced only once the new text is complete on
    // disk, so a failed save leaves it whole. A file marked unreadable is not written: false, with
    // one "Error.log" line naming it the first time in its cache's life.
    bool Save();
    // Nothing for an empty text; otherwise an empty line and each line of the text after "// ".
    bool WriteComment(CVeskIniFileWriterInterface& writer, const char* text);

    CVeskIniSection* FindSection(const char* name) const;
    CVeskIniSection* GetOrAddSection(const char* name);
    CVeskIniSection* GetSection(int index) const { return m_kSections[index]; }
    int GetSectionCount() const { return m_kSections.GetCount(); }

    // Plain getters: the default when the section or the key is missing; the file is unchanged.
    bool GetBool(const char* section, const char* key, bool defaultValue) const;
    int GetInt(const char* section, const char* key, int defaultValue) const;
    float GetFloat(const char* section, const char* key, float defaultValue) const;
    void GetString(VeskString& out, const char* section, const char* key, const char* defaultValue) const;

    // Whether any section holds a setting.
    bool HoldsSetting() const;

    // Set when the file on disk was there but could not be read (refused, or not one section
    // header in a text of more than blanks): it may be the user's only copy of settings in a form the game does not read (an
    // editor's UTF-16, a damaged copy), which the defaults in memory must not replace.
    void MarkUnreadable() { m_bUnreadable = true; }
    bool IsUnreadable() const { return m_bUnreadable; }

    int GetMessageCount() const { return m_kMessages.GetCount(); }
    const VeskString& GetMessage(int index) const { return m_kMessages[index]; }
    void AddMessage(const VeskString& message);

private:
    // equals: the line's first '=', or null. Returns the section that the next line goes to.
    CVeskIniSection* ParseLine(const char* line, const char* end, const char* equals, int number,
                               CVeskIniSection* current);
    CVeskIniSection* AddSection(const VeskString& name);
    // A section named as the text reads, its name kept in the arena.
    CVeskIniSection* AddSection(std::string_view name);
    CVeskIniName SectionNameAt(int position) const;

    CVeskIniFileSystem* m_pkCache = nullptr;
    VeskString m_kPath;
    // The sections and their entries; it goes after them (members go after the destructor's
    // body).
    CVeskIniArena m_kArena;
    CVeskArray<CVeskIniSection*> m_kSections;
    // Room made in the arena for the next sections.
    CVeskIniSection* m_pkSectionRoom = nullptr;
    CVeskIniSection* m_pkSectionLimit = nullptr;
    // The sections' names beside them (a name never changes): confirming an indexed name then
    // reads its text without first reaching the section.
    CVeskArray<CVeskIniName> m_kSectionNames;
    CVeskArray<VeskString> m_kMessages;
    mutable CVeskIniNameIndex m_kIndex;  // of the section names
    bool m_bUnreadable = false;
};
