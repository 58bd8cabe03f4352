/*
 * Lets the player pick the quick-race role on a text carousel and shows a picture per item on the
 * role form. BindFields loads the pictures from INI-listed image files into a slot list whose
 * positions match the carousel items. Each opening resets the carousel to item 0 and shows its
 * picture, and every item change shows the matching one. MenuSelect stores the cop or fugitive
 * role for the chosen item and closes with accept; MenuBack clears the role and goes back through
 * the shared quick-race helper.
 */
#include "menus/windows/race/CWinSelectRole.h"

#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/race/QuickRaceWindows.h"
#include "shell/CVeskSgApplication.h"

namespace {
constexpr int32_t kRolePictureApplyMode = 2;
}  // namespace

CWinSelectRole::CWinSelectRole(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectRole::~CWinSelectRole() = default;

void CWinSelectRole::BindFields() {
    AddFields(m_akFields);
    // The pictures load with the fields, not on each opening.
    LoadPictures();
}

void CWinSelectRole::LoadPictures() {
    m_kPictures.clear();
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spFile, CVeskSgApplication::DataPath("MenuIni", kPictureFile));
    CVeskIniSection* pkSection = spFile.IsValid() ? spFile->GetOrAddSection(kPictureSection) : nullptr;
    if (!pkSection) return;
    // A missing count reads as 0, so no pictures; a missing entry i reads Img.vrf.
    const int iCount = pkSection->GetIntOrAdd("count", 0);
    for (int i = 0; i < iCount; ++i) {
        const VeskString kName = pkSection->GetStringOrAdd(VeskString::Format("%d", i).GetText(), "Img.vrf");
        const VeskString kPath = CVeskSgApplication::DataPath("MenuVrf", kName.GetText());
        // Read here rather than by the renderer, so that a picture that cannot be had is known now:
        // its role then shows whatever the form showed before.
        const SgPointer<SgPixelData> spPixels = SgImageConverter::GetImageConverter()->ReadImageFile(kPath.GetText(), nullptr);
        const SgPointer<SgSourceTexture> spTexture =
            spPixels ? SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions()) : nullptr;
        if (!spTexture) {
            VeskErrorLog(VeskString::Format("Role picture %d: cannot read \"%s\"; the role shows no picture", i,
                                            kPath.GetText()).GetText());
            // The empty slot keeps picture i matched to carousel item i.
            m_kPictures.emplace_back();
            continue;
        }
        SgPointer<SgTexturingProperty> spPicture = new SgTexturingProperty;
        spPicture->SetBaseTexture(spTexture);
        spPicture->SetApplyMode(kRolePictureApplyMode);
        spPicture->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
        m_kPictures.push_back(spPicture);
    }
}

void CWinSelectRole::RegisterEvents() {
    // The role carousel gets the shared sounds plus a handler that swaps the picture on each item
    // change.
    QuickRaceWindows::AddCarouselSounds(*this, {GetSelectRoleCarousel()});
    if (CVeskMenuControlCarouselText* pkRole = GetSelectRoleCarousel())
        pkRole->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CWinSelectRole, &CWinSelectRole::OnRoleChanged>(this));
}

void CWinSelectRole::SetupNavigation() { QuickRaceWindows::SetupNavigation(*this); }

void CWinSelectRole::OnOpening() {
    if (CVeskMenuControlCarouselText* pkRole = GetSelectRoleCarousel()) {
        pkRole->GetCurrentItemProperty()->Set(0);
        pkRole->UpdateText();
    }
    // Picture 0 is shown here to match the reset item.
    ShowPicture(0);
}

void CWinSelectRole::OnOpened() {
    if (CVeskMenuControlCarouselText* pkRole = GetSelectRoleCarousel()) pkRole->SetFocus(true);
}

void CWinSelectRole::OnRoleChanged(CVeskMenuNode*) { ShowPicture(QuickRaceWindows::CurrentItem(GetSelectRoleCarousel())); }

void CWinSelectRole::ShowPicture(int32_t iPicture) {
    // An item past the list, or a slot left empty, changes nothing, so the form keeps its last
    // picture.
    if (iPicture < 0 || iPicture >= static_cast<int32_t>(m_kPictures.size())) return;
    SgTexturingProperty* pkPicture = m_kPictures[static_cast<size_t>(iPicture)].Get();
    CVeskMenuControlForm* pkForm = GetSelectRoleForm();
    if (!pkPicture || !pkForm) return;
    QuickRaceWindows::ShowPicture(pkForm->GetSceneNode(), pkPicture);
}

bool CWinSelectRole::OnActionReleased(int iAction) {
    CAppGameDataQuickRace& kQuickRace = CAppDataManager::Get().GetGameData().GetQuickRace();
    if (iAction == MENU_ACTION_BACK) {
        // Backing out clears any role chosen before.
        kQuickRace.m_iRole = CAppGameDataQuickRace::kRoleNone;
        QuickRaceWindows::Back(*this);
        return true;
    }
    // Other actions are not handled here.
    if (iAction != MENU_ACTION_SELECT) return false;
    PlayConfirmSound();
    const int32_t iItem = QuickRaceWindows::CurrentItem(GetSelectRoleCarousel());
    // Any other item leaves the role as it was, yet the window still accepts.
    if (iItem == kCopItem) kQuickRace.m_iRole = CAppGameDataQuickRace::kRoleCop;
    if (iItem == kFugitiveItem) kQuickRace.m_iRole = CAppGameDataQuickRace::kRoleFugitive;
    SetWindowResult(QuickRaceWindows::kResultAccept);
    Close();
    return true;
}
