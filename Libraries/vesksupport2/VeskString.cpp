/*
 * Buffers are made by AllocBuffer, shared by copies and given up through ReleaseBuffer, which
 * frees a buffer when its count reaches zero. Readers use the text in place. Every writer goes
 * through Unshare, Append or a fresh buffer, so a buffer with a count above one is never changed.
 * Over-long text and failed allocations end the run through VeskLowLevelAbort; no method reports
 * them by its result. The printf-style Format path builds its text on the stack and copies it into
 * a new buffer.
 */
#include "Libraries/vesksupport2/VeskString.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

// The shared empty buffer; the pointer holds one reference for the whole run.
void* g_pEmptyBuffer = nullptr;

}  // namespace

// ---- buffers

void VeskString::TooLong() { VeskLowLevelAbort("VeskString: text too long", __FILE__, __LINE__); }

void VeskString::OutOfMemory() { VeskLowLevelAbort("VeskString: out of memory", __FILE__, __LINE__); }

// capacity is the granted size minus the header, so capacity plus sizeof(Buffer) gives back
// exactly the size the heap granted.
void VeskString::ReleaseBuffer(Buffer* buffer) {
    if (--buffer->refCount == 0) VeskMem::Free(buffer, buffer->capacity + sizeof(Buffer));
}

// Because the global keeps its own reference, the count of the empty buffer is at least two while
// any string holds it. It is never freed, and every write to an empty string takes a new buffer.
VeskString::Buffer* VeskString::ShareEmpty() {
    if (!g_pEmptyBuffer) g_pEmptyBuffer = AllocBuffer(0);
    Buffer* buffer = static_cast<Buffer*>(g_pEmptyBuffer);
    ++buffer->refCount;
    return buffer;
}

VeskString::Buffer* VeskString::MakeBuffer(const char* text, uint32_t length) {
    // Any zero-length text shares the empty buffer, whether or not the pointer is null.
    if (length == 0) return ShareEmpty();
    Buffer* buffer = AllocBuffer(length);
    memcpy(TextOf(buffer), text, length);
    TextOf(buffer)[length] = '\0';
    buffer->length = length;
    return buffer;
}

void VeskString::Unshare() {
    // A count of one means the string owns the buffer. The copy takes length + 1 bytes so the NUL
    // comes along.
    if (m_pBuffer->refCount <= 1) return;
    Buffer* own = AllocBuffer(m_pBuffer->length);
    memcpy(TextOf(own), TextOf(m_pBuffer), m_pBuffer->length + 1);
    own->length = m_pBuffer->length;
    // The count is above one here, so decrementing cannot reach zero and no free is needed.
    --m_pBuffer->refCount;
    m_pBuffer = own;
}

void VeskString::Append(const char* text, uint32_t length) {
    if (length == 0) return;
    const uint32_t old = m_pBuffer->length;
    // Written as a subtraction so that old + length cannot wrap in 32 bits. With old at kMaxLength
    // - 0x100, a length of 0x200 aborts.
    if (length > kMaxLength - old) TooLong();
    // Writes in place only when the string owns the buffer and the capacity also covers the new
    // NUL.
    if (m_pBuffer->refCount == 1 && m_pBuffer->capacity >= old + length + 1) {
        memmove(TextOf(m_pBuffer) + old, text, length);
    } else {
        // No room kept beyond the heap's rounding: strings are mostly built once.
        Buffer* grown = AllocBuffer(old + length);
        memcpy(TextOf(grown), TextOf(m_pBuffer), old);
        memcpy(TextOf(grown) + old, text, length);
        // Released only after both copies: text may point into the old buffer, which may be freed
        // here.
        ReleaseBuffer(m_pBuffer);
        m_pBuffer = grown;
    }
    m_pBuffer->length = old + length;
    TextOf(m_pBuffer)[old + length] = '\0';
}

VeskString VeskString::Concat(const char* a, uint32_t lengthA, const char* b, uint32_t lengthB) {
    // Checked by subtraction for the same reason as in Append. The private constructor takes over
    // the new buffer's single reference.
    if (lengthB > kMaxLength - lengthA) TooLong();
    Buffer* buffer = AllocBuffer(lengthA + lengthB);
    memcpy(TextOf(buffer), a, lengthA);
    memcpy(TextOf(buffer) + lengthA, b, lengthB);
    buffer->length = lengthA + lengthB;
    TextOf(buffer)[buffer->length] = '\0';
    return VeskString(buffer);
}

