#pragma once
// The INI text that scene nodes carry (the text of their first SgStringExtraData), the values read
// from it, and object names for messages.
#include "Libraries/vesksupport2/VeskString.h"

class SgObject;
class SgObjectNET;

// The text of the object's first string extra data; empty when it has none.
VeskString GetNodeStringData(const SgObject* pkObject);
// The same text without a copy; a shared empty text when there is none.
const char* GetNodeStringDataText(const SgObject* pkObject);
// The value of the key in the section of the node's text, or the default when the text is empty,
// lacks the key or is malformed.
VeskString GetNodeIniValue(const SgObject* pkObject, const char* pcSection, const char* pcKey, const char* pcDefault);
// Removes every string extra data of the object, with bRecursive of the whole subtree below a
// node too; returns how many went.
int RemoveNodeStringData(SgObject* pkObject, bool bRecursive);
// Replaces the object's string extra data by one holding the text; returns how many went.
int SetNodeStringData(SgObject* pkObject, const char* pcText);
// The object's name; "<no name %p>" for a named object without a name, "<not a SgObjectNet %p>"
// for null or an object that cannot be named.
VeskString GetObjectNameForMessage(const SgObject* pkObject);
