/*
 * Builds an archive in memory. Added paths become a tree of Node records under m_root, and each
 * copy's bytes are appended to m_data at once, behind a 32-byte header, so its data offset is
 * fixed when it is added. IndexBytes walks the tree depth-first and writes each record in the
 * layout of m_indexVersion, either 257 or any other value. As it goes, it notes where each field
 * starts in m_offsets, which IndexOffsetOf reads after building the index again. DataBytes
 * rewrites only the version word, so the data and index versions can be changed after files are
 * added.
 */
#include "tests/support/ArchiveWriter.h"

#include <fstream>

// A folder or file of the tree. copies holds the data-file offset of each stored copy, and
// storedSize is the length of the first copy.
struct ArchiveWriter::Node {
    std::string name;
    uint32_t kind = 0;  // 0 folder, 1 file, 2 file with info
    std::vector<std::unique_ptr<Node>> children;
    std::vector<uint32_t> copies;
    uint32_t storedSize = 0;
    uint32_t unpackedSize = 0;
    std::string info;
};

namespace {

// Little-endian, low byte first: 275 (0x0113) is written as 0x13 then 0x01.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 4-byte version followed by the maker text, zero-padded to 28 bytes: 32 bytes in all.
std::string Header(uint32_t version) {
    std::string h;
    Put32(h, version);
    std::string maker = "ArchiveWriter test fixture";
    maker.resize(28, '\0');
    return h + maker;
}

// Empty parts are dropped, so "a//b/" gives {"a", "b"}. "" gives no parts, which MakePath and Find
// take to mean the root.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

ArchiveWriter::ArchiveWriter(uint32_t version)
    : m_dataVersion(version), m_indexVersion(version), m_root(std::make_unique<Node>()), m_data(Header(version)) {}

ArchiveWriter::~ArchiveWriter() = default;
ArchiveWriter::ArchiveWriter(ArchiveWriter&&) noexcept = default;
ArchiveWriter& ArchiveWriter::operator=(ArchiveWriter&&) noexcept = default;

// Inner parts reuse a folder of the same name, and a last part that is a file is always a new
// node. Adding the same file path twice therefore makes two entries with that name.
ArchiveWriter::Node* ArchiveWriter::MakePath(const std::string& path, bool lastIsFolder) {
    const std::vector<std::string> parts = Split(path);
    Node* node = m_root.get();
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        Node* next = nullptr;
        if (!last || lastIsFolder) {
            for (auto& child : node->children) {
                if (child->kind == 0 && child->name == parts[i]) next = child.get();
            }
        }
        if (!next) {
            node->children.push_back(std::make_unique<Node>());
            next = node->children.back().get();
            next->name = parts[i];
            next->kind = (last && !lastIsFolder) ? 1 : 0;
        }
        node = next;
    }
    return node;
}