// ---- construction

VeskString::VeskString() : m_pBuffer(ShareEmpty()) {}

VeskString::VeskString(const char* text) : m_pBuffer(MakeBuffer(text, text ? static_cast<uint32_t>(strlen(text)) : 0)) {}

VeskString::VeskString(const char* text, int offset, int length) {
    if (!text) {
        m_pBuffer = ShareEmpty();
        return;
    }
    const char* start = text + offset;
    // offset is not checked and must lie within the text; any negative length reads up to the NUL.
    const size_t n = length < 0 ? strlen(start) : static_cast<size_t>(length);
    m_pBuffer = MakeBuffer(start, static_cast<uint32_t>(n));
}

VeskString::VeskString(const VeskString& other, int offset, int length) {
    const int total = other.GetLength();
    // Clamped example: with total 5, offset 3 and length 10, the length becomes 2; an offset of 7
    // becomes 5 with length 0, which gives the shared empty buffer.
    if (offset < 0) offset = 0;
    if (offset > total) offset = total;
    if (length < 0 || length > total - offset) length = total - offset;
    m_pBuffer = MakeBuffer(other.GetText() + offset, static_cast<uint32_t>(length));
}

VeskString::VeskString(char c, int count) {
    if (count < 0) count = 0;
    // Asks for count + 1 bytes, so even count 0 gets a buffer of its own. With c as NUL the length
    // stays 0 and the string is empty but not shared.
    m_pBuffer = AllocBuffer(static_cast<uint32_t>(count) + 1);
    if (c != '\0') {
        memset(TextOf(m_pBuffer), c, static_cast<size_t>(count));
        m_pBuffer->length = static_cast<uint32_t>(count);
    }
    TextOf(m_pBuffer)[m_pBuffer->length] = '\0';
}

VeskString::VeskString(const VeskString& other) : m_pBuffer(other.m_pBuffer) { ++m_pBuffer->refCount; }

VeskString::~VeskString() { ReleaseBuffer(m_pBuffer); }

VeskString& VeskString::operator=(const VeskString& other) {
    if (&other == this) return *this;
    // Incrementing before releasing keeps the buffer alive when this string and other already
    // share it.
    ++other.m_pBuffer->refCount;
    ReleaseBuffer(m_pBuffer);
    m_pBuffer = other.m_pBuffer;
    return *this;
}

VeskString& VeskString::operator=(const char* text) {
    // The text may lie in this string's own buffer: copy it before letting the buffer go.
    Buffer* fresh = MakeBuffer(text, text ? static_cast<uint32_t>(strlen(text)) : 0);
    ReleaseBuffer(m_pBuffer);
    m_pBuffer = fresh;
    return *this;
}

// ---- reading

char VeskString::GetAt(int index) const {
    return (index >= 0 && index < GetLength()) ? GetText()[index] : '\0';
}

bool VeskString::IsBlank() const {
    for (const char* p = GetText(); *p; ++p)
        if (!VeskIsSpace(*p)) return false;
    return true;
}

bool VeskString::IsInt() const {
    // INT_MAX is the sentinel for "not written", so "2147483647" reads as no integer; sscanf skips
    // leading white space, so " 42abc" is true.
    int value = INT_MAX;
    return sscanf(GetText(), "%d", &value) == 1 && value != INT_MAX;
}

// atoi gives 0 for text that is no number, with no error.
int VeskString::ToInt() const { return atoi(GetText()); }

bool VeskString::IsFloat() const {
    float value = FLT_MAX;
    return sscanf(GetText(), "%f", &value) == 1 && value != FLT_MAX;
}

float VeskString::ToFloat() const { return static_cast<float>(atof(GetText())); }

bool VeskString::ToBool() const {
    // "5" parses as 3 and counts as true; "yes" parses as 2 and counts as false.
    const int value = ParseBool(GetText());
    return value == 1 || value == 3;
}

