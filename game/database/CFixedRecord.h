#pragma once
// One row of a fixed-database table: its typed properties in the order of addition, "Id" first.
// Derived records add their columns in their constructors and keep typed pointers to them; the
// property array holds the references.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/database/CFixedPropInt.h"

class CFixedPropertyType;
class CVeskIniSection;

class CFixedRecord : public CVeskRC {
public:
    CFixedRecord();
    ~CFixedRecord() override;

    // The factory makes the property; it is appended, and out holds it too.
    void AddProperty(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName, const CFixedPropertyType& kType);
    // Every property reads itself from the section, in array order.
    void Read(CVeskIniSection& kSection, CFixedProperty::MissingKey eMissing = CFixedProperty::MISSING_KEY_ADDED);

    // While one lives, a record of the defaults' class that is made takes, for each key the
    // section lacks, the defaults' property itself instead of a new one, and the defaults' names:
    // a record read without writing its missing keys holds what such a key reads as, the default,
    // so a file of records that hold few keys costs its records' few keys, not every column of
    // every record. The records are read-only once loaded, which is what lets them share.
    // Single-threaded, one at a time.
    class CSharedDefaults {
    public:
        CSharedDefaults(const CFixedRecord& kDefaults, const CVeskIniSection& kSection);
        ~CSharedDefaults();
        CSharedDefaults(const CSharedDefaults&) = delete;
        CSharedDefaults& operator=(const CSharedDefaults&) = delete;

    private:
        friend class CFixedRecord;
        const CFixedRecord& m_kDefaults;
        const CVeskIniSection& m_kSection;
    };

    CFixedPropInt* GetIdProperty() const { return m_spIdProperty.Get(); }
    int32_t GetId() const { return m_spIdProperty->GetValue(); }
    const CVeskArray<CVeskRCPtr<CFixedProperty>>& GetProperties() const { return m_kProperties; }
    int GetPropertyCount() const { return m_kProperties.GetCount(); }
    CFixedProperty* GetProperty(int iIndex) const { return m_kProperties[iIndex].Get(); }

protected:
    // Adds a property through a factory kind made here; returns it typed, held by the array.
    template <class TType>
    typename TType::Property* Add(const char* pcName) {
        const TType kType;
        CVeskRCPtr<CFixedProperty> spProperty;
        AddProperty(spProperty, pcName, kType);
        return static_cast<typename TType::Property*>(spProperty.Get());
    }

private:
    static const CSharedDefaults* s_pkSharedDefaults;

    CVeskRCPtr<CFixedPropInt> m_spIdProperty;
    CVeskArray<CVeskRCPtr<CFixedProperty>> m_kProperties;
};
