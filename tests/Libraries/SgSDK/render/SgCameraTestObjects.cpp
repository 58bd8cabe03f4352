/*
 * Gives a camera test scene geometry whose draw path counts visits and sets its own property
 * state, with no effect state, as the renderer's current one. The geometry then either hands
 * itself to the renderer's accumulator or counts a draw, sets the camera's plane mask and makes a
 * triangle-shape call with its world transform and bound. The group passes each visit to its
 * members in the order they were added, and two helpers pick object names out of the draw lines of
 * a log.
 */
#include "tests/Libraries/SgSDK/render/SgCameraTestObjects.h"

#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(ViewTestGeometry, SgGeometry);
SG_IMPLEMENT_RTTI(ViewTestGroup, SgAVObject);

ViewTestGeometry::ViewTestGeometry(const char* pcName, const SgBound& kWorldBound) : m_spState(new SgPropertyState) {
    SetName(pcName);
    SetWorldBound(kWorldBound);
}

void ViewTestGeometry::SetBlended(int iPriority, bool bNoSort) {
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(iPriority >= 0);
    // A negative priority turns blending off but still stores priority 1, so the sorter never gets
    // a negative value: -1 gives opaque with priority 1, and 3 gives blended with priority 3.
    pkAlpha->SetSorterPriority(iPriority < 0 ? 1 : iPriority);
    pkAlpha->SetNoSorter(bNoSort);
    m_spState->SetProperty(pkAlpha);
}

void ViewTestGeometry::OnVisible(SgCamera* pkCamera) {
    // Counted before the renderer check, so visits with no renderer still count while m_iDraws
    // does not.
    ++m_iVisits;
    SgRenderer* pkRenderer = pkCamera->GetRenderer();
    if (!pkRenderer) return;
    pkRenderer->SetCurrentPropertyState(m_spState);
    pkRenderer->SetCurrentEffectState(nullptr);
    SgAccumulator* pkAccumulator = pkRenderer->GetAccumulator();
    // An object the accumulator takes is not drawn now and not counted in m_iDraws, though its
    // state has already been made current.
    if (pkAccumulator && pkAccumulator->RegisterObject(this)) return;
    ++m_iDraws;
    pkCamera->SetObjectCullPlaneMask(this);
    pkRenderer->RenderTriShape(nullptr, nullptr, GetWorldTransform(), GetWorldBound());
}

void ViewTestGroup::OnVisible(SgCamera* pkCamera) {
    for (const SgPointer<SgAVObject>& spMember : m_kMembers) spMember->OnVisible(pkCamera);
}

std::vector<std::string> DrawnNames(const std::vector<std::string>& kLog) {
    std::vector<std::string> kNames;
    for (const std::string& kLine : kLog) {
        // rfind from position 0 is a prefix test, so only lines that begin with the draw call are
        // read.
        if (kLine.rfind("RenderTriShape(", 0) != 0) continue;
        const size_t uiWith = kLine.find(" with ");
        if (uiWith == std::string::npos) continue;
        // Skips the six characters of " with "; the name runs to the next comma, or to the end of
        // the line when there is none.
        const size_t uiStart = uiWith + 6;
        kNames.push_back(kLine.substr(uiStart, kLine.find(',', uiStart) - uiStart));
    }
    return kNames;
}

std::vector<std::string> ShortLog(const std::vector<std::string>& kLog) {
    std::vector<std::string> kShort;
    for (const std::string& kLine : kLog) {
        // Each line goes through DrawnNames alone; lines that yield no name are kept verbatim.
        const std::vector<std::string> kNames = DrawnNames({kLine});
        if (!kNames.empty()) {
            kShort.push_back("RenderTriShape(" + kNames[0] + ")");
        } else {
            kShort.push_back(kLine);
        }
    }
    return kShort;
}
