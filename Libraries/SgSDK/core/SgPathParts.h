#pragma once
// A path split into drive, directory, file name and extension the Windows way ('\' and '/' both
// separate folders), each part lower-cased, so that the engine can swap one part (typically the
// extension, or an extra sub-directory for alternative files) and build the path again.
#include <cstddef>

#include "Libraries/vesksupport2/VeskMem.h"

class SgPathParts : public CVeskHeapObject {
public:
    static constexpr size_t kDriveSize = 3;
    static constexpr size_t kPartSize = 256;
    // Paths built here hold at most this many characters (the platform's path limit).
    static constexpr size_t kMaxPath = 260;

    explicit SgPathParts(const char* pcPath);

    // Drive, directory (with a trailing separator when the path had one), file name, extension
    // (with its dot) and the extra sub-directory, which is empty unless set. Each setter cuts its
    // text to the part's buffer.
    const char* GetDrive() const { return m_acDrive; }
    const char* GetDirectory() const { return m_acDirectory; }
    const char* GetFileName() const { return m_acFileName; }
    const char* GetExtension() const { return m_acExtension; }
    const char* GetSubDirectory() const { return m_acSubDirectory; }
    void SetDrive(const char* pcDrive);
    void SetDirectory(const char* pcDirectory);
    void SetFileName(const char* pcFileName);
    void SetExtension(const char* pcExtension);
    void SetSubDirectory(const char* pcSubDirectory);

    // Joins the parts into pcOut, lower-cased: the drive letter and ':', the directory (with the
    // sub-directory appended) ending in a separator, the file name, and the extension with a dot
    // in front when it has none. A result longer than the buffer is cut. Returns pcOut.
    char* GetFullPath(char* pcOut, size_t uiOutSize) const;

private:
    char m_acDrive[kDriveSize] = {};
    char m_acDirectory[kPartSize] = {};
    char m_acFileName[kPartSize] = {};
    char m_acExtension[kPartSize] = {};
    char m_acSubDirectory[kPartSize] = {};
};
