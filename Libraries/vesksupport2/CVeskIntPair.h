/*
 * Name and value are fixed at construction and only read afterwards. The pair derives from
 * CVeskRC, so a CVeskIntPairList holds it through CVeskRCPtr references.
 */
#pragma once
// One name and its number in a CVeskIntPairList.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIntPair : public CVeskRC {
public:
    CVeskIntPair(const VeskString& name, int32_t value) : m_kName(name), m_iValue(value) {}
    ~CVeskIntPair() override;

    const VeskString& GetName() const { return m_kName; }
    int32_t GetValue() const { return m_iValue; }

private:
    VeskString m_kName;
    int32_t m_iValue;
};
