#include "tests/game/objects/PhysicsFixtures.h"

#include "tests/game/objects/GameObjectTestKinds.h"

SgPointer<SgNode> MakeShapeNode(const char* pcName, const char* pcIni, SgTriShapeData* pkData,
                                std::initializer_list<SgNode*> kChildren) {
    SgPointer<SgNode> spNode = MakeNode(pcName, pcIni);
    if (pkData) spNode->AttachChild(new SgTriShape(pkData));
    for (SgNode* pkChild : kChildren) spNode->AttachChild(pkChild);
    return spNode;
}
