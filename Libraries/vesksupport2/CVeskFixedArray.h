#pragma once
// A fixed number of pointers held inside an object, reached by index.
#include "Libraries/vesksupport2/CVeskObject.h"

template <class T, int N>
class CVeskFixedArray : public CVeskObject {
public:
    static constexpr int GetSize() { return N; }
    T*& operator[](int index) { return m_apElements[index]; }
    T* operator[](int index) const { return m_apElements[index]; }
    T* GetAt(int index) const { return m_apElements[index]; }

private:
    T* m_apElements[N] = {};
};
