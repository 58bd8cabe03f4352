#pragma once
// Keeps the named nodes of scene files and hands out clones of them, so that repeated requests do
// not read the files again. With keep-streams a file is read once and every object of it stays
// alive; with no-cache every request reads the file and nothing is kept.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskSgGeometryCache : public CVeskRC {
public:
    CVeskSgGeometryCache(bool bKeepStreams, bool bNoCache);
    ~CVeskSgGeometryCache() override;

    // The caller's own copy of the named node (VESK_ROOT_OBJECT_NAME: the file's top object),
    // attached to the parent when one is given and updated. The key lets one file and object be
    // cached under several names; with bCleanUp the master's triangle shapes are welded and
    // cleaned once. False, with the out pointer unchanged, when the file or the node is missing.
    bool GetObject(const char* pcFileName, SgNode* pkParent, const char* pcObjectName, SgPointer<SgNode>& spNode,
                   const char* pcKey, bool bCleanUp);
    // The named object of a kept stream, loading the file into a new kept stream the first time.
    SgObject* GetStreamObject(const char* pcFileName, const char* pcObjectName);

    int GetEntryCount() const { return static_cast<int>(m_kEntries.size()); }

private:
    struct KeptStream {
        VeskString m_kFileName;
        bool m_bLoaded = false;
        std::unique_ptr<SgStream> m_pkStream;
    };
    struct Entry {
        VeskString m_kFileName;
        VeskString m_kObjectName;
        VeskString m_kKey;
        SgPointer<SgNode> m_spMaster;
    };

    std::vector<KeptStream> m_kStreams;
    bool m_bKeepStreams;
    bool m_bNoCache;
    std::vector<Entry> m_kEntries;
};

// The file's first top-level object through a temporary stream; null when the load fails or the
// file holds no object.
SgPointer<SgObject> LoadFileRoot(const char* pcFileName);
// VESK_ROOT_OBJECT_NAME gives the top object; otherwise the top object when its name matches (any
// letter case), else the first match among a node's children.
SgPointer<SgObject> LoadObjectFromFile(const char* pcFileName, const char* pcObjectName);
