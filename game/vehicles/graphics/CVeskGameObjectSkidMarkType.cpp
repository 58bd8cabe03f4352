/*
 * Owns the pool of skid marks and the scene root they hang under. Initialize builds that root with
 * the shared render properties, along with a template strip whose alpha fades in. OnObjectsCreated
 * attaches the root to the level's scene and creates marks up to the pool size, each parked on the
 * free list. GetMark and GetMarkForSurface reuse a free mark through Reset, and create a new one
 * only while the pool has room. Marks come back through AddToFreeList, and their root update
 * requests are carried out once per frame in Update. Initialize must run first, or no mark is ever
 * made.
 */
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMark.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

template <class T>
T* NewArray(int iCount) {
    // Memory comes from VeskMem, and each element is default-constructed in place.
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * static_cast<size_t>(iCount)));
    for (int i = 0; i < iCount; ++i) new (&pkArray[i]) T();
    return pkArray;
}

}  // namespace

CVeskGameObjectSkidMarkType::CVeskGameObjectSkidMarkType() : CVeskGameObjectType(VeskString("SkidMarkType")) {
    // The type's Update has to run for the root updates that marks request.
    SetNeedsUpdate(true);
}

CVeskGameObjectSkidMarkType::~CVeskGameObjectSkidMarkType() {
    // The level owns the marks: letting go of a handle by assignment never destroys its object.
    for (CVeskObjectRef& kMark : m_kFree) kMark = nullptr;
    for (CVeskObjectRef& kMark : m_kMarks) kMark = nullptr;
    // Detaches the root from the scene.
    if (m_spRoot && m_spRoot->GetParent()) m_spRoot->GetParent()->DetachChild(m_spRoot);
}

CVeskSgTextureCache* CVeskGameObjectSkidMarkType::GetTextureCache() {
    // Created on first use and kept for the type's lifetime.
    if (!m_spTextureCache.Get()) m_spTextureCache = new CVeskSgTextureCache;
    return m_spTextureCache.Get();
}

void CVeskGameObjectSkidMarkType::Initialize(const CVeskGameFrameInfo&) {
    m_spRoot = new SgNode;
    m_spRoot->SetName("SkidRoot");

    auto* pkColors = new SgVertexColorProperty;
    pkColors->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    m_spRoot->AttachProperty(pkColors);

    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetNoSorter(false);
    m_spRoot->AttachProperty(pkAlpha);

    auto* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetApplyMode(2);
    SgSourceTexture* pkTexture =
        GetTextureCache()->GetTexture(CVeskSgApplication::DataPath("bitmaps", "skidtexture.tga").GetText());
    pkTexturing->SetBaseTexture(pkTexture);
    pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    // Until its pixels are read the texture knows no width; the marks then tile by 1.0.
    if (pkTexture && pkTexture->GetWidth() > 0) m_fTextureWidth = static_cast<float>(pkTexture->GetWidth());
    m_spRoot->AttachProperty(pkTexturing);

    auto* pkZBuffer = new SgZBufferProperty;
    pkZBuffer->SetZBufferTest(true);
    pkZBuffer->SetZBufferWrite(false);
    // Depth is tested but not written.
    pkZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    m_spRoot->AttachProperty(pkZBuffer);

    auto* pkFade = new SgFadeProperty;
    pkFade->SetFading(false);
    m_spRoot->AttachProperty(pkFade);

    m_spRoot->UpdateProperties();
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);

    SgPoint3* pkVertices = NewArray<SgPoint3>(kStripVertices);
    SgColorA* pkColors4 = NewArray<SgColorA>(kStripVertices);
    SgPoint2* pkTextures = NewArray<SgPoint2>(kStripVertices);
    for (int i = 0; i < kStripVertices; ++i) {
        const int iPair = i / 2;
        // Alpha ramps up over the first kFadeInPairs pairs, with pair p at p/kFadeInPairs of
        // kMarkAlpha. With 4 pairs, pairs 0 to 3 get 0, 0.25, 0.5 and 0.75 of it, so every track
        // starts transparent.
        const float fAlpha = iPair < kFadeInPairs ? static_cast<float>(iPair) / kFadeInPairs * kMarkAlpha : kMarkAlpha;
        pkVertices[i] = SgPoint3(0, 0, 0);
        pkColors4[i] = SgColorA(1.0f, 1.0f, 1.0f, fAlpha);
        // v is 0 on even vertices and 1 on odd ones, so each pair spans the texture across the
        // track; AddSegment fills in u.
        pkTextures[i] = SgPoint2(0.0f, (i & 1) ? 1.0f : 0.0f);
    }
    m_spTemplate = new SgTriStrip(pkVertices, nullptr, pkColors4, pkTextures, kStripVertices - 2);
}

