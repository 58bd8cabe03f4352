/*
 * Reset takes the object out of its chunk's list through the owner's race manager when it was
 * listed. It then clears the chunk and listed flag whatever the manager type.
 */
#include "game/track/CVeskRaceGameObjectVizInfo.h"

#include "game/objects/CVeskGameObject.h"
#include "game/track/CVeskRaceChunkVizMgr.h"

CVeskRaceGameObjectVizInfo::~CVeskRaceGameObjectVizInfo() = default;

void CVeskRaceGameObjectVizInfo::Reset(CVeskGameObject* pkOwner) {
    if (m_bListed && pkOwner) {
        if (auto* pkManager = dynamic_cast<CVeskRaceChunkVizMgr*>(pkOwner->GetVizMgr()))
            pkManager->GetChunkSystem()->RemoveObjectFromChunk(pkOwner, m_iChunk);
    }
    m_iChunk = -1;
    m_bListed = false;
}
