/*
 * The base accumulator holds the camera for one pass at a time and refuses every object, so each
 * object draws at once.
 */
#include "Libraries/SgSDK/render/SgAccumulator.h"

SG_IMPLEMENT_RTTI(SgAccumulator, SgObject);

SgAccumulator::~SgAccumulator() = default;

bool SgAccumulator::StartAccumulating(SgCamera* pkCamera) {
    if (m_pkCamera) return false;
    m_pkCamera = pkCamera;
    return true;
}

void SgAccumulator::FinishAccumulating() { m_pkCamera = nullptr; }

bool SgAccumulator::RegisterObject(SgGeometry*) { return false; }
