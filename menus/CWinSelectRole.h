#pragma once
// The first player's role in a two-player chase: cop or fugitive.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlForm.h"
#include "menus/CAppStateWindow.h"

class CWinSelectRole : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectRole";
    static constexpr const char* kSceneFile = "ScrSelectRole.vrf";
    enum Field { CRS_SELECT_ROLE, FRM_SELECT_ROLE, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectRole", "FrmSelectRole"};

    explicit CWinSelectRole(CAppStateMenu* pkOwner);
    ~CWinSelectRole() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectRoleCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_ROLE]); }
    CVeskMenuControlForm* GetSelectRoleForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_ROLE]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
