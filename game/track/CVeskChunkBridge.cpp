/*
 * Turns scene nodes into chunk bridges. CreateFromNode first checks the node's INI type, then
 * reads its numbered range sections into a new bridge. CollectChunkBridges walks a subtree depth
 * first and wraps each created bridge in a reference-counted pointer in the caller's array.
 */
#include "game/track/CVeskChunkBridge.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "shell/CVeskSgNodeIni.h"

CVeskChunkBridge::~CVeskChunkBridge() = default;

CVeskChunkBridge* CVeskChunkBridge::CreateFromNode(SgAVObject* pkNode) {
    // The type check runs before the node's INI text is wrapped, so a node of any other type costs
    // no parsing.
    if (strcmp(GetNodeIniValue(pkNode, "General", "Type", "").GetText(), TYPE_NAME) != 0) return nullptr;
    CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode));
    CVeskChunkBridge* pkBridge = new CVeskChunkBridge;
    // All 100 section names are probed and gaps are allowed, so a node with only Range0 and Range5
    // gives two ranges, in that order.
    for (int i = 0; i < MAX_RANGE_SECTIONS; ++i) {
        const VeskString kName = VeskString::Format("Range%d", i);
        if (const CVeskIniSection* pkSection = spText->FindSection(kName.GetText()))
            pkBridge->m_kRanges.Add(Range{pkSection->GetInt("From", 0), pkSection->GetInt("To", 0)});
    }
    return pkBridge;
}

void CollectChunkBridges(SgAVObject* pkNode, CVeskArray<CVeskRCPtr<CVeskChunkBridge>>& kBridges) {
    if (CVeskChunkBridge* pkBridge = CVeskChunkBridge::CreateFromNode(pkNode)) kBridges.Add(CVeskRCPtr<CVeskChunkBridge>(pkBridge));
    SgNode* pkParent = SgDynamicCast<SgNode>(pkNode);
    if (!pkParent) return;
    for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i) {
        if (SgNode* pkChild = SgDynamicCast<SgNode>(pkParent->GetAt(i))) CollectChunkBridges(pkChild, kBridges);
    }
}
