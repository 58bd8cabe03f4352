#pragma once
// Stand-ins for the scene that a camera draws: geometry that runs the draw steps a camera and an
// accumulator rely on, a group that hands the visit on to its members, and helpers that read the
// recording renderer's log.
#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

// Draws as geometry does: its render state becomes the renderer's current one, the renderer's
// accumulator may take it, and otherwise the renderer gets the camera's plane mask and a draw
// call. Its property state is labelled with its name in the renderer given to Label().
class ViewTestGeometry : public SgGeometry {
    SG_DECLARE_RTTI
public:
    explicit ViewTestGeometry(const char* pcName, const SgBound& kWorldBound = SgBound(SgPoint3(), 1.0f));

    void OnVisible(SgCamera* pkCamera) override;
    SgPropertyState* GetPropertyState() const override { return m_spState; }

    // Alpha blending with the sorter priority, or opaque for a negative priority.
    void SetBlended(int iPriority, bool bNoSort = false);
    void Label(RecordingRenderer& kRenderer) const { kRenderer.Label(m_spState.Get(), GetName()); }

    SgPointer<SgPropertyState> m_spState;
    // How often the draw path ran, and how often it reached the renderer's draw call.
    int m_iVisits = 0;
    int m_iDraws = 0;
};

// A scene root that visits its members in order. It has no bound of its own, so it is never
// tested against the planes; its members are.
class ViewTestGroup : public SgAVObject {
    SG_DECLARE_RTTI
public:
    ViewTestGroup() { SetExtraFlagBit(true, NO_PLANE_TEST_BIT); }
    void OnVisible(SgCamera* pkCamera) override;
    void Add(SgAVObject* pkObject) { m_kMembers.emplace_back(pkObject); }

    std::vector<SgPointer<SgAVObject>> m_kMembers;
};

// The names of the objects drawn, in log order, from the draw lines of a renderer that logs its
// draw states (SetLogDrawStates) and knows the geometry's labels.
std::vector<std::string> DrawnNames(const std::vector<std::string>& kLog);
// The log without the draw lines' transform and bound, "RenderTriShape(name)".
std::vector<std::string> ShortLog(const std::vector<std::string>& kLog);
