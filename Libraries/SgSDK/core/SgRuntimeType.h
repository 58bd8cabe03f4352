#pragma once
// Run-time class record: one constant-initialised static per engine class, naming the class and
// pointing to its base class's record. Records exist before any code runs, so type tests work
// even during static initialisation.

class SgRuntimeType {
public:
    constexpr SgRuntimeType(const char* pcName, const SgRuntimeType* pkBaseType)
        : m_pcName(pcName), m_pkBaseType(pkBaseType) {}

    SgRuntimeType(const SgRuntimeType&) = delete;
    SgRuntimeType& operator=(const SgRuntimeType&) = delete;

    const char* GetName() const { return m_pcName; }
    const SgRuntimeType* GetBaseType() const { return m_pkBaseType; }

    // True when this record or one reached through the base pointers is the given record. In line:
    // every typed link of a scene file's records asks it.
    bool IsKindOf(const SgRuntimeType* pkType) const {
        for (const SgRuntimeType* pkRecord = this; pkRecord; pkRecord = pkRecord->m_pkBaseType) {
            if (pkRecord == pkType) return true;
        }
        return false;
    }

private:
    const char* m_pcName;
    const SgRuntimeType* m_pkBaseType;
};

// Inside the class body of every engine class: its record and the override that returns it.
// Leaves the access public.
#define SG_DECLARE_RTTI                                         \
public:                                                         \
    static const SgRuntimeType ms_RTTI;                         \
    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

// In the class's .cpp file. The class name string is the name scene files use.
#define SG_IMPLEMENT_RTTI(classname, baseclassname) \
    constinit const SgRuntimeType classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)