bool VeskString::ToBoolOr(bool defaultValue) const {
    // Only exact 0 and 1 results count: "5" (3) and "maybe" (2) both give the default.
    switch (ParseBool(GetText())) {
        case 0: return false;
        case 1: return true;
        default: return defaultValue;
    }
}

int VeskString::Find(const char* pattern, int start) const {
    // A start at or past the length returns -1, so nothing is ever found in an empty string. The
    // result counts from the string's start, not from start.
    if (!pattern || !*pattern || start < 0 || start >= GetLength()) return -1;
    const char* found = strstr(GetText() + start, pattern);
    return found ? static_cast<int>(found - GetText()) : -1;
}

int VeskString::FindNoCase(const char* pattern, int start) const {
    if (!pattern || !*pattern || start < 0 || start >= GetLength()) return -1;
    const char* found = StrStrNoCase(GetText() + start, pattern);
    return found ? static_cast<int>(found - GetText()) : -1;
}

VeskString VeskString::Mid(int start, int length) const { return VeskString(*this, start, length); }

bool VeskString::operator==(const VeskString& other) const {
    // Compares lengths first, then bytes, so two strings with separate buffers but the same text
    // are equal.
    return m_pBuffer->length == other.m_pBuffer->length && memcmp(GetText(), other.GetText(), m_pBuffer->length) == 0;
}

bool VeskString::operator==(const char* text) const {
    // A null pointer equals only the empty string.
    if (!text) return IsEmpty();
    const size_t length = strlen(text);
    return length == m_pBuffer->length && memcmp(GetText(), text, length) == 0;
}

VeskString operator+(const VeskString& a, const VeskString& b) {
    return VeskString::Concat(a.GetText(), a.m_pBuffer->length, b.GetText(), b.m_pBuffer->length);
}

VeskString operator+(const VeskString& a, const char* b) {
    // A null char pointer on either side joins as empty text.
    return VeskString::Concat(a.GetText(), a.m_pBuffer->length, b ? b : "", b ? static_cast<uint32_t>(strlen(b)) : 0);
}

VeskString operator+(const char* a, const VeskString& b) {
    return VeskString::Concat(a ? a : "", a ? static_cast<uint32_t>(strlen(a)) : 0, b.GetText(), b.m_pBuffer->length);
}

VeskString VeskString::Join(std::initializer_list<std::string_view> pieces) {
    // Summed in 64 bits so the total cannot wrap before it is checked against kMaxLength.
    uint64_t total = 0;
    for (std::string_view piece : pieces) total += piece.size();
    if (total > kMaxLength) TooLong();
    // No pieces, or only empty ones, give the shared empty buffer.
    if (total == 0) return VeskString();
    Buffer* buffer = AllocBuffer(static_cast<uint32_t>(total));
    char* out = TextOf(buffer);
    for (std::string_view piece : pieces) {
        CopyPiece(out, piece.data(), piece.size());
        out += piece.size();
    }
    *out = '\0';
    buffer->length = static_cast<uint32_t>(total);
    return VeskString(buffer);
}

// ---- writing

VeskString& VeskString::operator+=(const VeskString& other) {
    // Appending a string to itself: the other's text is read before this buffer can change.
    const VeskString keep(other);
    // keep raises the count, so for s += s Append sees a shared buffer and grows into a new one.
    // Releasing the old buffer then leaves it alive for keep.
    Append(keep.GetText(), keep.m_pBuffer->length);
    return *this;
}

VeskString& VeskString::operator+=(const char* text) {
    if (text) Append(text, static_cast<uint32_t>(strlen(text)));
    return *this;
}

VeskString& VeskString::operator+=(char c) {
    // A NUL is skipped because appending it would leave a length that disagrees with strlen.
    if (c != '\0') Append(&c, 1);
    return *this;
}

void VeskString::SetAt(int index, char c) {
    // Example on "hello": SetAt(1, 'a') gives "hallo", SetAt(2, '\0') gives "he", and SetAt(9,
    // 'x') gives "hellox". The character goes to the end, not to index 9; a negative index does
    // nothing.
    if (index < 0) return;
    const bool inside = index < GetLength();
    if (c == '\0') {
        if (!inside) return;
        Unshare();
        m_pBuffer->length = static_cast<uint32_t>(index);
        TextOf(m_pBuffer)[index] = '\0';
    } else if (inside) {
        Unshare();
        TextOf(m_pBuffer)[index] = c;
    } else {
        Append(&c, 1);
    }
}

