/*
 * Holds a name and an identifier, set in the constructor or by the setters, and is reference
 * counted so that lists and callers can share it.
 */
#pragma once
// A named input or output action with its numeric identifier.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIOAction : public CVeskRC {
public:
    CVeskIOAction() = default;
    CVeskIOAction(const char* name, int identifier) : m_kName(name), m_iIdentifier(identifier) {}
    ~CVeskIOAction() override;

    const VeskString& GetName() const { return m_kName; }
    void SetName(const char* name) { m_kName = name; }
    int GetIdentifier() const { return m_iIdentifier; }
    void SetIdentifier(int identifier) { m_iIdentifier = identifier; }

private:
    VeskString m_kName;
    // Stays -1 until an identifier is given; lookups by identifier treat all such actions alike.
    int m_iIdentifier = -1;
};
