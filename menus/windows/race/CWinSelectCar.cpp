/*
 * Builds one player's car list, shows it as images on the car carousel's value nodes, and keeps
 * the model, swatches, locked label and stored colour in step with both carousels. OnOpening
 * builds the list, fills the nodes and resets the shown car and colour. Each carousel change then
 * runs Refresh, which compares the current items with m_iShownCar and m_iShownColor to tell a car
 * step from a colour step. MenuSelect writes the choice through StoreChoice.
 */
#include "menus/windows/race/CWinSelectCar.h"

#include <cstdlib>

#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "shell/CVeskSgObjectIterator.h"
#include "shell/CVeskSgScene.h"

namespace {

// The INI section whose key per vehicle class holds the car Ids, separated by commas or spaces.
constexpr const char* kOrderSection = "order";
// The background frames the window shows: FrmBackground, FrmWhiteBorder and FrmScrSelectCar.
constexpr int kCarFrameBackground = 0;
constexpr int kFrameSelectCar = 3;

// The first material of the subtree: the object's own, then its children's, depth first.
SgMaterialProperty* FirstMaterial(SgAVObject* pkObject) {
    if (!pkObject) return nullptr;
    if (auto* pkMaterial = SgDynamicCast<SgMaterialProperty>(pkObject->GetProperty(SgProperty::MATERIAL))) return pkMaterial;
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (SgMaterialProperty* pkMaterial = FirstMaterial(pkNode->GetAt(i))) return pkMaterial;
    return nullptr;
}

// A subtree changed outside the scene's update: controllers left where they are, properties and
// effects recomputed.
void RefreshSubtree(SgAVObject* pkObject) {
    if (!pkObject) return;
    pkObject->Update(-1.0f);
    pkObject->UpdateProperties();
    pkObject->UpdateEffects();
}

void RefreshControlScene(CVeskMenuControl* pkControl) {
    if (pkControl) RefreshSubtree(pkControl->GetSceneNode());
}

int32_t CurrentItem(const CVeskMenuControlCarouselSimple* pkCarousel) {
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}

CAppMenuDataVehicleColor* VehicleColor(int32_t iCarId) {
    // Car Ids are 1-based: Id 1 is entry 0 of the colour data, and an Id outside 1..kVehicleCount
    // has none.
    if (iCarId < 1 || iCarId > CAppMenuData::kVehicleCount) return nullptr;
    return &CAppDataManager::Get().GetMenuData().m_akVehicleColors[iCarId - 1];
}

// The value node names in the carousel's order.
VeskString ValueNodeName(int iNode) {
    // Example: nodes 0 to 2 are CrsSelectionCarValue22dummy to 24dummy (24 - 3 + 1 + 0 = 22),
    // nodes 3 to 26 are 01 to 24, and nodes 27 to 30 are 01dummy to 04dummy.
    if (iNode < CWinSelectCar::kWrapBefore)
        return VeskString::Format("CrsSelectionCarValue%02ddummy", CWinSelectCar::kMaxCars - CWinSelectCar::kWrapBefore + 1 + iNode);
    if (iNode < CWinSelectCar::kWrapBefore + CWinSelectCar::kMaxCars)
        return VeskString::Format("CrsSelectionCarValue%02d", iNode - CWinSelectCar::kWrapBefore + 1);
    return VeskString::Format("CrsSelectionCarValue%02ddummy", iNode - CWinSelectCar::kWrapBefore - CWinSelectCar::kMaxCars + 1);
}

}  // namespace

