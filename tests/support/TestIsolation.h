#pragma once
// What the shared test main does around every test, as each executable asks for it in its
// TestStartup: the reset of the process-wide state of the libraries it tests (run before every
// test and again after it), and counts that must be back where they were once a test has ended
// (live engine objects, bytes in use in each heap). An executable that registers nothing gets
// neither.
#include <map>
#include <string>
#include <utility>
#include <vector>

using TestCounts = std::vector<std::pair<std::string, long long>>;
using TestResetFunction = void (*)();
// Appends named counts; the same names are compared before and after each test.
using TestCountFunction = void (*)(TestCounts& out);

// Replaces the reset (null: none).
void TestSetReset(TestResetFunction reset);
void TestAddLeakCount(TestCountFunction count);

// The registered counts now, and the check the shared main makes after each test: a count that is
// not back where it was is a test failure naming it.
std::map<std::string, long long> TestTakeCounts();
void TestExpectCountsAsBefore(const std::map<std::string, long long>& before);

// For the shared main: installs the listener that applies the registrations.
void TestInstallIsolation();
