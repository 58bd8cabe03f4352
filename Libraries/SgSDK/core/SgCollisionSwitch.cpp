/*
 * Sets or clears one extra flag bit on an object and, when asked, on every descendant through
 * SgNode children, depth first.
 */
#include "Libraries/SgSDK/core/SgCollisionSwitch.h"

SG_IMPLEMENT_RTTI(SgCollisionSwitch, SgNode);

void SgCollisionSwitch::SetFlagBitRecursive(SgAVObject* pkObject, unsigned int uiBit, bool bSet, bool bRecursive) {
    if (!pkObject) return;
    pkObject->SetExtraFlagBit(bSet, uiBit);
    if (!bRecursive) return;
    SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SetFlagBitRecursive(pkNode->GetAt(i), uiBit, bSet, true);
    }
}
