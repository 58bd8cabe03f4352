#pragma once
// Walks over a loaded model that change it in place: the visitor base, the effect changer that
// switches or removes dynamic effects, and the removal of properties.
#include <vector>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class CVeskSgObjectIterator {
public:
    CVeskSgObjectIterator() = default;
    virtual ~CVeskSgObjectIterator() = default;
    CVeskSgObjectIterator(const CVeskSgObjectIterator&) = delete;
    CVeskSgObjectIterator& operator=(const CVeskSgObjectIterator&) = delete;

    // Clearing bDescend keeps the walk out of the object's children.
    virtual void VisitObject(SgAVObject* pkObject, bool& bDescend) = 0;
    // Visits the object, then (unless told not to) each child of a node in order.
    virtual void Traverse(SgAVObject* pkObject);

    // From the start of the walk down to the object being visited.
    const std::vector<SgPointer<SgAVObject>>& GetPath() const { return m_kPath; }
    void SetUserValue(int iValue) { m_iUserValue = iValue; }
    int GetUserValue() const { return m_iUserValue; }

private:
    std::vector<SgPointer<SgAVObject>> m_kPath;
    int m_iUserValue = 0;
};

class CVeskSgEffectChanger : public CVeskSgObjectIterator {
public:
    // 0 texture effects off, 1 on, 2 removed from the scene, 3 lights off, 4 on, 5 nothing.
    explicit CVeskSgEffectChanger(int iMode) : m_iMode(iMode) {}
    void VisitObject(SgAVObject* pkObject, bool& bDescend) override;
    int GetChangeCount() const { return m_iChanges; }

private:
    int m_iMode;
    int m_iChanges = 0;
};

class CVeskSgObjectIteratorRemoveProperty : public CVeskSgObjectIterator {
public:
    explicit CVeskSgObjectIteratorRemoveProperty(int iType) : m_iType(iType) {}
    void VisitObject(SgAVObject* pkObject, bool& bDescend) override;
    int GetRemovedCount() const { return m_iRemoved; }

    // Removes every property of the type in the tree; returns how many went.
    static int RemoveFromTree(SgAVObject* pkObject, int iType, int iUserValue);

private:
    int m_iType;
    int m_iRemoved = 0;
};

// Modes 0 to 5 run the effect changer and return its count; mode 6 welds the vertices and drops
// the degenerate triangles of every triangle shape of the tree; other modes do nothing. 0 unless
// the effect changer counted.
int ChangeEffects(SgAVObject* pkObject, int iMode, int iUserValue);
// Welds and cleans every triangle shape of the tree.
void StripGeometryRecursive(SgAVObject* pkObject);
