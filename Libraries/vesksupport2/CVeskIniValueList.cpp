#include "Libraries/vesksupport2/CVeskIniValueList.h"

#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

// Numbers are converted from a copy of the item's first characters, which is all a number needs.
constexpr int kNumberCopy = 99;

// Start and length of the item; false when the text has fewer separators than the index.
bool FindItem(const char* text, char separator, int index, const char** start, int* length) {
    if (!text || index < 0) return false;
    const char* p = text;
    for (int i = 0; i < index; ++i) {
        p = strchr(p, separator);
        // A NUL separator would find the terminator: there is never a second item.
        if (!p || *p == '\0') return false;
        ++p;
    }
    const char* end = separator ? strchr(p, separator) : nullptr;
    if (!end) end = p + strlen(p);
    *start = p;
    *length = static_cast<int>(end - p);
    return true;
}

// The item's leading characters as a NUL-terminated text in the buffer (empty when absent).
const char* NumberText(const char* text, char separator, int index, char (&buffer)[kNumberCopy + 1]) {
    const char* start = nullptr;
    int length = 0;
    buffer[0] = '\0';
    if (FindItem(text, separator, index, &start, &length)) {
        if (length > kNumberCopy) length = kNumberCopy;
        memcpy(buffer, start, static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    return buffer;
}

}  // namespace

int VeskListItemCount(const char* text, char separator) {
    if (!text || !separator) return 1;
    int count = 1;
    for (const char* p = text; *p; ++p)
        if (*p == separator) ++count;
    return count;
}

int VeskListItemInt(const char* text, char separator, int index) {
    char buffer[kNumberCopy + 1];
    return atoi(NumberText(text, separator, index, buffer));
}

float VeskListItemFloat(const char* text, char separator, int index) {
    char buffer[kNumberCopy + 1];
    return static_cast<float>(atof(NumberText(text, separator, index, buffer)));
}

bool VeskListItemBool(const char* text, char separator, int index) {
    char buffer[kNumberCopy + 1];
    const int value = ParseBool(NumberText(text, separator, index, buffer));
    return value == 1 || value == 3;
}

void VeskListItemString(VeskString& out, const char* text, char separator, int index) {
    const char* start = nullptr;
    int length = 0;
    if (FindItem(text, separator, index, &start, &length))
        out = VeskString(start, 0, length);
    else
        out = VeskString();
}

int CVeskIniValueList::GetCount() const { return VeskListItemCount(m_kText.GetText(), m_cSeparator); }

int CVeskIniValueList::GetInt(int index) const { return VeskListItemInt(m_kText.GetText(), m_cSeparator, index); }

float CVeskIniValueList::GetFloat(int index) const {
    return VeskListItemFloat(m_kText.GetText(), m_cSeparator, index);
}

bool CVeskIniValueList::GetBool(int index) const { return VeskListItemBool(m_kText.GetText(), m_cSeparator, index); }

void CVeskIniValueList::GetString(VeskString& out, int index) const {
    VeskListItemString(out, m_kText.GetText(), m_cSeparator, index);
}
