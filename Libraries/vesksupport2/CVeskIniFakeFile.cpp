/*
 * Builds an INI file at construction by handing a string reader over the given text to the file's
 * parser.
 */
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"

#include "Libraries/vesksupport2/CVeskIniStringReader.h"

CVeskIniFakeFile::CVeskIniFakeFile(const VeskString& name, const VeskString& text) : CVeskIniFile(name) {
    CVeskIniStringReader reader(text);
    Parse(reader);
}

CVeskIniFakeFile::~CVeskIniFakeFile() = default;
