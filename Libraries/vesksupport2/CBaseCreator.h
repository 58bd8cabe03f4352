#pragma once
// A creator makes new objects of one class behind a base class, so that lists of creators can
// make objects of kinds chosen at run time. CCommonCreator is the one creator per concrete class.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

template <class TBase>
class CBaseCreator : public CVeskObjectVirtualNoCopy {
public:
    explicit CBaseCreator(const char* name = "CBase") : m_kName(name) {}

    // A new object (null when no memory could be had).
    virtual TBase* Create() = 0;

    const VeskString& GetName() const { return m_kName; }
    void SetName(const char* name) { m_kName = name; }

private:
    VeskString m_kName;
};

template <class TBase, class T>
class CCommonCreator : public CBaseCreator<TBase> {
public:
    using CBaseCreator<TBase>::CBaseCreator;

    TBase* Create() override { return new T(); }
};
