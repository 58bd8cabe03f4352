#include "Libraries/vesksupport2/CVeskIniRawTextEntry.h"

// The terminating NUL is kept with the text.
CVeskIniRawTextEntry::CVeskIniRawTextEntry(const VeskString& path, const VeskString& text)
    : m_kPath(path), m_kText(text.GetText(), text.GetLength() + 1) {}

CVeskIniRawTextEntry::~CVeskIniRawTextEntry() = default;

VeskString CVeskIniRawTextEntry::GetText() const { return m_kText.GetText(); }
