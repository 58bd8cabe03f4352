#pragma once
// A fixed number of characters held inside an object, reached by index.
#include "Libraries/vesksupport2/CVeskObject.h"

template <int N>
class CVeskFixedString : public CVeskObject {
public:
    static constexpr int GetSize() { return N; }
    char& operator[](int index) { return m_acText[index]; }
    char operator[](int index) const { return m_acText[index]; }
    const char* GetText() const { return m_acText; }

private:
    char m_acText[N] = {};
};