VeskString* VeskString::NewHolder(const VeskString& text) {
    // The holder gets its own reference; Hold gives it back if no holder memory can be had.
    ++text.m_pBuffer->refCount;
    return Hold(text.m_pBuffer);
}

void VeskString::DeleteHolder(VeskString* holder) {
    if (!holder) return;
    // Destroyed by hand and freed with the size Hold asked for, because Hold built it with
    // placement new.
    holder->~VeskString();
    VeskMem::Free(holder, sizeof(VeskString));
}

char* VeskString::GetBufferSetLength(int length) {
    const uint32_t wanted = length > 0 ? static_cast<uint32_t>(length) : 0;
    // A new buffer is taken when the old one is shared or cannot fit wanted plus the NUL; only
    // min(old length, wanted) characters are copied over.
    if (m_pBuffer->refCount > 1 || m_pBuffer->capacity < wanted + 1) {
        Buffer* own = AllocBuffer(wanted);
        const uint32_t kept = m_pBuffer->length < wanted ? m_pBuffer->length : wanted;
        memcpy(TextOf(own), TextOf(m_pBuffer), kept);
        ReleaseBuffer(m_pBuffer);
        m_pBuffer = own;
    }
    // The length is set before the caller writes, so GetLength reports the new length right away.
    // Example: "abcdef" with length 3 becomes "abc" in place when owned.
    m_pBuffer->length = wanted;
    TextOf(m_pBuffer)[wanted] = '\0';
    return TextOf(m_pBuffer);
}

void VeskString::Delete(int position, int count) {
    const int length = GetLength();
    if (count == 0 || position < 0 || position >= length) return;
    // A negative or too large count runs to the end. Example: "abcdef" with Delete(1, 2) gives
    // "adef"; the move includes the NUL.
    if (count < 0 || count > length - position) count = length - position;
    Unshare();
    char* text = TextOf(m_pBuffer);
    memmove(text + position, text + position + count, static_cast<size_t>(length - position - count) + 1);
    m_pBuffer->length = static_cast<uint32_t>(length - count);
}

int VeskString::TrimLeft() {
    const char* text = GetText();
    int n = 0;
    while (n < GetLength() && VeskIsSpace(text[n])) ++n;
    // Returning before Delete keeps a string with no leading white space shared.
    if (n == 0) return 0;
    Delete(0, n);
    return n;
}

int VeskString::TrimRight() {
    const char* text = GetText();
    const int length = GetLength();
    int n = 0;
    while (n < length && VeskIsSpace(text[length - 1 - n])) ++n;
    if (n == 0) return 0;
    Unshare();
    m_pBuffer->length = static_cast<uint32_t>(length - n);
    TextOf(m_pBuffer)[length - n] = '\0';
    return n;
}

VeskString& VeskString::MakeUpper() {
    for (int i = 0; i < GetLength(); ++i) {
        // The text is read again each time because the first SetAt may move the string to a new
        // buffer; unchanged characters never unshare it.
        const char c = GetText()[i];
        if (c >= 'a' && c <= 'z') SetAt(i, VeskToUpper(c));
    }
    return *this;
}

VeskString& VeskString::MakeLower() {
    for (int i = 0; i < GetLength(); ++i) {
        const char c = GetText()[i];
        if (c >= 'A' && c <= 'Z') SetAt(i, VeskToLower(c));
    }
    return *this;
}

VeskString VeskString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    VeskString result = FormatV(format, args);
    va_end(args);
    return result;
}

VeskString VeskString::FormatV(const char* format, va_list args) {
    char text[2048];
    text[0] = '\0';
    // vsnprintf cuts the output to 2047 characters plus NUL. A null format or an encoding error
    // gives the empty string.
    if (format && vsnprintf(text, sizeof(text), format, args) < 0) text[0] = '\0';
    text[sizeof(text) - 1] = '\0';
    return VeskString(text);
}
