#include "Libraries/vesksupport2/CVeskIniFile.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniFileWriter.h"
#include "Libraries/vesksupport2/CVeskIniFileWriterInterface.h"
#include "Libraries/vesksupport2/CVeskIniLineScanner.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

// Byte kinds looked up without a branch: 1 for space and tab, 2 for ASCII letters and digits.
constexpr struct ByteKinds {
    unsigned char m_aucKind[256] = {};
    constexpr ByteKinds() {
        m_aucKind[' '] = m_aucKind['\t'] = 1;
        for (int c = 0; c < 256; ++c) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) m_aucKind[c] = 2;
        }
    }
} kByteKinds;
unsigned KindOf(char c) { return kByteKinds.m_aucKind[static_cast<unsigned char>(c)]; }

// 1 for a blank, else 0: the parser asks it around every key and value.
unsigned IsBlank(char c) { return KindOf(c) & 1; }

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

const char* TrimBlanksBack(const char* start, const char* end) {
    while (end > start && IsBlank(end[-1])) --end;
    return end;
}

// The first c in [p, end) of the line, or null.
const char* FindIn(const char* line, const char* p, const char* end, char c) {
    const char* found = VeskFindEither(line, p, end, c, c);
    return found != end ? found : nullptr;
}

bool IsAsciiLetterOrDigit(char c) { return (KindOf(c) & 2) != 0; }

// ASCII letters and digits are such in every locale; only other bytes need the C library.
bool StartsSetting(char c) { return IsAsciiLetterOrDigit(c) || isalnum(static_cast<unsigned char>(c)); }

struct Setting {
    std::string_view m_kKey;
    std::string_view m_kValue;
};

// The setting from key to end: blanks around the key and the value are dropped.
Setting SettingOfAnyBlanks(const char* key, const char* equals, const char* end) {
    const char* value = SkipBlanks(equals + 1, end);
    const char* keyEnd = TrimBlanksBack(key, equals);
    const char* valueEnd = TrimBlanksBack(value, end);
    return {std::string_view(key, static_cast<size_t>(keyEnd - key)),
            std::string_view(value, static_cast<size_t>(valueEnd - value))};
}

// The same for a key that starts with a letter or digit. Forced in line: the compiler would
// otherwise call it from the parser's loop, once for nearly every line. Settings are spelled
// "key = value" or "key=value" as a rule: one blank or none on each side of the '=' and none
// after the value are taken without a loop.
[[gnu::always_inline]] inline Setting SettingOf(const char* key, const char* equals, const char* end) {
    // The key's first byte is no blank, so neither step reaches before it.
    const char* keyEnd = equals - IsBlank(equals[-1]);
    const char* value = equals + 1 + IsBlank(equals[1]);
    if (IsBlank(keyEnd[-1]) | IsBlank(*value) | IsBlank(end[-1])) [[unlikely]]
        return SettingOfAnyBlanks(key, equals, end);
    return {std::string_view(key, static_cast<size_t>(keyEnd - key)),
            std::string_view(value, static_cast<size_t>(end - value))};
}

// Settings made by the parser are listed in runs: the settings of a section that follow each
// other lie side by side in a list of the file's arena, and the section reads them there, so no
// section makes a list of its own while the file is parsed. Any line of another kind hands the
// run to its section first, which keeps the file's order; the next run of the same section
// lengthens its view when it follows on in the same list.
class CEntryRuns {
public:
    // textLength: the size of the text parsed, for the size of the first list.
    CEntryRuns(CVeskIniArena& arena, size_t textLength) : m_rkArena(arena) {
        // Settings take a few dozen bytes each; a list has room for kLargest at most.
        const size_t guess = textLength / 32;
        m_uiSize = guess < kSmallest ? kSmallest : guess > kLargest ? kLargest : guess;
    }
    // An entry made for the section.
    void Add(CVeskIniSection* section, VeskString* entry) {
        if (m_ppNext == m_ppLimit) [[unlikely]]
            NewList(section);
        *m_ppNext++ = entry;
    }
    void Send(CVeskIniSection* section) {
        if (m_ppNext == m_ppRun) return;
        section->UseEntries(m_ppRun, static_cast<int>(m_ppNext - m_ppRun));
        m_ppRun = m_ppNext;
    }

private:
    static constexpr size_t kSmallest = 16;
    static constexpr size_t kLargest = 65536;

    // The list is full (or none was made yet): the run so far goes to its section, the next
    // list is twice as long as the last.
    [[gnu::noinline]] void NewList(CVeskIniSection* section) {
        Send(section);
        if (m_ppLimit) m_uiSize = m_uiSize < kLargest / 2 ? m_uiSize * 2 : kLargest;
        m_ppNext = m_ppRun = m_rkArena.MakeList(m_uiSize);
        if (!m_ppNext) VeskLowLevelAbort("CVeskIniFile: out of memory", __FILE__, __LINE__);
        m_ppLimit = m_ppNext + m_uiSize;
    }

