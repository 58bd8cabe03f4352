#pragma once
// A piece of road surface inside a race chunk (a scene node named "Road_Node"): its first
// geometry child and the 2D shape of its outline seen from above.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "game/track/C2DShape.h"

class SgGeometry;
class SgNode;

class CRoadNode : public CVeskRC {
public:
    static constexpr const char* NODE_NAME = "Road_Node";

    // The shape is read from the geometry's INI text; what the text lacks is computed from the
    // geometry's model vertices.
    explicit CRoadNode(SgNode* pkNode);
    ~CRoadNode() override;

    SgNode* GetNode() const { return m_spNode; }
    SgGeometry* GetGeometry() const { return m_pkGeometry; }
    const C2DShape& GetShape() const { return m_kShape; }

private:
    SgPointer<SgNode> m_spNode;
    SgGeometry* m_pkGeometry = nullptr;
    C2DShape m_kShape;
};
