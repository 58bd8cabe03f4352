#pragma once
// Hears the kit's phantom of a phantom object and tells the object which physical objects enter
// and leave it. Kit bodies without a physical object are not reported. The listener outlives its
// object when the object goes first (the kit body is deleted only after the next step); it then
// reports nothing and deletes itself when the kit says the phantom goes.
#include "platform/physkit/PkPhantom.h"

class CVeskGameObjectPhantom;

class CVeskGamePhantomListener : public PkPhantomListener {
public:
    explicit CVeskGamePhantomListener(CVeskGameObjectPhantom* pkPhantom) : m_pkPhantom(pkPhantom) {}

    void OnObjectEntered(PkPhantom& kPhantom, PkBody& kObject) override;
    void OnObjectLeft(PkPhantom& kPhantom, PkBody& kObject) override;
    // Forgets the object and deletes the listener.
    void OnPhantomDeleted(PkPhantom& kPhantom) override;

    CVeskGameObjectPhantom* GetPhantom() const { return m_pkPhantom; }
    void ForgetPhantom() { m_pkPhantom = nullptr; }

private:
    CVeskGameObjectPhantom* m_pkPhantom;
};
