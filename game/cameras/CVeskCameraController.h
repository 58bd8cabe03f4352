#pragma once
// One phase of a camera director ("Intro", "Race", "Finish" ...): the properties that move the
// camera and draw for it, called in an update order and a render order of their own. A controller
// is finished while it is not active; controllers that end on their own answer IsFinished
// themselves.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/cameras/properties/CVeskCameraProperty.h"

class CVeskSgCamera;
struct CVeskGameFrameInfo;

// A place in an update or render order. The properties array holds the property.
struct CVeskCameraPropertyOrder {
    CVeskCameraProperty* m_pkProperty = nullptr;
    int32_t m_iKey = 0;
};

// The moving property of a type name: its index in the properties array.
struct CVeskCameraDynamicPropertyEntry {
    int32_t m_iIndex = -1;
    VeskString m_kTypeName;
};

class CVeskCameraController : public CVeskRC {
public:
    using OrderList = CVeskSortedArray<CVeskCameraPropertyOrder, int32_t>;

    explicit CVeskCameraController(const VeskString& kName);
    ~CVeskCameraController() override;

    virtual bool IsFinished() const;
    virtual void OnPropertyAdded(CVeskCameraProperty* pkProperty);
    virtual void OnInitialized();
    virtual void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera);
    virtual void SetFinished(bool bFinished);

    // A key below an order's length is raised to it, so the property lands at the end of that
    // order; among equal keys the newcomer goes before the entry the search meets.
    void AddProperty(CVeskCameraProperty* pkProperty, int iUpdateOrder, int iRenderOrder);
    // Indexes the moving properties by type name (the first of a name wins), then OnInitialized.
    void Initialize();
    void Activate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    void Deactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    void Update(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    // The properties in render order; the controller's own OnRender is not called here.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera);

    // The first property added under the name (any letter case), or null.
    CVeskCameraProperty* FindProperty(const char* pcName) const;
    // The indexed moving property of the type name, or null.
    CVeskCameraProperty* FindDynamicProperty(const char* pcTypeName) const;
    // The property takes the place, order keys included, of the indexed moving property of its
    // type name, which is released; then it is Reset. False, changing nothing, when no moving
    // property of that type name is indexed.
    bool ReplaceDynamicProperty(CVeskCameraProperty* pkProperty);

    const VeskString& GetName() const { return m_kName; }
    bool IsSelectable() const { return m_bSelectable; }
    void SetSelectable(bool bSelectable) { m_bSelectable = bSelectable; }
    bool IsInitialized() const { return m_bInitialized; }
    int GetPropertyCount() const { return m_kProperties.GetCount(); }
    CVeskCameraProperty* GetProperty(int iIndex) const { return m_kProperties[iIndex].Get(); }
    const OrderList& GetUpdateOrder() const { return m_kUpdateOrder; }
    const OrderList& GetRenderOrder() const { return m_kRenderOrder; }

private:
    static void InsertOrdered(OrderList& kList, CVeskCameraProperty* pkProperty, int iKey);

    VeskString m_kName;
    OrderList m_kUpdateOrder;
    OrderList m_kRenderOrder;
    CVeskArray<CVeskRCPtr<CVeskCameraProperty>> m_kProperties;
    CVeskSortedArray<CVeskCameraDynamicPropertyEntry, VeskString> m_kDynamicIndex;
    bool m_bInitialized = false;
    bool m_bSelectable = true;
    bool m_bFinished = true;
};
