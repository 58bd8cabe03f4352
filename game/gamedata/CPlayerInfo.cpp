/*
 * Copies a player's nine fields into an object with a fresh reference count, and looks up the
 * car's vehicle name in the Cars table of the app data manager's fixed database.
 */
#include "game/gamedata/CPlayerInfo.h"

#include "game/gamedata/CAppDataManager.h"

// The base is built afresh rather than copied.
CPlayerInfo::CPlayerInfo(const CPlayerInfo& kOther)
    : CVeskRC(),
      m_iPlayerId(kOther.m_iPlayerId),
      m_iCarId(kOther.m_iCarId),
      m_iPlayerSlot(kOther.m_iPlayerSlot),
      m_iPlayerOption(kOther.m_iPlayerOption),
      m_fTurboAmount(kOther.m_fTurboAmount),
      m_iPlayerValue(kOther.m_iPlayerValue),
      m_iPlayerSetting(kOther.m_iPlayerSetting),
      m_iRole(kOther.m_iRole),
      m_iPlayerFlag(kOther.m_iPlayerFlag) {}

CPlayerInfo::~CPlayerInfo() = default;

// An empty record pointer after the lookup gives an empty name. Otherwise the record is taken to
// be a Cars record.
VeskString CPlayerInfo::GetVehicleName() const {
    CVeskRCPtr<CFixedRecord> spRecord;
    CAppDataManager::Get().GetDatabase().GetCarsTable()->GetRecordById(spRecord, m_iCarId);
    if (!spRecord.IsValid()) return VeskString("");
    return static_cast<CCars*>(spRecord.Get())->GetVehicleName()->GetValue();
}