    CVeskIniArena& m_rkArena;
    size_t m_uiSize;
    VeskString** m_ppRun = nullptr;  // the first entry not yet handed to its section
    VeskString** m_ppNext = nullptr;
    VeskString** m_ppLimit = nullptr;
};

VeskString Range(const char* start, const char* end) {
    return VeskString(start, 0, static_cast<int>(end - start));
}

}  // namespace

CVeskIniFile::CVeskIniFile(const VeskString& path) : m_kPath(path) {}

CVeskIniFile::~CVeskIniFile() {
    // The sections lie in the arena's room.
    for (int i = 0; i < m_kSections.GetCount(); ++i) m_kSections[i]->~CVeskIniSection();
}

void CVeskIniFile::AddMessage(const VeskString& message) {
    if (!m_kMessages.Add(message)) VeskLowLevelAbort("CVeskIniFile: out of memory", __FILE__, __LINE__);
}

CVeskIniSection* CVeskIniFile::AddSection(const VeskString& name) {
    if (m_pkSectionRoom == m_pkSectionLimit) {
        // Room for a few sections at a time, more as the file grows.
        const int made = m_kSections.GetCount();
        const int count = made < 8 ? 8 : made < 1024 ? made : 1024;
        m_pkSectionRoom = static_cast<CVeskIniSection*>(m_kArena.MakeRoom(count * sizeof(CVeskIniSection)));
        if (!m_pkSectionRoom) VeskLowLevelAbort("CVeskIniFile: out of memory", __FILE__, __LINE__);
        m_pkSectionLimit = m_pkSectionRoom + count;
    }
    CVeskIniSection* section = ::new (static_cast<void*>(m_pkSectionRoom)) CVeskIniSection(name, &m_kArena);
    ++m_pkSectionRoom;
    if (!m_kSections.Add(section) ||
        !m_kSectionNames.Add(CVeskIniName{section->GetName().GetText(), section->GetNameLength()}))
        VeskLowLevelAbort("CVeskIniFile: out of memory", __FILE__, __LINE__);
    m_kIndex.Added(m_kSections.GetCount() - 1, [this](int i) { return SectionNameAt(i); });
    return section;
}

CVeskIniSection* CVeskIniFile::AddSection(std::string_view name) { return AddSection(m_kArena.MakeText(name)); }

CVeskIniSection* CVeskIniFile::ParseLine(const char* line, const char* end, const char* equals, int number,
                                         CVeskIniSection* current) {
    // A file an editor saved as UTF-8 may start with the byte order mark; its first header would
    // otherwise go unread, and its settings with it.
    static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (number == 1 && std::string_view(line, static_cast<size_t>(end - line)).starts_with(kUtf8Mark))
        line += kUtf8Mark.size();
    const char* p = SkipBlanks(line, end);
    if (p == end || *p == '/') return current;
    if (*p == '[') {
        const char* close = FindIn(line, p + 1, end, ']');
        if (!close) {
            AddMessage(VeskString::Format("Syntax error at line %d; expected ']'", number));
            return current;
        }
        const char* name = p + 1;
        return AddSection(std::string_view(name, static_cast<size_t>(TrimBlanksBack(name, close) - name)));
    }
    if (!StartsSetting(*p)) return current;
    if (!current) {
        AddMessage(VeskString::Format("Syntax error at line %d; setting without section", number));
        return current;
    }
    // Only blanks come before p, so the line's first '=' is the setting's.
    if (!equals) {
        AddMessage(VeskString::Format("Syntax error at line %d; expected '='", number));
        return current;
    }
    const Setting setting = SettingOfAnyBlanks(p, equals, end);
    current->AddEntry(setting.m_kKey, setting.m_kValue);
    return current;
}

