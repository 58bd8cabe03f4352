#pragma once
// The text test menu that stands in for the main menus: play mode, race, time of day, laps,
// racer count and cars, kept under [Fake Menu]; "Run Game" fills the run settings from them.
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/textmenu/CSimpleMenuBase.h"

class CFixedTable;

class CAppStateFakeMenu : public CSimpleMenuBase {
public:
    explicit CAppStateFakeMenu(int iNumber);
    ~CAppStateFakeMenu() override;

    // The car Id every VersusCop race gives the police car.
    static constexpr int32_t kPoliceCarId = 20;
    // The player Id of the computer's police driver.
    static constexpr int32_t kComputerPoliceId = 9;
    static constexpr float kTargetTime = 90.0f;

    // The item of that name, or null.
    CSimpleMenuDefItem* FindItem(const char* pcName) const;

protected:
    void GetSectionName(VeskString& kOut) const override;
    void GetTitle(VeskString& kOut) const override;
    void BuildItems() override;
    void ApplyValues() override;

private:
    // The Id of the record at the item's value index in the table; the first record for a value
    // the item lacks, 1 for an empty table.
    static int32_t RecordIdOf(const CSimpleMenuDefItem* pkItem, const CFixedTable* pkTable);
    void FillRunSettings();

    CVeskRCPtr<CVeskIntPairList> m_spPlayModes;
    CVeskRCPtr<CVeskIntPairList> m_spTimesOfDay;
};
