/*
 * Implements the two test classes. TestShape writes its model bound after the base scene-object
 * record, reads it back in the same order, compares it in IsEqual, copies it in clones and carries
 * it into world space. TestMover sets its target's x translation to its scaled time and counts the
 * updates it applies. Both register their creator under their runtime type name, and the tests do
 * this before loading.
 */
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"

#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(TestShape, SgAVObject);
SG_IMPLEMENT_RTTI(TestMover, SgTimeController);

void TestShape::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

SgObject* TestShape::CreateClone() {
    TestShape* pkClone = new TestShape;
    CopyMembers(pkClone);
    // CopyMembers copies the base members, so the model bound is copied here.
    pkClone->m_kModelBound = m_kModelBound;
    return pkClone;
}

// Reads in the same order as SaveBinary writes: the base record, then the centre, then the radius.
void TestShape::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    m_kModelBound.m_kCenter.LoadBinary(kStream);
    m_kModelBound.m_fRadius = kStream.ReadF32();
}

void TestShape::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    m_kModelBound.m_kCenter.SaveBinary(kStream);
    kStream.WriteF32(m_kModelBound.m_fRadius);
}

bool TestShape::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const TestShape* pkOther = SgDynamicCast<TestShape>(pkObject);
    return pkOther && m_kModelBound.m_kCenter == pkOther->m_kModelBound.m_kCenter &&
           m_kModelBound.m_fRadius == pkOther->m_kModelBound.m_fRadius;
}

void TestShape::UpdateWorldBound() {
    SgBound kBound;
    // The world bound is the model bound carried through the current world transform, so it
    // follows every transform update.
    kBound.Transform(m_kModelBound, GetWorldTransform());
    SetWorldBound(kBound);
}

void TestMover::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

SgObject* TestMover::CreateClone() {
    TestMover* pkClone = new TestMover;
    CopyMembers(pkClone);
    return pkClone;
}

void TestMover::Update(float fTime) {
    SgAVObject* pkTarget = SgDynamicCast<SgAVObject>(GetTarget());
    // Without an active controller or a scene-object target nothing moves and m_iUpdates stays
    // unchanged.
    if (!pkTarget || !GetActive()) return;
    ++m_iUpdates;
    pkTarget->SetTranslate(SgPoint3(ComputeScaledTime(fTime), 0.0f, 0.0f));
}

bool TestMover::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(GetTarget()) != nullptr; }