// Matches a child of any kind, and the last one of that name wins. After AddFileCopies this is the
// node just made, which AddPackedFile and AddInfoFile rely on.
ArchiveWriter::Node* ArchiveWriter::Find(const std::string& path) const {
    Node* node = m_root.get();
    for (const std::string& part : Split(path)) {
        Node* next = nullptr;
        for (auto& child : node->children) {
            if (child->name == part) next = child.get();
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

void ArchiveWriter::AddFolder(const std::string& path) { MakePath(path, true); }

void ArchiveWriter::AddFile(const std::string& path, const std::string& bytes) { AddFileCopies(path, {bytes}); }

void ArchiveWriter::AddPackedFile(const std::string& path, const std::string& stored, uint32_t unpackedSize) {
    AddFileCopies(path, {stored});
    Find(path)->unpackedSize = unpackedSize;
}

void ArchiveWriter::AddInfoFile(const std::string& path, const std::string& bytes, const std::string& info) {
    AddFileCopies(path, {bytes});
    Node* node = Find(path);
    node->kind = 2;
    node->info = info;
}

void ArchiveWriter::AddFileCopies(const std::string& path, const std::vector<std::string>& copies) {
    Node* node = MakePath(path, false);
    node->storedSize = copies.empty() ? 0 : static_cast<uint32_t>(copies.front().size());
    node->unpackedSize = node->storedSize;
    for (const std::string& copy : copies) {
        node->copies.push_back(static_cast<uint32_t>(m_data.size()));
        m_data += copy;
    }
}

// Every offset is taken from out.size() just before its field is written. Example at version 275:
// the root's kind sits at 32 and its NameLength at 34. The empty name then takes 2+4+4+1 bytes, so
// ChildCount lands at 45.
void ArchiveWriter::WriteNode(std::string& out, const Node& node, const std::string& path) const {
    const bool v257 = m_indexVersion == 257;
    auto& offsets = m_offsets[path];
    offsets[Field::NameLength] = out.size();
    // Version 257 names are a fixed 32 bytes, cut or zero-padded. Other versions write the length
    // including the terminator, two zero words, the name, and a '\0'.
    if (v257) {
        std::string name = node.name;
        name.resize(32, '\0');
        out += name;
    } else {
        Put16(out, static_cast<uint32_t>(node.name.size() + 1));
        Put32(out, 0);
        Put32(out, 0);
        out += node.name;
        out += '\0';
    }
    if (node.kind == 0) {
        offsets[Field::ChildCount] = out.size();
        Put32(out, static_cast<uint32_t>(node.children.size()));
        for (const auto& child : node.children) {
            const std::string childPath = path.empty() ? child->name : path + "/" + child->name;
            m_offsets[childPath][Field::Kind] = out.size();
            // The kind word in front of each child takes 4 bytes in version 257 and 2 otherwise.
            if (v257) {
                Put32(out, child->kind);
            } else {
                Put16(out, child->kind);
            }
            WriteNode(out, *child, childPath);
        }
        return;
    }
    offsets[Field::StoredSize] = out.size();
    Put32(out, node.storedSize);
    // Version 257 records only the first copy's offset, plus two zero words. Unpacked size and
    // copy count exist only in the other layout.
    if (v257) {
        offsets[Field::FirstCopyOffset] = out.size();
        Put32(out, node.copies.empty() ? 0 : node.copies.front());
        Put32(out, 0);
        Put32(out, 0);
    } else {
        offsets[Field::UnpackedSize] = out.size();
        Put32(out, node.unpackedSize);
        offsets[Field::CopyCount] = out.size();
        Put32(out, static_cast<uint32_t>(node.copies.size()));
        offsets[Field::FirstCopyOffset] = out.size();
        for (uint32_t copy : node.copies) Put32(out, copy);
    }
    if (node.kind == 2) {
        offsets[Field::InfoLength] = out.size();
        Put32(out, static_cast<uint32_t>(node.info.size()));
        out += node.info;
    }
}

std::string ArchiveWriter::IndexBytes() const {
    // Cleared so that paths from an earlier build do not keep their offsets.
    m_offsets.clear();
    std::string out = Header(m_indexVersion);
    m_offsets[""][Field::Kind] = out.size();
    if (m_indexVersion == 257) {
        Put32(out, m_rootKind);
    } else {
        Put16(out, m_rootKind);
    }
    WriteNode(out, *m_root, "");
    return out;
}

bool ArchiveWriter::Write(const std::string& base) const { return Write(base + ".IMG", base + ".IDX"); }

std::string ArchiveWriter::DataBytes() const {
    std::string data = m_data;
    // Only the 4-byte version is replaced; the maker text stays.
    data.replace(0, 4, Header(m_dataVersion).substr(0, 4));
    return data;
}

// Both files are written even when the first fails. The result is true only when both streams are
// still good.
bool ArchiveWriter::Write(const std::string& dataPath, const std::string& indexPath) const {
    const std::string data = DataBytes();
    const std::string index = IndexBytes();
    std::ofstream d(dataPath, std::ios::binary | std::ios::trunc);
    d.write(data.data(), static_cast<std::streamsize>(data.size()));
    std::ofstream i(indexPath, std::ios::binary | std::ios::trunc);
    i.write(index.data(), static_cast<std::streamsize>(index.size()));
    return d.good() && i.good();
}

// Builds the index to fill m_offsets. at() throws std::out_of_range for a path that was not added,
// or for a field the record lacks, such as ChildCount of a file.
size_t ArchiveWriter::IndexOffsetOf(const std::string& path, Field field) const {
    IndexBytes();
    return m_offsets.at(path).at(field);
}

uint32_t ArchiveWriter::DataOffsetOf(const std::string& path) const { return Find(path)->copies.front(); }
