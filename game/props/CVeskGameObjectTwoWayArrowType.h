#pragma once
// "Arrow": a direction arrow that is replaced, like a placeholder, by one of two models: the one of
// its [ReplaceNormal] section on tracks driven on the normal side of the road, the one of
// [ReplaceReversed] on tracks whose road side is flipped. The race builds the type with the road
// side of its track.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgGeometryCache.h"

class CVeskGameObjectTwoWayArrow : public CVeskGameObject {
public:
    using CVeskGameObject::CVeskGameObject;
};

class CVeskGameObjectTwoWayArrowType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Arrow";

    explicit CVeskGameObjectTwoWayArrowType(bool bNormal);
    ~CVeskGameObjectTwoWayArrowType() override;

    // The object the chosen model's type makes; when the model names no known type, an arrow
    // object named "TwoWayArrow" bound to the loaded model; null when nothing was loaded.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;

    bool IsNormal() const { return m_bNormal; }
    CVeskSgGeometryCache* GetGeometryCache() const { return m_spCache.Get(); }

private:
    bool m_bNormal;
    CVeskRCPtr<CVeskSgGeometryCache> m_spCache;
};
