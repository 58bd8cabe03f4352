#pragma once
// One contact as the collision callbacks receive it.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgAVObject;

class SgIntersectRecord {
public:
    SgIntersectRecord() = default;
    SgIntersectRecord(SgAVObject* pkRoot0, SgAVObject* pkRoot1, SgAVObject* pkObject0, SgAVObject* pkObject1)
        : m_pkRoot0(pkRoot0), m_pkRoot1(pkRoot1), m_pkObject0(pkObject0), m_pkObject1(pkObject1) {}

    SgAVObject* m_pkRoot0 = nullptr;
    SgAVObject* m_pkRoot1 = nullptr;
    // The current objects that touched.
    SgAVObject* m_pkObject0 = nullptr;
    SgAVObject* m_pkObject1 = nullptr;
    // Within the time step.
    float m_fTime = 0.0f;
    // World space.
    SgPoint3 m_kPoint;
    // Unit or zero; normal 0 belongs to object 0.
    SgPoint3 m_kNormal0;
    SgPoint3 m_kNormal1;
};
