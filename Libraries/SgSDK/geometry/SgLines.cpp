/*
 * Implements the line drawable. Cloning copies the members and so shares the model data. An effect
 * state that carries texture effects is rebuilt from its lights alone before the base class
 * handles it. A visible line set is handed to the renderer together with its world transform and
 * world bound.
 */
#include "Libraries/SgSDK/geometry/SgLines.h"

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgLines, SgGeometry);

SgLines::SgLines(SgLinesData* pkData) : SgGeometry(pkData) {}

SgObject* SgLines::CreateObject() { return new SgLines; }

SgObject* SgLines::CreateClone() {
    SgLines* pkClone = new SgLines;
    CopyMembers(pkClone);
    return pkClone;
}

void SgLines::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgGeometry::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgLines::UpdateEffectsDownward(SgDynamicEffectState* pkParentState) {
    // The filter comes before the sharing: sharing first would hand lines the state a triangle
    // geometry stored, texture effects and all.
    if (!pkParentState || !pkParentState->HasTextureEffects()) {
        SgGeometry::UpdateEffectsDownward(pkParentState);
        return;
    }
    // The new state starts empty and takes every light of the parent, in list order; the smart
    // pointer drops its own reference after the call.
    SgPointer<SgDynamicEffectState> spLights = new SgDynamicEffectState;
    for (const SgDynamicEffectState::ListItem* pkItem = pkParentState->GetLightList(); pkItem;
         pkItem = pkItem->m_pkNext) {
        spLights->AddEffect(pkItem->m_pkEffect);
    }
    SgGeometry::UpdateEffectsDownward(spLights);
}

void SgLines::OnVisible(SgCamera* pkCamera) {
    // Nothing is drawn when PrepareDraw gives null.
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderLines(GetLinesData(), GetWorldTransform(), GetWorldBound());
    }
}
