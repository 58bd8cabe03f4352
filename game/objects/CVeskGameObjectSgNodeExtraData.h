#pragma once
// Extra data binding a scene node to the game object it represents, so that the object of a node
// can be found from the node.
#include "Libraries/SgSDK/core/SgExtraData.h"

class CVeskGameObject;
class SgObjectNET;

class CVeskGameObjectSgNodeExtraData : public SgExtraData {
    SG_DECLARE_RTTI
public:
    explicit CVeskGameObjectSgNodeExtraData(CVeskGameObject* pkObject = nullptr) : m_pkObject(pkObject) {}
    ~CVeskGameObjectSgNodeExtraData() override;

    CVeskGameObject* GetObject() const { return m_pkObject; }
    void SetObject(CVeskGameObject* pkObject) { m_pkObject = pkObject; }

    // The first record of this class in the object's extra data, or null.
    static CVeskGameObjectSgNodeExtraData* Find(const SgObjectNET* pkObject);

private:
    CVeskGameObject* m_pkObject;
};
