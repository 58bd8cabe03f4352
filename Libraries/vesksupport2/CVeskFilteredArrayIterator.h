#pragma once
// An array walk for the game data that passes over the elements a filter rejects: First and Next
// stop only on accepted elements (or past the end).
#include "Libraries/vesksupport2/CVeskIterator.h"

template <class T>
class CVeskFilteredArrayIterator : public CVeskArrayIterator<T> {
public:
    using Filter = bool (*)(const T& element, void* context);

    // A null filter accepts every element.
    CVeskFilteredArrayIterator(const CVeskArray<T>& array, Filter filter, void* context)
        : CVeskArrayIterator<T>(array), m_pfnFilter(filter), m_pContext(context) {}

    void First() override {
        CVeskArrayIterator<T>::First();
        SkipRejected();
    }
    void Next() override {
        CVeskArrayIterator<T>::Next();
        SkipRejected();
    }

private:
    void SkipRejected() {
        while (m_pfnFilter && !this->IsDone() && !m_pfnFilter(*this->GetArray().GetAt(this->GetIndex()), m_pContext)) {
            CVeskArrayIterator<T>::Next();
        }
    }

    Filter m_pfnFilter;
    void* m_pContext;
};
