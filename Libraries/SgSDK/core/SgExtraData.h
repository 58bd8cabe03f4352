#pragma once
// User data attached to a named object, as a link of the owner's extra-data chain. An object of
// exactly this class carries a block of bytes; subclasses keep data of their own and leave the
// block empty while still carrying a size.
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgExtraData : public SgObject {
    SG_DECLARE_RTTI
public:
    SgExtraData() = default;
    // A copy of the bytes as the block.
    SgExtraData(const void* pvData, unsigned int uiSize);
    ~SgExtraData() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the next link id, the size, then the block's bytes (only for this exact class and a
    // size other than 0).
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    unsigned int GetSize() const { return m_uiSize; }
    const unsigned char* GetData() const { return m_pucData; }
    // Replaces the block with a copy of the bytes; only objects of exactly this class keep a block
    // (false, and nothing changed, for subclasses or when storage cannot be had).
    bool SetData(const void* pvData, unsigned int uiSize);

    SgExtraData* GetNext() const { return m_spNext; }
    void SetNext(SgExtraData* pkNext) { m_spNext = pkNext; }
    // Releases a chain link by link, so that a long chain does not recurse through destructors.
    static void ReleaseChain(SgPointer<SgExtraData>& rspHead);

protected:
    // Registers the pair, copies the size and the block, and clones the rest of the chain.
    void CopyMembers(SgExtraData* pkClone);

    unsigned int m_uiSize = 0;

private:
    void FreeData();

    unsigned char* m_pucData = nullptr;
    SgPointer<SgExtraData> m_spNext;
};
