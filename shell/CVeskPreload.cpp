/*
 * Run finds each numbered batch section of the batch file, and ProcessBatch turns each numbered
 * entry into a path, destination and parameter for PreloadFile. All calls add to one shared result
 * counter. The base PreloadFile does nothing, so the counter stays 0 unless a subclass overrides
 * it.
 */
#include "shell/CVeskPreload.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"

namespace {

// Takes the comma-separated item at the given position and trims spaces from both ends.
VeskString TrimmedItem(const VeskString& kValue, int iIndex) {
    VeskString kItem;
    VeskListItemString(kItem, kValue.GetText(), ',', iIndex);
    kItem.TrimLeft();
    kItem.TrimRight();
    return kItem;
}

}  // namespace

CVeskPreload::~CVeskPreload() = default;

void CVeskPreload::PreloadFile(const VeskString&, const VeskString&, const VeskString&, int&) {}

VeskString CVeskPreload::BuildPath(const VeskString& kFile, const VeskString& kFolder) {
    // With folder "cars" and file "a.dds" the path is "cars/a.dds".
    return kFolder.IsEmpty() ? kFile : kFolder + "/" + kFile;
}

int CVeskPreload::Run(const char* pcBatchFile) {
    int iResult = 0;
    CVeskRCPtr<CVeskIniFile> spIni;
    // A null name becomes empty; when no file is obtained, the result is 0.
    CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, VeskString(pcBatchFile ? pcBatchFile : ""));
    if (!spIni.Get()) return iResult;
    int iLimit = FIRST_LIMIT;
    for (int i = 0; i < iLimit; ++i) {
        CVeskIniSection* pkSection = spIni->FindSection(VeskString::Format("Batch%d", i).GetText());
        if (!pkSection) continue;
        // Finding Batch3 while the limit is 25 raises it to 35, so numbers up to 34 are tried.
        iLimit += LIMIT_STEP;
        ProcessBatch(pkSection, iResult);
    }
    return iResult;
}

void CVeskPreload::ProcessBatch(CVeskIniSection* pkSection, int& iResult) {
    if (!pkSection) return;
    const VeskString kDestination = pkSection->GetString("Destination", "");
    const VeskString kDefaultFolder = pkSection->GetString("DefaultFolder", "");
    const VeskString kDefaultParam = pkSection->GetString("DefaultParam", "");
    int iLimit = FIRST_LIMIT;
    for (int i = 0; i < iLimit; ++i) {
        const VeskString kKey = VeskString::Format("%d", i);
        if (!pkSection->FindEntry(kKey.GetText())) continue;
        iLimit += LIMIT_STEP;
        const VeskString kValue = pkSection->GetString(kKey.GetText(), "");
        const int iItems = VeskListItemCount(kValue.GetText(), ',');
        // Item 0 is always used as the file, even when the entry's value is empty.
        const VeskString kFile = TrimmedItem(kValue, 0);
        VeskString kFolder = iItems > 1 ? TrimmedItem(kValue, 1) : VeskString();
        // An empty or missing item falls back to the batch default: "a.dds, , fast" uses the
        // default folder and the parameter "fast".
        if (kFolder.IsEmpty()) kFolder = kDefaultFolder;
        VeskString kParameter = iItems > 2 ? TrimmedItem(kValue, 2) : VeskString();
        if (kParameter.IsEmpty()) kParameter = kDefaultParam;
        PreloadFile(BuildPath(kFile, kFolder), kDestination, kParameter, iResult);
    }
}
