/*
 * A property kind holding one string. The constructor sets it to the shared default text, Read
 * takes it from the section, and SetValue overwrites it directly.
 */
#pragma once
// A text column: the whole text after the key's '='; default text "<no value>".
#include "game/database/CFixedProperty.h"
#include "game/database/CFixedPropertyType.h"

class CFixedPropString : public CFixedProperty {
public:
    explicit CFixedPropString(const VeskString& kName);
    ~CFixedPropString() override;

    // Returns the shared string-kind name, which is how record code tells this kind apart from the
    // others.
    const VeskString& GetTypeName() const override;
    void Read(CVeskIniSection& kSection, MissingKey eMissing = MISSING_KEY_ADDED) override;

    const VeskString& GetValue() const { return m_kValue; }
    void SetValue(const VeskString& kValue) { m_kValue = kValue; }

private:
    VeskString m_kValue;
};

class CFixedPropStringType : public CFixedPropertyType {
public:
    using Property = CFixedPropString;
    // Stores a new CFixedPropString with that name in out, already holding the default text.
    void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const override;
};
