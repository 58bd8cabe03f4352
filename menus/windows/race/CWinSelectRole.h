#pragma once
// The first player's role in a two-player chase: cop or fugitive, each with its picture. The
// pictures are the images that "ScrSelectRole.ini" lists, loaded when the window is built.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinSelectRole : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectRole";
    static constexpr const char* kSceneFile = "ScrSelectRole.vrf";
    enum Field { CRS_SELECT_ROLE, FRM_SELECT_ROLE, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectRole", "FrmSelectRole"};
    static constexpr const char* kPictureFile = "ScrSelectRole.ini";
    static constexpr const char* kPictureSection = "Role vrfs";
    // Role items: the cop, then the fugitive.
    static constexpr int32_t kCopItem = 0;
    static constexpr int32_t kFugitiveItem = 1;

    explicit CWinSelectRole(CAppStateMenu* pkOwner);
    ~CWinSelectRole() override;

    // The fields, then the role pictures.
    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    // One per picture the file lists; null where the image could not be read.
    const std::vector<SgPointer<SgTexturingProperty>>& GetPictures() const { return m_kPictures; }
    // Picture i on the form; a picture that is missing or was not read changes nothing.
    void ShowPicture(int32_t iPicture);

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectRoleCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_ROLE]); }
    CVeskMenuControlForm* GetSelectRoleForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_ROLE]); }

private:
    void LoadPictures();
    void OnRoleChanged(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    std::vector<SgPointer<SgTexturingProperty>> m_kPictures;
};
