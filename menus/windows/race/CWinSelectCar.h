#pragma once
// The car and colour choice of one player. The cars of the list are images on a car carousel that
// wraps around (three wrap nodes before the first item, four after the last), the chosen car is its
// menu model under "NulSelectedCar", painted in the chosen colour set, and four swatches show the
// car's colour sets. A locked car shows its locked image and cannot be taken. The main menu flow
// sets the player, the vehicle class and the title before it shows the window; each opening builds
// the list, the images and the selection anew from the data.
//
// The window drives both carousels itself: Left and Right step the cars, Up and Down the colours.
// A colour change is stored in the saved game at once; MenuSelect stores the car and colour as the
// championship's or this player's quick-race choice.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "menu/controls/CVeskMenuControlCarouselSimple.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinSelectCar : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectCar";
    static constexpr const char* kSceneFile = "ScrSelectCar.vrf";
    enum Field { LBL_SELECT_CAR_TITLE, CRS_SELECTION_CAR, CRS_SELECTION_COLOR, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblSelectCarTitle", "CrsSelectionCar", "CrsSelectionColor", "LblLocked"};
    // The car carousel's value nodes: three wrap copies, the 24 items, four wrap copies.
    static constexpr int kWrapBefore = 3;
    static constexpr int kMaxCars = 24;
    static constexpr int kValueNodeCount = 31;
    static constexpr int kSwatchCount = 4;
    static constexpr float kModelScale = 8.0f;
    static constexpr const char* kModelNodeName = "NulSelectedCar";
    // Vehicle classes the flow sets; any other value lists the racing cars.
    enum VehicleClass : int32_t { CLASS_COP = 3, CLASS_FUGITIVE = 4 };
    static constexpr int32_t kAcceptTextId = 1001;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr int32_t kResultAccept = 1;
    static constexpr int32_t kNoCar = -1;

    explicit CWinSelectCar(CAppStateMenu* pkOwner);
    ~CWinSelectCar() override;

    // The window's own entry, then the input handler of the player: the first or the second
    // controller's; any other player keeps the window's default handler.
    void Enter() override;
    void BindFields() override;
    void RegisterEvents() override;
    void OnSceneLoaded(CVeskSgScene* pkScene) override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    // Both take every action: nothing reaches the controls.
    bool OnActionPressed(int iAction) override;
    bool OnActionReleased(int iAction) override;

    int GetPlayerIndex() const { return m_iPlayerIndex; }
    void SetPlayerIndex(int iPlayerIndex) { m_iPlayerIndex = iPlayerIndex; }
    int32_t GetVehicleClass() const { return m_iVehicleClass; }
    void SetVehicleClass(int32_t iClass) { m_iVehicleClass = iClass; }
    // On the title's label at once; nothing happens without it.
    void SetTitleText(const VeskString& kText);
    void SetTitleTextID(int32_t iTextId);

    // The car Ids the carousel shows, in order.
    const std::vector<int32_t>& GetCarList() const { return m_kCars; }
    // Both kNoCar until the first refresh, and with an empty list.
    int32_t GetShownCar() const { return m_iShownCar; }
    int32_t GetShownColor() const { return m_iShownColor; }
    // Locked: the championship run is off and the saved game locks the car.
    static bool IsCarLocked(int32_t iCarId);
    // The list position wrap node i (0..kValueNodeCount - 1) shows for a list of n cars; -1 for
    // a node the list leaves alone.
    static int WrapPosition(int iNode, int n);

    SgNode* GetValueNode(int iNode) const { return iNode >= 0 && iNode < kValueNodeCount ? m_aspValueNodes[iNode].Get() : nullptr; }
    SgNode* GetSelectedCarNode() const { return m_spSelectedCar.Get(); }
    SgMaterialProperty* GetSwatch(int i) const { return i >= 0 && i < kSwatchCount ? m_aspSwatches[i].Get() : nullptr; }

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetSelectCarTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_SELECT_CAR_TITLE]); }
    CVeskMenuControlCarouselSimple* GetSelectionCarCarousel() const { return FieldControl<CVeskMenuControlCarouselSimple>(m_akFields[CRS_SELECTION_CAR]); }
    CVeskMenuControlCarouselSimple* GetSelectionColorCarousel() const { return FieldControl<CVeskMenuControlCarouselSimple>(m_akFields[CRS_SELECTION_COLOR]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    // The list from the championship's league or the application INI's [order], and the car to
    // show first.
    int32_t BuildCarList();
    void AddCar(int32_t iCarId);
    void FillWrapNodes();
    void OnCarouselChanged(CVeskMenuNode*);
    // The refresh runs with the level's immediate mode on, restored afterwards.
    void RefreshSelection();
    void Refresh();
    void ShowCarColors(int32_t iCarId);
    void ShowModel(int32_t iCarId, bool bLocked);
    void StoreChoice();
    // Left and Right to the car carousel (unless the list is empty), Up and Down to the colour
    // carousel as left and right (unless there is no car or it is locked).
    void PassArrow(int iAction, bool bPressed);
    bool IsShownCarLocked() const { return m_iShownCar != kNoCar && IsCarLocked(m_iShownCar); }

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int m_iPlayerIndex = 0;
    int32_t m_iVehicleClass = 0;
    SgPointer<SgNode> m_spSelectedCar;
    SgPointer<SgNode> m_aspValueNodes[kValueNodeCount];
    SgPointer<SgMaterialProperty> m_aspSwatches[kSwatchCount];
    std::vector<int32_t> m_kCars;
    int32_t m_iShownCar = kNoCar;
    int32_t m_iShownColor = kNoCar;
};
