#pragma once
// An integer column; default text "0".
#include <cstdint>

#include "game/database/CFixedProperty.h"
#include "game/database/CFixedPropertyType.h"

class CFixedPropInt : public CFixedProperty {
public:
    explicit CFixedPropInt(const VeskString& kName) : CFixedProperty(kName) {}
    ~CFixedPropInt() override;

    const VeskString& GetTypeName() const override;
    void Read(CVeskIniSection& kSection, MissingKey eMissing = MISSING_KEY_ADDED) override;

    int32_t GetValue() const { return m_iValue; }
    void SetValue(int32_t iValue) { m_iValue = iValue; }

    // The decimal integer at the start of the text: leading blanks skipped, an optional sign,
    // digits up to the first other character; 0 when the text starts with no number. A number
    // beyond the 32-bit range stays at the nearest limit.
    static int32_t ParseValue(const char* pcText);

private:
    int32_t m_iValue = 0;
};

class CFixedPropIntType : public CFixedPropertyType {
public:
    using Property = CFixedPropInt;
    void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const override;
};
