#pragma once
// Keys of one input device that an action handler binds to an action together.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskIOProperty.h"

class CVeskInputDevice;

class CAppBinding : public CVeskObjectNoCopy {
public:
    // The device is not held; the codes are copied.
    CAppBinding(CVeskInputDevice* pkDevice, const CVeskArray<int>& kCodes);
    virtual ~CAppBinding();

    CVeskInputDevice* GetDevice() const { return m_pkDevice; }
    const CVeskArray<int>& GetCodes() const { return m_kCodes; }
    int GetKeyCount() const { return m_kCodes.GetCount(); }
    // The device's value of the i-th code after AdjustProperty; null outside the list, for a code
    // the device lacks, or a device that is not read through DirectInput.
    CVeskRCPtr<CVeskIOProperty> GetProperty(int i);

protected:
    // Sees every value the binding hands out, so that a kind of binding can set it up (repeat,
    // ramp); the base leaves it as it is.
    virtual void AdjustProperty(CVeskIOProperty* pkProperty);

private:
    CVeskInputDevice* m_pkDevice;
    CVeskArray<int> m_kCodes;
};
