#pragma once
// One property of every streamed kind with each streamed member away from its default, with the
// record it has in a current file, for the table-driven tests of the property kinds.
#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgProperty.h"

struct SgPropertyFixture {
    const char* pcName;
    std::function<SgProperty*()> pfnMake;
    // The record after the named-object part of an unnamed object (SgUnnamedRecordBytes).
    std::string kTail;
};

std::vector<SgPropertyFixture> SgPropertyFixtures();

// The class name and the named-object part of a record without name, extra data or controllers.
std::string SgUnnamedRecordBytes(const char* pcClass);
