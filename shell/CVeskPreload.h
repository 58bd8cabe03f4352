#pragma once
// Reads a batch file (INI syntax) that lists files to load ahead of time in numbered batches
// ("Batch0", "Batch1", ...) and hands each listed file to the subclass. Each batch names a
// destination, a default folder and a default parameter; its entries "0", "1", ... are
// "file[, folder[, parameter]]".
//
// Numbered names are tried up to a limit that starts at 25 and grows by 10 for every name found,
// so a gap of more than ten numbers after the last one found ends the list.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;

class CVeskPreload : public CVeskObjectVirtualNoCopy {
public:
    static constexpr int FIRST_LIMIT = 25;
    static constexpr int LIMIT_STEP = 10;

    CVeskPreload() = default;
    ~CVeskPreload() override;

    // The subclass's work for one listed file; it counts whatever it wants to report in the
    // result counter.
    virtual void PreloadFile(const VeskString& kPath, const VeskString& kDestination, const VeskString& kParameter,
                             int& iResult);
    // The path of a listed file in its folder; the base joins them with "/" (just the file
    // without a folder).
    virtual VeskString BuildPath(const VeskString& kFile, const VeskString& kFolder);

    // Processes every batch of the file (opened through the INI cache); returns the result counter.
    int Run(const char* pcBatchFile);
    void ProcessBatch(CVeskIniSection* pkSection, int& iResult);
};
