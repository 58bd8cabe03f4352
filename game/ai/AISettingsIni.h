#pragma once
// The computer drivers' settings files: a number missing from its section is added there with the
// value in force, written "%f", so a saved file shows every setting.
class CVeskIniSection;

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue);