CWinSelectCar::CWinSelectCar(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectCar::~CWinSelectCar() = default;

void CWinSelectCar::BindFields() { AddFields(m_akFields); }

void CWinSelectCar::Enter() {
    CAppStateWindow::Enter();
    if (m_iPlayerIndex == 0) SetActionHandler(new CAppMenuActionHandlerCtrl1(this));
    else if (m_iPlayerIndex == 1) SetActionHandler(new CAppMenuActionHandlerCtrl2(this));
}

void CWinSelectCar::RegisterEvents() {
    // Both carousels get the same handlers: an item change refreshes the selection and then plays
    // the selection sound, and a focus change plays the focus sound.
    for (CVeskMenuControlCarouselSimple* pkCarousel : {GetSelectionCarCarousel(), GetSelectionColorCarousel()}) {
        if (!pkCarousel) continue;
        CVeskMenuEventList& kEvents = pkCarousel->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<CWinSelectCar, &CWinSelectCar::OnCarouselChanged>(this));
        kEvents.Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
        pkCarousel->GetFocussedProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
}

void CWinSelectCar::OnSceneLoaded(CVeskSgScene* pkScene) {
    SgNode* pkRoot = pkScene ? pkScene->GetRoot() : nullptr;
    // Each of the 31 value nodes is found by its scene name; without a scene or node its slot
    // stays null, and FillWrapNodes skips it.
    for (int i = 0; i < kValueNodeCount; ++i) m_aspValueNodes[i] = pkRoot ? FindNodeByName(pkRoot, ValueNodeName(i).GetText()) : nullptr;
    m_spSelectedCar = pkRoot ? FindNodeByName(pkRoot, kModelNodeName) : nullptr;
    if (m_spSelectedCar) m_spSelectedCar->SetScale(kModelScale);
    for (int i = 0; i < kSwatchCount; ++i) {
        const VeskString kName = VeskString::Format("CrsSelectionColorValue%02d", i + 1);
        // Swatch i is the first material under CrsSelectionColorValue01 to 04, which ShowCarColors
        // recolours directly.
        m_aspSwatches[i] = pkRoot ? FirstMaterial(FindNodeByName(pkRoot, kName.GetText())) : nullptr;
    }
}

void CWinSelectCar::SetupNavigation() {
    ShowOnlyBackgroundFrames({kCarFrameBackground, FRAME_WHITE_BORDER, kFrameSelectCar});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinSelectCar::SetTitleText(const VeskString& kText) { SetLabelText(GetSelectCarTitleLabel(), kText); }

void CWinSelectCar::SetTitleTextID(int32_t iTextId) { SetLabelTextID(GetSelectCarTitleLabel(), iTextId); }

bool CWinSelectCar::IsCarLocked(int32_t iCarId) {
    CAppDataManager& kData = CAppDataManager::Get();
    // In a championship no car is locked, whatever the saved game holds.
    return kData.GetMenuData().m_byChampionshipFlag == 0 && kData.GetGameData().IsCarLocked(iCarId);
}

int CWinSelectCar::WrapPosition(int iNode, int n) {
    // Only nodes 0 to n + 6 take part: three before the items, n items, four after; n = 5 leaves
    // nodes 12 to 30 at -1, and n = 0 gives -1 everywhere.
    if (n <= 0 || iNode < 0 || iNode > n + 2 * kWrapBefore || iNode >= kValueNodeCount) return -1;
    // Example with n = 5: node 0 gives (15 + 0 - 3) % 5 = 2, the third last car, and node 3 gives
    // 0, the first. Adding 3 * n keeps the left side at least 3n - 3, never negative.
    return (3 * n + iNode - kWrapBefore) % n;
}

void CWinSelectCar::AddCar(int32_t iCarId) {
    CVeskRCPtr<CFixedRecord> spRecord;
    // An Id outside 1..kVehicleCount, or a missing Cars table, leaves the record invalid, so the
    // check below logs and drops it.
    if (iCarId >= 1 && iCarId <= CAppMenuData::kVehicleCount) {
        if (const CFixedTable* pkCars = CAppDataManager::Get().GetDatabase().GetCarsTable()) pkCars->GetRecordById(spRecord, iCarId);
    }
    // The table answers an Id it lacks with its first record.
    if (!spRecord.IsValid() || spRecord->GetId() != iCarId) {
        VeskErrorLog(VeskString::Format("Car selection: car %d is no car of the Cars table; left out", iCarId).GetText());
        return;
    }
    m_kCars.push_back(iCarId);
}

int32_t CWinSelectCar::BuildCarList() {
    m_kCars.clear();
    CAppDataManager& kData = CAppDataManager::Get();
    const CAppMenuData& kMenu = kData.GetMenuData();
    std::vector<int32_t> kIds;
    int32_t iFirstCar = kNoCar;
    if (kMenu.m_byChampionshipFlag != 0) {
        if (const CAppMenuDataLeague* pkLeague = kMenu.GetSelectedLeague())
            for (int i = 0; i < pkLeague->m_kAvailableCarIds.GetCount(); ++i) kIds.push_back(pkLeague->m_kAvailableCarIds[i]);
        // The stored car is 0-based while the list holds 1-based Ids, hence the +1 that
        // StoreChoice undoes.
        iFirstCar = kMenu.m_iChampionshipCar + 1;
    } else {
        const char* pcKey = m_iVehicleClass == CLASS_COP ? "CopVehicles" : m_iVehicleClass == CLASS_FUGITIVE ? "FugitiveVehicles" : "vehicles";
        CApplication* pkApplication = GetApplication();
        const CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : nullptr;
        VeskString kText("");
        if (pkIni) pkIni->GetString(kText, kOrderSection, pcKey, "");
        for (const char* pcAt = kText.GetText(); *pcAt;) {
            char* pcEnd = nullptr;
            // Example: "3, 7 x12" reads 3, then 7, steps past the x one character at a time and
            // reads 12. Ids outside the table are dropped later by AddCar.
            const long lId = std::strtol(pcAt, &pcEnd, 10);
            if (pcEnd != pcAt) kIds.push_back(static_cast<int32_t>(lId));
            pcAt = pcEnd != pcAt ? pcEnd : pcAt + 1;
            while (*pcAt == ',' || *pcAt == ' ') ++pcAt;
        }
        const CAppGameDataQuickRace& kQuickRace = kData.GetGameData().GetQuickRace();
        // Player index 1 starts on the second player's quick-race car, any other index on the
        // first's.
        iFirstCar = (m_iPlayerIndex == 1 ? kQuickRace.m_iCar2 : kQuickRace.m_iCar1) + 1;
    }
    for (int32_t iId : kIds) AddCar(iId);
    // Only 24 positions have value nodes, so a longer list is logged and cut to its first 24.
    if (m_kCars.size() > static_cast<size_t>(kMaxCars)) {
        VeskErrorLog(VeskString::Format("Car selection: %d cars listed, the carousel shows the first %d", static_cast<int>(m_kCars.size()),
                                        kMaxCars).GetText());
        m_kCars.resize(kMaxCars);
    }
    return iFirstCar;
}

void CWinSelectCar::FillWrapNodes() {
    const int n = static_cast<int>(m_kCars.size());
    for (int iNode = 0; iNode < kValueNodeCount; ++iNode) {
        const int iPosition = WrapPosition(iNode, n);
        SgNode* pkNode = m_aspValueNodes[iNode].Get();
        if (iPosition < 0 || !pkNode) continue;
        // The old image goes first, so a node whose car has no image now shows none rather than an
        // earlier car's.
        CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(pkNode, SgProperty::TEXTURING, 0);
        const int32_t iCarId = m_kCars[static_cast<size_t>(iPosition)];
        const CAppMenuDataVehicleColor* pkCar = VehicleColor(iCarId);
        SgTexturingProperty* pkImage =
            pkCar ? (IsCarLocked(iCarId) ? pkCar->m_spLockedSelectImage.Get() : pkCar->m_spSelectImage.Get()) : nullptr;
        if (pkImage) pkNode->AttachProperty(pkImage);
    }
    RefreshControlScene(GetSelectionCarCarousel());
}

void CWinSelectCar::OnOpening() {
    const int32_t iFirstCar = BuildCarList();
    CVeskMenuControlCarouselSimple* pkCars = GetSelectionCarCarousel();
    const int n = static_cast<int>(m_kCars.size());
    // With an empty list the carousel's count and item stay as they were; Refresh then hides the
    // colours and locked label.
    if (pkCars && n > 0) {
        pkCars->GetItemCountProperty()->Set(n);
        // With a duplicate Id the last matching position wins; no match keeps the carousel's item.
        for (int i = 0; i < n; ++i)
            if (m_kCars[static_cast<size_t>(i)] == iFirstCar) pkCars->GetCurrentItemProperty()->Set(i);
        // An item kept from a longer list would show no car at all.
        if (CurrentItem(pkCars) < 0 || CurrentItem(pkCars) >= n) pkCars->GetCurrentItemProperty()->Set(0);
    }
    if (n > 0) FillWrapNodes();
    // Resetting both makes the next Refresh treat the car as changed, so everything is rebuilt
    // even for the same car.
    m_iShownCar = kNoCar;
    m_iShownColor = kNoCar;
    RefreshSelection();
}

void CWinSelectCar::OnOpened() { ClearFocus(); }

void CWinSelectCar::OnCarouselChanged(CVeskMenuNode*) { RefreshSelection(); }

void CWinSelectCar::RefreshSelection() {
    CAppMenuLevel* pkLevel = GetMenuLevel();
    const bool bWasImmediate = pkLevel && pkLevel->IsImmediateMode();
    if (pkLevel) pkLevel->SetImmediateMode(true);
    Refresh();
    if (pkLevel) pkLevel->SetImmediateMode(bWasImmediate);
}

void CWinSelectCar::Refresh() {
    CVeskMenuControlCarouselSimple* pkCars = GetSelectionCarCarousel();
    CVeskMenuControlCarouselSimple* pkColors = GetSelectionColorCarousel();
    const int n = static_cast<int>(m_kCars.size());
    const int iItem = CurrentItem(pkCars);
    if (n == 0 || iItem < 0 || iItem >= n) {
        // No car to show: nothing to lock, nothing to colour.
        if (CVeskMenuControlLabel* pkLocked = GetLockedLabel()) pkLocked->SetVisible(false);
        if (pkColors) pkColors->SetVisible(false);
        return;
    }
    const int32_t iCarId = m_kCars[static_cast<size_t>(iItem)];
    // A car step is found by comparing with the last shown Id, so the first refresh after
    // OnOpening always counts as one.
    const bool bCarChanged = iCarId != m_iShownCar;
    m_iShownCar = iCarId;
    const bool bLocked = IsCarLocked(iCarId);
    if (CVeskMenuControlLabel* pkLocked = GetLockedLabel()) pkLocked->SetVisible(bLocked);
    if (pkColors) pkColors->SetVisible(!bLocked);

    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    bool bColorChanged = false;
    if (bCarChanged) {
        // On a car step the colour comes from the saved game, and the colour carousel follows it
        // only when it lies within its item count.
        m_iShownColor = kGame.GetCarColor(iCarId);
        if (pkColors && m_iShownColor >= 0 && m_iShownColor < pkColors->GetItemCountProperty()->Get(2))
            pkColors->GetCurrentItemProperty()->Set(m_iShownColor);
        bColorChanged = true;
    } else if (pkColors && CurrentItem(pkColors) != m_iShownColor) {
        m_iShownColor = CurrentItem(pkColors);
        kGame.SetCarColor(iCarId, m_iShownColor);
        bColorChanged = true;
    }
    if (bCarChanged) {
        ShowCarColors(iCarId);
        RefreshControlScene(pkColors);
        ShowModel(iCarId, bLocked);
    }
    CAppMenuDataVehicleColor* pkCar = VehicleColor(iCarId);
    // No paint for a locked car, which has no model attached, or for a colour index past the car's
    // colour sets.
    if (bColorChanged && !bLocked && pkCar && m_iShownColor < pkCar->m_kColorSets.GetCount()) pkCar->PaintModel(m_iShownColor);
    if (bCarChanged || bColorChanged) RefreshSubtree(m_spSelectedCar);
}

void CWinSelectCar::ShowCarColors(int32_t iCarId) {
    const CAppMenuDataVehicleColor* pkCar = VehicleColor(iCarId);
    const int iSets = pkCar ? pkCar->m_kColorSets.GetCount() : 0;
    // Each set tints its swatch with its first colour, as diffuse and emitted colour; swatches
    // past the car's set count keep the colours they had.
    for (int i = 0; i < kSwatchCount && i < iSets; ++i) {
        SgMaterialProperty* pkSwatch = m_aspSwatches[i].Get();
        const CAppMenuDataColorSet* pkSet = pkCar->m_kColorSets[i];
        if (!pkSwatch || !pkSet || pkSet->m_kColors.GetCount() == 0) continue;
        const float* pfRgb = pkSet->m_kColors[0].m_afRgb;
        const SgColor kColor(pfRgb[0], pfRgb[1], pfRgb[2]);
        pkSwatch->SetDiffuseColor(kColor);
        pkSwatch->SetEmittance(kColor);
    }
}

void CWinSelectCar::ShowModel(int32_t iCarId, bool bLocked) {
    SgNode* pkHolder = m_spSelectedCar.Get();
    if (!pkHolder) return;
    for (unsigned int i = 0; i < pkHolder->GetArrayCount(); ++i) pkHolder->DetachChildAt(i);
    const CAppMenuDataVehicleColor* pkCar = VehicleColor(iCarId);
    // A locked car, or one without a menu model, gets no model attached.
    if (!bLocked && pkCar && pkCar->m_spModel) pkHolder->AttachChild(pkCar->m_spModel, true);
}

void CWinSelectCar::StoreChoice() {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppMenuData& kMenu = kData.GetMenuData();
    if (kMenu.m_byChampionshipFlag != 0) {
        // The car is stored 0-based, the Id less 1, undoing BuildCarList's +1.
        kMenu.m_iChampionshipCar = m_iShownCar - 1;
        kMenu.m_iChampionshipColor = m_iShownColor;
        return;
    }
    // Outside a championship the choice goes to the second player's quick-race slot for index 1,
    // to the first's for any other index.
    CAppGameDataQuickRace& kQuickRace = kData.GetGameData().GetQuickRace();
    (m_iPlayerIndex == 1 ? kQuickRace.m_iCar2 : kQuickRace.m_iCar1) = m_iShownCar - 1;
    (m_iPlayerIndex == 1 ? kQuickRace.m_iColor2 : kQuickRace.m_iColor1) = m_iShownColor;
}

void CWinSelectCar::PassArrow(int iAction, bool bPressed) {
    CVeskMenuControlCarouselSimple* pkTarget = nullptr;
    int iAs = iAction;
    // Up is passed on as Left and Down as Right, so the colour carousel steps with the vertical
    // arrows.
    if (iAction == MENU_ACTION_LEFT || iAction == MENU_ACTION_RIGHT) {
        if (!m_kCars.empty()) pkTarget = GetSelectionCarCarousel();
    } else if (iAction == MENU_ACTION_UP || iAction == MENU_ACTION_DOWN) {
        if (m_iShownCar != kNoCar && !IsShownCarLocked()) pkTarget = GetSelectionColorCarousel();
        iAs = iAction == MENU_ACTION_UP ? MENU_ACTION_LEFT : MENU_ACTION_RIGHT;
    }
    // Any other action, or an arrow whose carousel is blocked, reaches no control.
    if (!pkTarget) return;
    if (bPressed) pkTarget->OnActionPressed(iAs, false);
    else pkTarget->OnActionReleased(iAs, false);
}

bool CWinSelectCar::OnActionPressed(int iAction) {
    PassArrow(iAction, true);
    return true;
}

bool CWinSelectCar::OnActionReleased(int iAction) {
    if (iAction > MENU_ACTION_BACK) return true;
    switch (iAction) {
        case MENU_ACTION_BACK:
            SetWindowResult(kResultBack);
            PlayCancelSound();
            Close();
            break;
        case MENU_ACTION_SELECT:
            // Neither a locked car nor an empty list can be taken.
            if (m_iShownCar == kNoCar || IsShownCarLocked()) break;
            PlayConfirmSound();
            // The choice is stored before the window closes, so the flow that reads the accept
            // result finds it.
            StoreChoice();
            SetWindowResult(kResultAccept);
            Close();
            break;
        // Other releases reach the carousels through PassArrow, as the presses did.
        default: PassArrow(iAction, false); break;
    }
    return true;
}
