#pragma once
// When this program was built, as the compiler gives it: the date as "Mmm dd yyyy" and the time
// as "hh:mm:ss". The text menus show it; everything that names the build asks here.
struct CAppBuildStamp {
    const char* pcDate;
    const char* pcTime;
};

CAppBuildStamp GetAppBuildStamp();
