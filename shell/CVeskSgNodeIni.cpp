/*
 * Reads and writes the INI text that named scene objects carry as string extra data.
 * FirstStringData walks an object's extra-data chain and returns the first string entry, and every
 * getter and setter here builds on it. GetNodeIniValue parses that text with CVeskUserDataReader.
 * Removal keeps taking the first string entry until none is left, which lets SetNodeStringData
 * clear the old text before adding the new one.
 */
#include "shell/CVeskSgNodeIni.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/CVeskUserDataReader.h"

namespace {

const SgStringExtraData* FirstStringData(const SgObject* pkObject) {
    const SgObjectNET* pkNamed = SgDynamicCast<SgObjectNET>(pkObject);
    if (!pkNamed) return nullptr;
    for (SgExtraData* pkData = pkNamed->GetExtraData(); pkData; pkData = pkData->GetNext()) {
        if (const SgStringExtraData* pkString = SgDynamicCast<SgStringExtraData>(pkData)) return pkString;
    }
    return nullptr;
}

// The non-const overload reuses the const search; the const_cast only gives back access the caller
// already had.
SgStringExtraData* FirstStringData(SgObjectNET* pkNamed) {
    return const_cast<SgStringExtraData*>(FirstStringData(static_cast<const SgObject*>(pkNamed)));
}

}  // namespace

VeskString GetNodeStringData(const SgObject* pkObject) { return VeskString(GetNodeStringDataText(pkObject)); }

const char* GetNodeStringDataText(const SgObject* pkObject) {
    const SgStringExtraData* pkString = FirstStringData(pkObject);
    // A string entry whose value is null counts as empty text.
    return pkString && pkString->GetValue() ? pkString->GetValue() : "";
}

VeskString GetNodeIniValue(const SgObject* pkObject, const char* pcSection, const char* pcKey, const char* pcDefault) {
    const char* pcText = GetNodeStringDataText(pkObject);
    // Empty text returns the default without building a reader.
    if (!*pcText) return VeskString(pcDefault);
    CVeskUserDataReader kReader(pcText);
    VeskString kValue;
    kReader.GetString(pcSection, pcKey, pcDefault, kValue);
    return kValue;
}

int RemoveNodeStringData(SgObject* pkObject, bool bRecursive) {
    SgObjectNET* pkNamed = SgDynamicCast<SgObjectNET>(pkObject);
    if (!pkNamed) return 0;
    int iRemoved = 0;
    // The search restarts from the head of the chain after each removal, so the chain is never
    // walked past a removed entry.
    while (SgStringExtraData* pkString = FirstStringData(pkNamed)) {
        pkNamed->RemoveExtraData(pkString);
        ++iRemoved;
    }
    // Only nodes have children to recurse into; null child slots are skipped.
    if (bRecursive) {
        if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
            for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
                if (SgAVObject* pkChild = pkNode->GetAt(i)) iRemoved += RemoveNodeStringData(pkChild, true);
            }
        }
    }
    return iRemoved;
}

int SetNodeStringData(SgObject* pkObject, const char* pcText) {
    // The count covers only the entries removed, not the one added. An object that cannot be named
    // gets nothing.
    const int iRemoved = RemoveNodeStringData(pkObject, false);
    if (SgObjectNET* pkNamed = SgDynamicCast<SgObjectNET>(pkObject)) pkNamed->AddExtraData(new SgStringExtraData(pcText));
    return iRemoved;
}

VeskString GetObjectNameForMessage(const SgObject* pkObject) {
    const SgObjectNET* pkNamed = SgDynamicCast<SgObjectNET>(pkObject);
    // A null object also fails the cast, so null gets this message with a null pointer.
    if (!pkNamed) return VeskString::Format("<not a SgObjectNet %p>", static_cast<const void*>(pkObject));
    if (!pkNamed->GetName()) return VeskString::Format("<no name %p>", static_cast<const void*>(pkObject));
    return VeskString(pkNamed->GetName());
}
