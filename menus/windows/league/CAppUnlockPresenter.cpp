/*
 * Presents unlock pages for the window that owns it. Each Show*Page sets which forms are visible,
 * fills the info and name labels, attaches the car model or the track image, and clears the game
 * data's lock for what it shows. The fields are named at construction and registered through the
 * window's BindFields. The car model goes under a scene node found by name, and the track image is
 * a texturing property put on the track form's scene node after any older ones are removed.
 */
#include "menus/windows/league/CAppUnlockPresenter.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/database/CFDCars.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppStateWindow.h"
#include "menus/MenuText.h"
#include "shell/CVeskSgScene.h"

namespace {

// Every texturing property of the subtree taken off, so that the one attached next is the one
// drawn.
void RemoveUnlockTexturing(SgAVObject* pkObject) {
    while (pkObject->GetProperty(SgProperty::TEXTURING)) pkObject->RemoveProperty(SgProperty::TEXTURING);
    // The recursion only descends through nodes; a leaf stops after its own properties are
    // removed.
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (SgAVObject* pkChild = pkNode->GetAt(i)) RemoveUnlockTexturing(pkChild);
}

// The node brought up to date as a freshly loaded one: transforms, properties and effects.
void UpdateUnlockNode(SgAVObject* pkObject) {
    pkObject->Update(-1.0f);
    pkObject->UpdateProperties();
    pkObject->UpdateEffects();
}

}  // namespace

CAppUnlockPresenter::CAppUnlockPresenter(CAppStateWindow& kWindow) : m_kWindow(kWindow) {
    CAppStateWindow::NameFields(m_akFields, kFieldNames);
}

void CAppUnlockPresenter::BindFields() { m_kWindow.AddFields(m_akFields); }

CVeskMenuControlForm* CAppUnlockPresenter::GetForm(Field eField) const {
    return CAppStateWindow::FieldControl<CVeskMenuControlForm>(m_akFields[eField]);
}

CVeskMenuControlLabel* CAppUnlockPresenter::GetLabel(Field eField) const {
    return CAppStateWindow::FieldControl<CVeskMenuControlLabel>(m_akFields[eField]);
}

SgNode* CAppUnlockPresenter::GetCarNode() const {
    CVeskSgScene* pkScene = m_kWindow.GetScene();
    return pkScene && pkScene->GetRoot() ? FindNodeByName(pkScene->GetRoot(), kCarNodeName) : nullptr;
}

void CAppUnlockPresenter::ShowForm(Field eField, bool bVisible) const {
    if (CVeskMenuControlForm* pkForm = GetForm(eField)) pkForm->SetVisible(bVisible);
}

void CAppUnlockPresenter::ShowCarPage(int32_t iCarId) const {
    ShowForm(FRM_UNLOCKED_CAR, true);
    ShowForm(FRM_UNLOCKED_TRACK, false);
    SetLabelTextID(GetLabel(LBL_INFO), kCarTextId);
    SetLabelText(GetLabel(LBL_NAME), VeskString(""));
    AttachCarModel(iCarId);
    // The car is unlocked even when its model could not be attached.
    CAppDataManager::Get().GetGameData().SetCarLocked(iCarId, false);
}

void CAppUnlockPresenter::ShowTrackPage(int32_t iTrackId) const {
    ShowForm(FRM_UNLOCKED_TRACK, true);
    ShowForm(FRM_UNLOCKED_CAR, false);
    SetLabelTextID(GetLabel(LBL_INFO), kTrackTextId);
    SetLabelText(GetLabel(LBL_NAME), GetTrackNameText(iTrackId));
    AttachTrackImage(iTrackId);
    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    kGame.SetTrackLocked(iTrackId, false);
    // Both directions are unlocked; for example, track 3 also clears lock 23.
    kGame.SetTrackLocked(iTrackId + kReverseTrackOffset, false);
}

void CAppUnlockPresenter::ShowTextPage(int32_t iTextId) const {
    ShowForm(FRM_UNLOCKED_CAR, false);
    ShowForm(FRM_UNLOCKED_TRACK, false);
    SetLabelTextID(GetLabel(LBL_INFO), iTextId);
    SetLabelText(GetLabel(LBL_NAME), VeskString(""));
}

void CAppUnlockPresenter::AttachCarModel(int32_t iCarId) const {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppMenuData& kMenu = kData.GetMenuData();
    // Ids outside 1 to kVehicleCount are ignored; car 1 uses vehicle colour entry 0.
    if (iCarId < 1 || iCarId > CAppMenuData::kVehicleCount) return;
    const CFixedTable* pkCars = kData.GetDatabase().GetCarsTable();
    CVeskRCPtr<CFixedRecord> spRecord;
    if (pkCars) pkCars->GetRecordById(spRecord, iCarId);
    const auto* pkCar = dynamic_cast<const CFDCars*>(spRecord.Get());
    // GetRecordById falls back to the first record: only the car's own record will do.
    if (!pkCar || pkCar->GetId() != iCarId) return;
    CAppMenuDataVehicleColor& kVehicle = kMenu.m_akVehicleColors[iCarId - 1];
    // The main menu unloaded the cars' menu assets when it was left.
    kVehicle.Load(*pkCar);
    SgNode* pkNode = GetCarNode();
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
    // The scale of 7.5 is set on the carrying node, not on the model.
    pkNode->SetScale(kCarScale);
    if (kVehicle.m_spModel) {
        pkNode->AttachChild(kVehicle.m_spModel);
        kVehicle.PaintModel(0);
    }
    // The node is refreshed even when no model was attached, so an emptied node is updated too.
    UpdateUnlockNode(pkNode);
}

void CAppUnlockPresenter::AttachTrackImage(int32_t iTrackId) const {
    CAppDataManager& kData = CAppDataManager::Get();
    if (iTrackId < 1 || iTrackId > CAppMenuData::kTrackCount) return;
    const CFixedTable* pkTracks = kData.GetDatabase().GetTrackTable();
    CVeskRCPtr<CFixedRecord> spRecord;
    if (pkTracks) pkTracks->GetRecordById(spRecord, iTrackId);
    // As with the car, a record with a different Id, such as the table's fallback, is refused.
    if (!spRecord.IsValid() || spRecord->GetId() != iTrackId) return;
    // Track 1 is entry 0 of the menu tracks.
    CAppMenuDataTrack& kTrack = kData.GetMenuData().m_akTracks[iTrackId - 1];
    kTrack.Load(*spRecord);
    CVeskMenuControlForm* pkForm = GetForm(FRM_UNLOCKED_TRACK);
    SgAVObject* pkNode = pkForm ? pkForm->GetSceneNode() : nullptr;
    if (!pkNode) return;
    // Another track's picture must not stay when this one has none.
    RemoveUnlockTexturing(pkNode);
    // The image is attached only when it has a base texture; otherwise the form stays untextured
    // after the removal above.
    if (kTrack.m_spImage && kTrack.m_spImage->GetBaseTexture()) pkNode->AttachProperty(kTrack.m_spImage);
    UpdateUnlockNode(pkNode);
}
