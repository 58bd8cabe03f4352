#include "game/hud/CVGOOverlayElementAnimable.h"

#include "Libraries/SgSDK/core/SgNode.h"

CVGOOverlayElementAnimable::~CVGOOverlayElementAnimable() = default;

void CVGOOverlayElementAnimable::SetAnimationPosition(float fFraction) {
    // Written so that a NaN, failing both comparisons, ends at 0.
    if (!(fFraction >= 0.0f)) fFraction = 0.0f;
    if (fFraction > 1.0f) fFraction = 1.0f;
    if (SgNode* pkNode = SgDynamicCast<SgNode>(GetNode()))
        pkNode->Update(m_fAnimationStart + fFraction * m_fAnimationLength, true);
}
