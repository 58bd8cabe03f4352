#pragma once
// Makers of objects by kind name: the world manager searches its creators by name and lets the
// first match allocate the object.
#include "Libraries/vesksupport2/VeskString.h"

template <class TBase>
class CBaseCreator {
public:
    CBaseCreator() : m_kName("CBase") {}
    virtual ~CBaseCreator() = default;
    CBaseCreator(const CBaseCreator&) = delete;
    CBaseCreator& operator=(const CBaseCreator&) = delete;

    virtual TBase* Create() const = 0;

    const VeskString& GetName() const { return m_kName; }
    void SetName(const VeskString& kName) { m_kName = kName; }

private:
    VeskString m_kName;
};

template <class TBase, class TObject>
class CCommonCreator : public CBaseCreator<TBase> {
public:
    TBase* Create() const override { return new TObject; }
};
