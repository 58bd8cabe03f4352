#pragma once
// The object type of menu nodes. It creates nothing itself: node kinds the level makes from scene
// nodes override the creation, control types make their controls their own way. The external node
// files its nodes were read from stay in the type's kept-INI list.
#include "Libraries/SgSDK/core/SgRuntimeType.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskIniFile;

class CVeskMenuNodeType : public CVeskGameObjectType {
public:
    static const SgRuntimeType ms_RTTI;

    explicit CVeskMenuNodeType(const VeskString& kName);
    ~CVeskMenuNodeType() override;

    virtual const SgRuntimeType* GetRuntimeType() const { return &ms_RTTI; }
    bool IsKindOf(const SgRuntimeType* pkType) const { return GetRuntimeType()->IsKindOf(pkType); }

protected:
    // The node's text for a node kind the level makes from a scene node: the description's own
    // when it gives one, else the node's parsed text kept in rspParsed. rkName is [General] "Name",
    // else pcNamePattern with the number of objects the type has made.
    CVeskIniFile* DescribeNode(const CVeskGameObjectDescription& kDescription, const char* pcNamePattern,
                               CVeskRCPtr<CVeskIniFile>& rspParsed, VeskString& rkName);
};
