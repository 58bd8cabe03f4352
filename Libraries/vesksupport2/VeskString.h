#pragma once
// The framework's string: a handle to a reference-counted character buffer. Copies share the
// buffer; every write first makes the buffer the string's own (copy on write); all empty strings
// share one buffer that lives for the whole run.
//
// The buffer's header holds the reference count, the capacity (bytes for characters including the
// NUL) and the length, each 32-bit: INI files are read whole into one string, and every empty
// string holds a reference on the shared empty buffer, so 16-bit fields would overflow.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>

#include "Libraries/vesksupport2/VeskMem.h"

class CVeskIniArena;

class VeskString : public CVeskHeapObject {
    // Lays INI entries out in blocks of its own (CVeskIniArena.h).
    friend class CVeskIniArena;

public:
    VeskString();
    VeskString(const char* text);
    // The characters from offset on, length of them or up to the NUL when length is -1.
    VeskString(const char* text, int offset, int length);
    // The same over another string's characters, kept within that string.
    VeskString(const VeskString& other, int offset, int length);
    // count copies of the character, in a buffer of its own even when the result is empty.
    VeskString(char c, int count);
    VeskString(const VeskString& other);
    ~VeskString();

    VeskString& operator=(const VeskString& other);
    VeskString& operator=(const char* text);

    const char* GetText() const { return TextOf(m_pBuffer); }
    int GetLength() const { return static_cast<int>(m_pBuffer->length); }
    bool IsEmpty() const { return m_pBuffer->length == 0; }
    // The character at the index; NUL outside the string.
    char GetAt(int index) const;

    // True when every character is white space (so for the empty string too).
    bool IsBlank() const;
    // True when the text starts with an integer other than 2147483647.
    bool IsInt() const;
    int ToInt() const;
    // True when the text starts with a float other than the largest float.
    bool IsFloat() const;
    float ToFloat() const;
    // True when ParseBool reads the text as 1 or 3.
    bool ToBool() const;
    // 0 and 1 as spelled; anything else gives the default.
    bool ToBoolOr(bool defaultValue) const;

    // Index of the first occurrence of the pattern at or after start, or -1 (also for an empty
    // pattern or a start outside the string).
    int Find(const char* pattern, int start = 0) const;
    int FindNoCase(const char* pattern, int start = 0) const;
    // length characters from start, or to the end when length is -1; kept within the string.
    VeskString Mid(int start, int length = -1) const;

