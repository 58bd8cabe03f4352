#pragma once
// A placeholder node ("Replace") is swapped at creation for a node loaded from another scene file,
// and the loaded node becomes a game object of the type the placeholder or the loaded node names.
// Track designers place shared props (trees, signs, barriers) this way; with shared geometry every
// copy of one file and object comes from one cached load.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgGeometryCache.h"

class CVeskGameObjectPlaceHolderType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Replace";

    CVeskGameObjectPlaceHolderType();
    ~CVeskGameObjectPlaceHolderType() override;

    // Reads [Replace] "ShareGeometry", "Type", "FileName", "ObjectName" and "CopyTransform". When
    // the load fails nothing changes; when no known type is named the loaded node stays as plain
    // geometry. Otherwise the named type's object for the loaded node.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;

    CVeskSgGeometryCache* GetGeometryCache() const { return m_spCache.Get(); }

    // The replacement itself, for kinds that choose the model by other keys: loads the named node
    // beside the description's node (through pkCache when given, else on its own), gives it the
    // placeholder's placement with bCopyTransform, takes the placeholder out of the scene and
    // makes the object of the named type (the loaded node's own [General] "Type" when kTypeName is
    // empty). The loaded node is handed back in rspLoaded even when no object is made.
    static CVeskGameObject* Replace(const CVeskGameObjectDescription& kDescription, CVeskSgGeometryCache* pkCache,
                                    VeskString kTypeName, const VeskString& kFileName, const VeskString& kObjectName,
                                    bool bCopyTransform, SgPointer<SgNode>& rspLoaded);

private:
    CVeskRCPtr<CVeskSgGeometryCache> m_spCache;
};
