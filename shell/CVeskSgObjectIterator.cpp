/*
 * Walks a scene tree depth first through a visitor. Traverse pushes each object onto the path
 * before VisitObject and pops it after the children, so during a visit the path ends with the
 * current object. The effect changer and the property remover are visitors whose counters report
 * their work. ChangeEffects chooses between the changer and a separate recursive weld-and-clean
 * pass.
 */
#include "shell/CVeskSgObjectIterator.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"

void CVeskSgObjectIterator::Traverse(SgAVObject* pkObject) {
    if (!pkObject) return;
    // The path holds a reference to the object while its children are walked, including one a
    // visitor detaches from its parent.
    m_kPath.emplace_back(pkObject);
    bool bDescend = true;
    VisitObject(pkObject, bDescend);
    if (bDescend) {
        if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
            for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
                if (SgAVObject* pkChild = pkNode->GetAt(i)) Traverse(pkChild);
            }
        }
    }
    m_kPath.pop_back();
}

void CVeskSgEffectChanger::VisitObject(SgAVObject* pkObject, bool& bDescend) {
    switch (m_iMode) {
    case 0:
    case 1: {
        SgTextureEffect* pkEffect = SgDynamicCast<SgTextureEffect>(pkObject);
        const bool bOn = m_iMode == 1;
        // Counts only a real switch change; effects already in the wanted state add nothing.
        if (pkEffect && pkEffect->GetSwitch() != bOn) {
            pkEffect->SetSwitch(bOn);
            ++m_iChanges;
        }
        break;
    }
    // Every texture effect is counted, even one without a parent; only a detached effect stops the
    // walk below it.
    case 2:
        if (SgTextureEffect* pkEffect = SgDynamicCast<SgTextureEffect>(pkObject)) {
            ++m_iChanges;
            pkEffect->SetSwitch(false);
            pkEffect->DetachAllAffectedNodes();
            if (SgNode* pkParent = pkEffect->GetParent()) {
                // The effect has just left the scene, so its subtree is not visited.
                bDescend = false;
                pkParent->DetachChild(pkEffect);
            }
        }
        break;
    case 3:
    case 4: {
        SgDynamicEffect* pkLight = SgDynamicCast<SgDynamicEffect>(pkObject);
        const bool bOn = m_iMode == 4;
        if (pkLight && pkLight->IsLight() && pkLight->GetSwitch() != bOn) {
            pkLight->SetSwitch(bOn);
            ++m_iChanges;
        }
        break;
    }
    // Mode 5 and any other value change nothing.
    default:
        break;
    }
}

void CVeskSgObjectIteratorRemoveProperty::VisitObject(SgAVObject* pkObject, bool&) {
    // Adds at most one to the count for each visited object.
    if (pkObject->RemoveProperty(m_iType)) ++m_iRemoved;
}

int CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(SgAVObject* pkObject, int iType, int iUserValue) {
    CVeskSgObjectIteratorRemoveProperty kIterator(iType);
    kIterator.SetUserValue(iUserValue);
    kIterator.Traverse(pkObject);
    return kIterator.GetRemovedCount();
}

void StripGeometryRecursive(SgAVObject* pkObject) {
    if (SgTriShape* pkShape = SgDynamicCast<SgTriShape>(pkObject)) {
        pkShape->WeldVertices(nullptr);
        pkShape->RemoveDegenerateTriangles();
    }
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        // Every child slot is passed on, null included.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) StripGeometryRecursive(pkNode->GetAt(i));
    }
}

int ChangeEffects(SgAVObject* pkObject, int iMode, int iUserValue) {
    // Holds a reference to the root for the whole call, even if a visitor detaches it.
    const SgPointer<SgAVObject> spKeep = pkObject;
    if (iMode >= 0 && iMode <= 5) {
        CVeskSgEffectChanger kChanger(iMode);
        kChanger.SetUserValue(iUserValue);
        kChanger.Traverse(pkObject);
        return kChanger.GetChangeCount();
    }
    // Mode 6 needs a non-null root; it returns 0 like every other mode outside 0 to 5.
    if (iMode == 6 && pkObject) StripGeometryRecursive(pkObject);
    return 0;
}
