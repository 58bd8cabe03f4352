/*
 * Release deletes the object once its count reaches zero.
 */
#include "platform/d3d7/D3D7Unknown.h"

uint32_t D3D7Unknown::AddRef() {
    return ++m_uiRefCount;
}

uint32_t D3D7Unknown::Release() {
    // Kept in a local because the member is gone after delete.
    const uint32_t uiLeft = --m_uiRefCount;
    if (uiLeft == 0) delete this;
    return uiLeft;
}
