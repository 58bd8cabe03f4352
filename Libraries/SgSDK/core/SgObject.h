#pragma once
// Root of the engine's classes: run-time class record and type tests, deep copy, the hooks that
// read and write scene-file records, equality of content and debugging lines. Every engine class
// keeps the order of the virtual operations declared here and appends its own behind them.
#include "Libraries/SgSDK/core/SgRefObject.h"
#include "Libraries/SgSDK/core/SgRuntimeType.h"
#include "Libraries/SgSDK/core/SgTArray.h"

class SgStream;

class SgObject : public SgRefObject {
public:
    // How clones of named objects are named: no name, the same name, or the name followed by the
    // name-copy suffix character.
    enum NameCopyMode : int {
        NAME_COPY_NONE = 0,
        NAME_COPY_EXACT = 1,
        NAME_COPY_SUFFIX = 2,
    };

    static const SgRuntimeType ms_RTTI;

    ~SgObject() override;

    virtual const SgRuntimeType* GetRuntimeType() const;
    // Concrete classes return a new object of their own class filled by their member copy; the
    // abstract bases are never copied and return the object itself.
    virtual SgObject* CreateClone();
    // Reads the object's scene-file record, base-class part first.
    virtual void LoadBinary(SgStream& kStream);
    // Turns the link ids queued by LoadBinary into pointers, in the order they were queued.
    virtual void LinkObject(SgStream& kStream);
    // Enters the object and what it refers to into the stream's save registry; false when the
    // object was already there.
    virtual bool RegisterStreamables(SgStream& kStream);
    virtual void SaveBinary(SgStream& kStream);
    virtual bool IsEqual(const SgObject* pkObject) const;
    // Appends the object's debugging lines, from SgObject's down to the most derived class's.
    virtual void GetViewerStrings(SgTArray<char*>& kStrings) const;
    // Second cloning pass, run on the source object: fixes the clone's pointers that cross the
    // copied tree through the clone map.
    virtual void ProcessClone();
    // Third loading pass, after every link of the file is resolved.
    virtual bool PostLinkObject();

    bool IsKindOf(const SgRuntimeType* pkType) const { return GetRuntimeType()->IsKindOf(pkType); }
    bool IsExactKindOf(const SgRuntimeType* pkType) const { return GetRuntimeType() == pkType; }

    // Deep copy through a clone map of its own; the clone has reference count 0.
    SgObject* Clone();

    // For member copies: enter the pair into the current clone map (replacing an earlier clone of
    // the same source) and look a source's clone up (null when none, or outside a cloning run).
    static void RegisterClone(const SgObject* pkSource, SgObject* pkClone);
    static SgObject* LookupClone(const SgObject* pkSource);

    static NameCopyMode GetNameCopyMode();
    static void SetNameCopyMode(NameCopyMode eMode);
    static char GetNameCopySuffix();
    static void SetNameCopySuffix(char cSuffix);

protected:
    SgObject() = default;
};

// The object as a T when its class is T or derives from it, else null.
template <class T>
T* SgDynamicCast(SgObject* pkObject) {
    return pkObject && pkObject->IsKindOf(&T::ms_RTTI) ? static_cast<T*>(pkObject) : nullptr;
}
template <class T>
const T* SgDynamicCast(const SgObject* pkObject) {
    return pkObject && pkObject->IsKindOf(&T::ms_RTTI) ? static_cast<const T*>(pkObject) : nullptr;
}
