/*
 * Base column behaviour: the generic kind name, and finding the raw value text of the property's
 * key in a section, which the concrete kinds parse.
 */
#include "game/database/CFixedProperty.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/database/CFixedDatabaseState.h"

CFixedProperty::~CFixedProperty() = default;

// Used only by kinds that do not override it.
const VeskString& CFixedProperty::GetTypeName() const { return CFixedDatabaseState::Get().m_kPropertyTypeName; }

const char* CFixedProperty::FindValueText(CVeskIniSection& kSection, const char* pcDefault, MissingKey eMissing) const {
    // Only MISSING_KEY_ADDED changes the section. The other mode just looks the key up and leaves
    // the section unchanged.
    const VeskString* pkEntry = eMissing == MISSING_KEY_ADDED ? kSection.GetOrAddStringEntry(m_kName.GetText(), pcDefault)
                                                              : kSection.FindEntry(m_kName.GetText());
    if (!pkEntry) return nullptr;
    // Not copied out: a key list's text may run to many megabytes.
    const char* pcText = pkEntry->GetText();
    const char* pcEquals = strchr(pcText, '=');
    // The entry text holds the whole "key=value" line. "Name=a=b" gives "a=b". An entry with no
    // '=' gives a pointer to its terminating end, which reads as empty text rather than null.
    return pcEquals ? pcEquals + 1 : pcText + pkEntry->GetLength();
}