    bool operator==(const VeskString& other) const;
    bool operator!=(const VeskString& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    friend VeskString operator+(const VeskString& a, const VeskString& b);
    friend VeskString operator+(const VeskString& a, const char* b);
    friend VeskString operator+(const char* a, const VeskString& b);
    // The pieces one after another, built in one buffer (no intermediate strings).
    static VeskString Join(std::initializer_list<std::string_view> pieces);

    VeskString& operator+=(const VeskString& other);
    VeskString& operator+=(const char* text);
    // A NUL character is ignored.
    VeskString& operator+=(char c);

    // A character replaces the one at the index, or is appended when the index is at or past the
    // end; NUL cuts the string to index characters when the index is inside it.
    void SetAt(int index, char c);
    // Removes count characters at position (-1: to the end).
    void Delete(int position, int count = 1);
    // Remove leading or trailing white space; return how many characters went. A string with
    // nothing to remove stays shared.
    int TrimLeft();
    int TrimRight();
    VeskString& MakeUpper();
    VeskString& MakeLower();

    // printf-style formatting, cut to 2047 characters.
    static VeskString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static VeskString FormatV(const char* format, va_list args);

    // Makes the string hold length characters in a buffer of its own and returns them to be
    // written in place; the characters it held are kept as far as they reach, the rest are
    // undefined until written. Cut the string to what was written with SetAt(n, '\0').
    char* GetBufferSetLength(int length);

    // A string held on the heap by itself (INI entries), from the small blocks that word-sized
    // requests get; destroy it with DeleteHolder.
    static VeskString* NewHolder(const VeskString& text);
    // The same for the text a, the character and the text b, built straight in the holder's
    // buffer (sized as for any text of that length). In line: parsers make one per line.
    static VeskString* NewHolder(std::string_view a, char between, std::string_view b);
    static void DeleteHolder(VeskString* holder);

    // The buffer's reference count and capacity (characters including the NUL).
    uint32_t GetRefCount() const { return m_pBuffer->refCount; }
    int GetCapacity() const { return static_cast<int>(m_pBuffer->capacity); }

private:
    struct Buffer {
        uint32_t refCount;
        uint32_t capacity;
        uint32_t length;
    };

    // Header and the terminating NUL.
    static constexpr size_t kOverhead = 3 * sizeof(uint32_t) + 1;
    // Beyond this a length no longer fits an int.
    static constexpr uint32_t kMaxLength = 0x7FFFFF00u;

    explicit VeskString(Buffer* buffer) : m_pBuffer(buffer) {}

    static char* TextOf(Buffer* buffer) { return reinterpret_cast<char*>(buffer + 1); }
    static inline Buffer* AllocBuffer(uint32_t wanted);
    // The same without writing the length and the text: for callers that write them at once.
    static inline Buffer* AllocUnwritten(uint32_t wanted);
    [[noreturn]] static void TooLong();
    [[noreturn]] static void OutOfMemory();
    static inline void CopyPiece(char* out, const char* in, size_t n);
    template <class Word>
    static void CopyEnds(char* out, const char* in, size_t n) {
        Word head, tail;
        memcpy(&head, in, sizeof(Word));
        memcpy(&tail, in + n - sizeof(Word), sizeof(Word));
        memcpy(out, &head, sizeof(Word));
        memcpy(out + n - sizeof(Word), &tail, sizeof(Word));
    }
    static void ReleaseBuffer(Buffer* buffer);
    // A holder taking over one reference on the buffer, which goes when no holder can be had.
    static inline VeskString* Hold(Buffer* buffer);
    static Buffer* ShareEmpty();
    static Buffer* MakeBuffer(const char* text, uint32_t length);
    static VeskString Concat(const char* a, uint32_t lengthA, const char* b, uint32_t lengthB);

    void Unshare();
    void Append(const char* text, uint32_t length);

    Buffer* m_pBuffer;
};

VeskString::Buffer* VeskString::AllocBuffer(uint32_t wanted) {
    Buffer* buffer = AllocUnwritten(wanted);
    buffer->length = 0;
    TextOf(buffer)[0] = '\0';
    return buffer;
}

VeskString::Buffer* VeskString::AllocUnwritten(uint32_t wanted) {
    static_assert(sizeof(Buffer) == kOverhead - 1);
    if (wanted > kMaxLength) TooLong();
    // Sized to the heap's 16-byte unit; whatever the heap grants beyond it becomes capacity.
    const size_t request = (wanted + kOverhead + 15) & ~size_t(15);
    size_t granted = 0;
    Buffer* buffer = static_cast<Buffer*>(VeskMem::AllocWithSize(request, &granted));
    if (!buffer) OutOfMemory();
    buffer->refCount = 1;
    buffer->capacity = static_cast<uint32_t>(granted - sizeof(Buffer));
    return buffer;
}

// n bytes; the pieces of texts are mostly a few bytes long, and word copies beat a call to memcpy.
void VeskString::CopyPiece(char* out, const char* in, size_t n) {
    if (n > 16) {
        memcpy(out, in, n);
    } else if (n >= 8) {
        CopyEnds<uint64_t>(out, in, n);
    } else if (n >= 4) {
        CopyEnds<uint32_t>(out, in, n);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = in[i];
    }
}

inline VeskString* VeskString::NewHolder(std::string_view a, char between, std::string_view b) {
    const uint64_t total = uint64_t(a.size()) + 1 + b.size();
    if (total > kMaxLength) TooLong();
    Buffer* buffer = AllocUnwritten(static_cast<uint32_t>(total));
    char* out = TextOf(buffer);
    CopyPiece(out, a.data(), a.size());
    out[a.size()] = between;
    CopyPiece(out + a.size() + 1, b.data(), b.size());
    out[total] = '\0';
    buffer->length = static_cast<uint32_t>(total);
    return Hold(buffer);
}

VeskString* VeskString::Hold(Buffer* buffer) {
    void* memory = VeskMem::Alloc(sizeof(VeskString));
    if (!memory) {
        ReleaseBuffer(buffer);
        return nullptr;
    }
    return ::new (memory) VeskString(buffer);
}
