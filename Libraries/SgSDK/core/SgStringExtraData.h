#pragma once
// Extra data holding one text; the game keeps the INI text of its scene nodes in one. Its size is
// the text's length plus 4, the bytes the text takes in a scene file.
#include "Libraries/SgSDK/core/SgExtraData.h"

class SgStringExtraData : public SgExtraData {
    SG_DECLARE_RTTI
public:
    SgStringExtraData() = default;
    explicit SgStringExtraData(const char* pcString);
    ~SgStringExtraData() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the extra-data record, then the text (length and characters, length 0 for none).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Null when there is none.
    const char* GetValue() const { return m_pString; }
    // Stores a copy and sets the size to match; null clears both.
    void SetValue(const char* pcString);

private:
    char* m_pString = nullptr;
};
