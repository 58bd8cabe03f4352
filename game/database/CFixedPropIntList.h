#pragma once
// A column of integers separated by ','; default text "Empty". "Empty" in any letter case, or an
// empty first item, gives no items; otherwise every item counts, an empty one as 0.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/database/CFixedProperty.h"
#include "game/database/CFixedPropertyType.h"

class CFixedPropIntList : public CFixedProperty {
public:
    explicit CFixedPropIntList(const VeskString& kName) : CFixedProperty(kName) {}
    ~CFixedPropIntList() override;

    const VeskString& GetTypeName() const override;
    void Read(CVeskIniSection& kSection, MissingKey eMissing = MISSING_KEY_ADDED) override;

    int GetCount() const { return m_kValues.GetCount(); }
    // The integer at the index; 0 outside the list.
    int32_t GetAt(int iIndex) const;
    const CVeskArray<int32_t>& GetValues() const { return m_kValues; }

    // Replaces the items by those of the value text, the first kMaxItems of them; the list takes
    // no more room than its items.
    void ParseValues(const char* pcText);
    // How many items the value text lists (0 for "Empty" or an empty first item).
    static int64_t CountItems(const char* pcText);

    // Items past this are not read: a list is an array of the framework's, whose size the data
    // model holds to 16 bits, and a key list of millions of Ids would cost twelve bytes an Id.
    static constexpr int kMaxItems = 65535;

private:
    CVeskArray<int32_t> m_kValues;
};

class CFixedPropIntListType : public CFixedPropertyType {
public:
    using Property = CFixedPropIntList;
    void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const override;
};