bool CVeskIniFile::Parse(CVeskIniFileReaderInterface& reader) {
    if (!reader.Open()) {
        AddMessage(VeskString::Format("File not found '%s'", m_kPath.GetText()));
        return false;
    }
    CVeskIniSection* current = nullptr;
    int number = 0;
    if (const VeskString* whole = reader.GetLineText()) {
        // The lines as ReadLine steps through them, each found with its first '='.
        const char* text = whole->GetText();
        CVeskIniLineScanner scanner(text, static_cast<size_t>(whole->GetLength()));
        // The last line end from which 16 more bytes lie within the text and its NUL: a setting
        // that ends there or before may be copied in steps of 16 bytes.
        const ptrdiff_t wideEnd = static_cast<ptrdiff_t>(whole->GetLength()) + 1 - 16;
        // Entries take about twice the room of their lines (a header each, blanks and line ends
        // dropped); most lines are entries.
        m_kArena.Expect(2 * static_cast<size_t>(whole->GetLength()));
        CEntryRuns runs(m_kArena, static_cast<size_t>(whole->GetLength()));
        for (const char* line = text; *line != '\0';) {
            const char* equals;
            const char* end = scanner.LineEnd(line, equals);
            ++number;
            // Most lines are settings that start at the line's first byte; ParseLine would take
            // them the same way.
            if (current && equals && IsAsciiLetterOrDigit(*line)) {
                // Every section of the file makes its entries in the file's arena.
                const Setting setting = SettingOf(line, equals, end);
                VeskString* entry = end - text <= wideEnd
                                        ? m_kArena.MakeEntryWide(setting.m_kKey, setting.m_kValue)
                                        : m_kArena.MakeEntry(setting.m_kKey, setting.m_kValue);
                if (!entry) VeskLowLevelAbort("CVeskIniFile: out of memory", __FILE__, __LINE__);
                runs.Add(current, entry);
            } else {
                runs.Send(current);
                current = ParseLine(line, end, equals, number, current);
            }
            line = CVeskIniFileReaderInterface::NextLine(end);
        }
        runs.Send(current);
    } else {
        const char* cursor = nullptr;
        while (reader.ReadLine(cursor)) {
            const char* end = reader.CurrentLineEnd(cursor);
            current = ParseLine(cursor, end, FindIn(cursor, cursor, end, '='), ++number, current);
        }
    }
    reader.Close();
    return true;
}

bool CVeskIniFile::WriteComment(CVeskIniFileWriterInterface& writer, const char* text) {
    if (!text || !*text) return true;
    bool ok = writer.WriteLine(VeskString());
    const char* line = text;
    for (;;) {
        const char* next = line;
        while (*next && *next != '\n') ++next;
        ok = writer.WriteLine(VeskString("// ") + Range(line, next)) && ok;
        if (!*next) break;
        line = next + 1;
    }
    return ok;
}

bool CVeskIniFile::Write(CVeskIniFileWriterInterface& writer) {
    if (!writer.Open()) {
        AddMessage(VeskString::Format("Cannot open file '%s'", m_kPath.GetText()));
        return false;
    }
    // A line that did not arrive stops the output: the writer then discards what it has, and the
    // old file stays in place.
    bool ok = true;
    for (int s = 0; ok && s < m_kSections.GetCount(); ++s) {
        const CVeskIniSection* section = m_kSections[s];
        ok = WriteComment(writer, "") && writer.WriteLine(VeskString("[") + section->GetName() + "]");
        for (int e = 0; ok && e < section->GetEntryCount(); ++e)
            ok = WriteComment(writer, "") && writer.WriteLine(*section->GetEntry(e));
        ok = ok && writer.WriteLine(VeskString());
    }
    if (!writer.Close() || !ok) {
        AddMessage(VeskString::Format("Cannot open file '%s'", m_kPath.GetText()));
        return false;
    }
    return true;
}

bool CVeskIniFile::Save() {
    if (m_bUnreadable) {
        if (!m_pkCache || m_pkCache->NoteUnsaved(m_kPath))
            VeskErrorLog(VeskString::Format("INI file '%s' could not be read; it is kept as it is, and the settings of "
                                            "this run are not saved into it",
                                            m_kPath.GetText())
                             .GetText());
        return false;
    }
    CVeskIniFileWriter writer(m_kPath);
    return Write(writer);
}

bool CVeskIniFile::HoldsSetting() const {
    for (int i = 0; i < m_kSections.GetCount(); ++i) {
        if (m_kSections[i]->GetEntryCount() > 0) return true;
    }
    return false;
}

// Names compare up to their first NUL, as strcmpi compares them.
CVeskIniName CVeskIniFile::SectionNameAt(int position) const { return m_kSectionNames[position]; }

CVeskIniSection* CVeskIniFile::FindSection(const char* name) const {
    if (!name) return nullptr;
    const int position = m_kIndex.FindFirst({name, static_cast<int>(strlen(name))}, m_kSections.GetCount(),
                                            [this](int i) { return SectionNameAt(i); });
    return position >= 0 ? m_kSections[position] : nullptr;
}

CVeskIniSection* CVeskIniFile::GetOrAddSection(const char* name) {
    CVeskIniSection* section = FindSection(name);
    return section ? section : AddSection(VeskString(name));
}

bool CVeskIniFile::GetBool(const char* section, const char* key, bool defaultValue) const {
    return VeskIniSectionGetBool(FindSection(section), key, defaultValue);
}

int CVeskIniFile::GetInt(const char* section, const char* key, int defaultValue) const {
    return VeskIniSectionGetInt(FindSection(section), key, defaultValue);
}

float CVeskIniFile::GetFloat(const char* section, const char* key, float defaultValue) const {
    return VeskIniSectionGetFloat(FindSection(section), key, defaultValue);
}

void CVeskIniFile::GetString(VeskString& out, const char* section, const char* key, const char* defaultValue) const {
    out = VeskIniSectionGetString(FindSection(section), key, defaultValue);
}