void CVeskGameObjectSkidMarkType::OnObjectsCreated(const CVeskGameFrameInfo& kInfo) {
    // The level in the frame info is preferred, else the type's own.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
    // Without Initialize there is no root, and nothing is created.
    if (!m_spRoot) return;
    if (pkScene && pkScene->GetRoot()) pkScene->GetRoot()->AttachChild(m_spRoot);
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    // Creates marks until CreateMark refuses at the pool size; each starts inactive, flagged free
    // and on the free list.
    while (CVeskGameObjectSkidMark* pkMark = CreateMark(SgPoint3(0, 0, 0), pkLevel)) {
        pkMark->SetActive(false);
        pkMark->SetFree(true);
        m_kFree.emplace_back(pkMark);
    }
}

void CVeskGameObjectSkidMarkType::Update(const CVeskGameFrameInfo&) {
    if (!m_bRootUpdateNeeded || !m_spRoot) return;
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_bRootUpdateNeeded = false;
}

CVeskGameObjectSkidMark* CVeskGameObjectSkidMarkType::CreateMark(const SgPoint3& kPoint, CVeskGameLevel* pkLevel) {
    // Refuses when kPoolSize marks are alive, counted as created minus destroyed.
    if (!m_spRoot || !m_spTemplate || GetCreatedCount() - GetDestroyedCount() >= kPoolSize) return nullptr;
    auto* pkMark = new CVeskGameObjectSkidMark(VeskString::Format("Skid%d", GetCreatedCount()), this);
    pkMark->GetMarkNode()->SetTranslate(kPoint);
    m_spRoot->AttachChild(pkMark->GetMarkNode());
    // The root's properties and effects are refreshed so the new node picks them up.
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_kMarks.emplace_back(pkMark);
    // The level takes the mark as an object.
    if (pkLevel) pkLevel->AddObject(pkMark);
    return pkMark;
}

CVeskGameObjectSkidMark* CVeskGameObjectSkidMarkType::GetMark(const SgPoint3& kPoint, CVeskGameLevel* pkLevel) {
    while (!m_kFree.empty()) {
        auto* pkMark = static_cast<CVeskGameObjectSkidMark*>(m_kFree.back().Get());
        // Cleared before the pop; as the destructor notes, giving up a handle by assignment does
        // not destroy the mark.
        m_kFree.back() = nullptr;
        m_kFree.pop_back();
        // Null handles are dropped and the next one is tried.
        if (!pkMark) continue;
        pkMark->Reset(kPoint);
        return pkMark;
    }
    // Falls back to creation, which returns null once the pool is full.
    return CreateMark(kPoint, pkLevel);
}

CVeskGameObjectSkidMark* CVeskGameObjectSkidMarkType::GetMarkForSurface(const SgPoint3& kPoint, CVeskGameLevel* pkLevel,
                                                                        const CVeskSkidMarkSurface& kSurface) {
    CVeskGameObjectSkidMark* pkMark = GetMark(kPoint, pkLevel);
    // The surface is applied after Reset.
    if (pkMark) pkMark->ApplySurface(kSurface);
    return pkMark;
}

// Nothing here checks for duplicates; Release's free flag keeps a mark from being added twice.
void CVeskGameObjectSkidMarkType::AddToFreeList(CVeskGameObjectSkidMark* pkMark) { m_kFree.emplace_back(pkMark); }

CVeskGameObjectSkidMark* CVeskGameObjectSkidMarkType::GetMarkAt(int i) const {
    // An index out of range gives null.
    if (i < 0 || i >= GetMarkCount()) return nullptr;
    return static_cast<CVeskGameObjectSkidMark*>(m_kMarks[static_cast<size_t>(i)].Get());
}
