#pragma once
// A value read as a list of items, "," between them unless another separator is set. Item i is the
// text after the i-th separator up to the next one; the count is the number of separators + 1, so
// an empty text holds one empty item. Items past the end read as empty: 0, false, "".
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniValueList : public CVeskObject {
public:
    CVeskIniValueList() = default;
    explicit CVeskIniValueList(const VeskString& text) : m_kText(text) {}

    const VeskString& GetText() const { return m_kText; }
    void SetText(const VeskString& text) { m_kText = text; }
    char GetSeparator() const { return m_cSeparator; }
    void SetSeparator(char separator) { m_cSeparator = separator; }

    int GetCount() const;
    int GetInt(int index) const;
    float GetFloat(int index) const;
    bool GetBool(int index) const;
    void GetString(VeskString& out, int index) const;

private:
    VeskString m_kText;
    char m_cSeparator = ',';
};

// The same readers over any text (null reads as empty) with a given separator.
int VeskListItemCount(const char* text, char separator);
int VeskListItemInt(const char* text, char separator, int index);
float VeskListItemFloat(const char* text, char separator, int index);
// True when ParseBool reads the item as 1 or 3.
bool VeskListItemBool(const char* text, char separator, int index);
void VeskListItemString(VeskString& out, const char* text, char separator, int index);
