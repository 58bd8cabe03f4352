#pragma once
// Builds image archives (a ".IMG" data file and its ".IDX" index) for test fixtures. The program
// only reads archives; this writer lives with the tests. Files are added by path ('/' between
// folders, folders on the way made as needed) and keep the order they were added in. The index
// offsets of record fields are reported so that tests can damage an archive precisely.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ArchiveWriter {
public:
    enum class Field { Kind, NameLength, ChildCount, StoredSize, UnpackedSize, CopyCount, FirstCopyOffset, InfoLength };

    explicit ArchiveWriter(uint32_t version = 275);
    ~ArchiveWriter();
    ArchiveWriter(ArchiveWriter&&) noexcept;
    ArchiveWriter& operator=(ArchiveWriter&&) noexcept;

    void SetDataVersion(uint32_t version) { m_dataVersion = version; }
    void SetIndexVersion(uint32_t version) { m_indexVersion = version; }
    // Kind of the record at the root (0 in every well-formed archive).
    void SetRootKind(uint32_t kind) { m_rootKind = kind; }

    void AddFolder(const std::string& path);
    void AddFile(const std::string& path, const std::string& bytes);
    // An entry whose stored bytes are a packed stream of unpackedSize bytes (version 275 only).
    void AddPackedFile(const std::string& path, const std::string& stored, uint32_t unpackedSize);
    void AddInfoFile(const std::string& path, const std::string& bytes, const std::string& info);
    // An entry with several stored copies of the same size (version 275 only).
    void AddFileCopies(const std::string& path, const std::vector<std::string>& copies);

    std::string DataBytes() const;
    std::string IndexBytes() const;
    // Writes base + ".IMG" and base + ".IDX"; false when a file cannot be written.
    bool Write(const std::string& base) const;
    bool Write(const std::string& dataPath, const std::string& indexPath) const;

    // Offset in the index of a field of the record at path ("" is the root folder; Kind is the
    // kind field in front of the record).
    size_t IndexOffsetOf(const std::string& path, Field field) const;
    // Offset in the data file of the first copy of the file at path.
    uint32_t DataOffsetOf(const std::string& path) const;

private:
    struct Node;
    Node* MakePath(const std::string& path, bool lastIsFolder);
    Node* Find(const std::string& path) const;
    void WriteNode(std::string& out, const Node& node, const std::string& path) const;

    uint32_t m_dataVersion;
    uint32_t m_indexVersion;
    uint32_t m_rootKind = 0;
    std::unique_ptr<Node> m_root;
    std::string m_data;
    mutable std::map<std::string, std::map<Field, size_t>> m_offsets;
};
