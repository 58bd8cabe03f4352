/*
 * Checks VeskString, a reference-counted string whose copies share one buffer until one of them is
 * written to. Every empty string made from nothing, from "" or null, or from an empty Mid or
 * Format shares one static buffer, whose reference count must survive more than 65,535 holders. A
 * buffer request is the text plus a 12-byte header and the NUL, rounded up to 16 bytes, and the
 * capacity is whatever the heap grants less the header. Appending uses that slack before it
 * reallocates. Other tests cover lengths past 65,535, the 2047-character Format cut, and the
 * search, trim, number and piece operations.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/vesksupport2/VeskString.h"

namespace {

// A function-local static keeps a reference to the shared empty buffer for the whole run; its
// address is what the other empty strings are compared against.
const char* SharedEmptyText() {
    static const VeskString empty;
    return empty.GetText();
}

}  // namespace

TEST(VeskStringTest, EmptyStringsShareOneBufferUnlessMadeFromACharacter) {
    const VeskString none;
    const VeskString fromEmpty("");
    const VeskString fromNull(static_cast<const char*>(nullptr));
    const VeskString fromOffset("abc", 1, 0);
    const VeskString fromMid = VeskString("abc").Mid(3);
    EXPECT_EQ(none.GetText(), SharedEmptyText());
    EXPECT_EQ(fromEmpty.GetText(), SharedEmptyText());
    EXPECT_EQ(fromNull.GetText(), SharedEmptyText());
    EXPECT_EQ(fromOffset.GetText(), SharedEmptyText());
    EXPECT_EQ(fromMid.GetText(), SharedEmptyText());
    // 16 bytes asked for, 12 of them header.
    EXPECT_EQ(none.GetCapacity(), 4);

    // Strings built from a character get a buffer of their own even when the count is 0 or the
    // character is NUL.
    for (const VeskString& own : {VeskString('x', 0), VeskString('\0', 5)}) {
        EXPECT_EQ(own.GetLength(), 0);
        EXPECT_STREQ(own.GetText(), "");
        EXPECT_NE(own.GetText(), SharedEmptyText());
        EXPECT_EQ(own.GetRefCount(), 1u);
    }
    EXPECT_STREQ(VeskString('x', 3).GetText(), "xxx");
}

TEST(VeskStringTest, SharedEmptyBufferSurvivesMoreThan65535EmptyStrings) {
    const VeskString probe;
    const uint32_t before = probe.GetRefCount();
    {
        // 70,000 holders take the count past 16 bits, and it has to come back to its starting
        // value when they go.
        std::vector<VeskString> many(70000);
        EXPECT_EQ(probe.GetRefCount(), before + 70000);
    }
    EXPECT_EQ(probe.GetRefCount(), before);
    VeskString next;
    next += "still usable";
    EXPECT_STREQ(probe.GetText(), "");
    EXPECT_EQ(VeskString().GetText(), probe.GetText());
}

TEST(VeskStringTest, BuffersAreSizedInSixteenByteUnits) {
    // Wanted characters + 12 bytes of header + the NUL, rounded up to 16; what the heap grants
    // less the header is the capacity (48- and 64-byte requests are granted 60 and 76).
    struct Case {
        int length;
        int capacity;
    };
    // For example, 19 characters need 19 + 12 + 1 = 32 bytes, capacity 20; 20 characters need 33,
    // round up to 48, are granted 60, and get capacity 48.
    for (const Case& c : {Case{1, 4}, Case{3, 4}, Case{4, 20}, Case{19, 20}, Case{20, 48}, Case{35, 48}, Case{36, 64}}) {
        const std::string text(static_cast<size_t>(c.length), 'q');
        EXPECT_EQ(VeskString(text.c_str()).GetCapacity(), c.capacity) << c.length;
    }
}

// Each kind of write has to give the copy its own buffer first, leaving the original's text and
// count as they were.
TEST(VeskStringTest, WritingToACopyLeavesTheOtherUnchanged) {
    using Write = void (*)(VeskString&);
    const Write writes[] = {
        [](VeskString& s) { s.SetAt(0, 'J'); },
        [](VeskString& s) { s += "!"; },
        [](VeskString& s) { s += '!'; },
        [](VeskString& s) { s.Delete(1, 2); },
        [](VeskString& s) { s.MakeUpper(); },
        [](VeskString& s) { s.MakeLower(); },
        [](VeskString& s) { s.TrimLeft(); },
        [](VeskString& s) { s.TrimRight(); },
        [](VeskString& s) { s.SetAt(2, '\0'); },
    };
    // The original is built afresh each time, so every write starts from a buffer shared by
    // exactly two strings.
    for (const Write write : writes) {
        const VeskString original(" Hello World ");
        VeskString copy(original);
        EXPECT_EQ(copy.GetText(), original.GetText());
        EXPECT_EQ(original.GetRefCount(), 2u);
        write(copy);
        EXPECT_STREQ(original.GetText(), " Hello World ");
        EXPECT_NE(copy.GetText(), original.GetText());
        EXPECT_EQ(original.GetRefCount(), 1u);
        EXPECT_EQ(copy.GetRefCount(), 1u);
    }
}

TEST(VeskStringTest, WritingToAnUnsharedStringChangesItInPlace) {
    VeskString s("hello");
    const char* text = s.GetText();
    s.SetAt(0, 'j');
    s.MakeUpper();
    s.Delete(4);
    s.SetAt(3, '\0');
    // With a count of 1, no write reallocates, and the text pointer stays the same throughout.
    EXPECT_EQ(s.GetText(), text);
    EXPECT_STREQ(s.GetText(), "JEL");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(VeskStringTest, AppendingUsesTheRoundingSlackThenReallocates) {
    VeskString s("abc");  // capacity 4: room for 3 characters
    s += "d";             // new buffer for exactly 4: capacity 20
    EXPECT_EQ(s.GetCapacity(), 20);
    const char* text = s.GetText();
    s += "efghijklmnopqrs";  // 19 characters still fit
    EXPECT_EQ(s.GetText(), text);
    // 20 characters need 33 bytes, which are rounded to 48, granted 60, and leave capacity 48.
    s += 't';
    EXPECT_NE(s.GetText(), text);
    EXPECT_STREQ(s.GetText(), "abcdefghijklmnopqrst");
    EXPECT_EQ(s.GetCapacity(), 48);

    // Appending null or a NUL character leaves the length unchanged.
    s += static_cast<const char*>(nullptr);
    s += '\0';
    EXPECT_EQ(s.GetLength(), 20);
}

TEST(VeskStringTest, AppendingOrAssigningAStringsOwnText) {
    VeskString s("abc");
    // Appending a string to itself reads from the buffer that is being grown.
    s += s;
    EXPECT_STREQ(s.GetText(), "abcabc");
    // "abcabc" + 4 is "bc", a pointer into the string's own text.
    s += s.GetText() + 4;
    EXPECT_STREQ(s.GetText(), "abcabcbc");
    // Assigning from a pointer into the string's own text, here "cabcbc", which is the same text
    // from index 2.
    s = s.GetText() + 2;
    EXPECT_STREQ(s.GetText(), "cabcbc");
    s = s;
    EXPECT_STREQ(s.GetText(), "cabcbc");
}

// 100 pieces of 1000 characters plus "END" give 100,003 characters, past any 16-bit length.
TEST(VeskStringTest, TextsLongerThan65535CharactersKeepTheirLength) {
    VeskString s;
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 100; ++i) s += chunk.c_str();
    s += "END";
    EXPECT_EQ(s.GetLength(), 100003);
    EXPECT_EQ(s.Find("END"), 100000);
    // Building the string again from its text alone finds the same length with strlen.
    const VeskString copy(s.GetText());
    EXPECT_TRUE(copy == s);
    EXPECT_EQ(s.Mid(99999).GetLength(), 4);
}

TEST(VeskStringTest, FormatCutsAt2047Characters) {
    const std::string long3000(3000, 'z');
    const VeskString cut = VeskString::Format("%s", long3000.c_str());
    // Formatted output longer than 2047 characters is cut to its first 2047.
    EXPECT_EQ(cut.GetLength(), 2047);
    EXPECT_EQ(std::string(cut.GetText()), long3000.substr(0, 2047));
    EXPECT_STREQ(VeskString::Format("%d-%s-%.2f", 42, "x", 1.5).GetText(), "42-x-1.50");
    // An empty result shares the static empty buffer.
    EXPECT_EQ(VeskString::Format("%s", "").GetText(), SharedEmptyText());
}

TEST(VeskStringTest, FindReturnsTheIndexFromTheStartOfTheString) {
    const VeskString abcb("abcb");
    EXPECT_EQ(abcb.Find("b", 1), 1);
    EXPECT_EQ(abcb.Find("b", 2), 3);
    EXPECT_EQ(abcb.Find("cb"), 2);
    EXPECT_EQ(abcb.Find("x"), -1);
    // An empty needle, a start before 0 or at the length or beyond, and a null needle all give -1.
    EXPECT_EQ(abcb.Find(""), -1);
    EXPECT_EQ(abcb.Find("b", 4), -1);
    EXPECT_EQ(abcb.Find("b", -1), -1);
    EXPECT_EQ(abcb.Find(nullptr), -1);
    EXPECT_EQ(abcb.FindNoCase("B", 2), 3);
    EXPECT_EQ(abcb.FindNoCase("BCB"), 1);
    EXPECT_EQ(abcb.FindNoCase("", 0), -1);
    EXPECT_EQ(VeskString().Find("a", 0), -1);
}

// An index at or past the end appends the character ("abc" becomes "abcx" at index 10). A NUL cuts
// the text there, while a NUL past the end or a negative index changes nothing.
TEST(VeskStringTest, SetAtReplacesAppendsOrCuts) {
    struct Case {
        int index;
        char c;
        const char* result;
    };
    for (const Case& c : {Case{10, 'x', "abcx"}, Case{3, 'x', "abcx"}, Case{1, 'X', "aXc"}, Case{1, '\0', "a"},
                          Case{0, '\0', ""}, Case{10, '\0', "abc"}, Case{-1, 'x', "abc"}}) {
        VeskString s("abc");
        s.SetAt(c.index, c.c);
        EXPECT_STREQ(s.GetText(), c.result) << c.index << " " << int(c.c);
        EXPECT_EQ(s.GetLength(), static_cast<int>(strlen(c.result)));
    }
}

// Each trim returns how many characters it removed.
TEST(VeskStringTest, TrimmingCountsWhatGoesAndLeavesCleanStringsShared) {
    VeskString blanks("  ");
    EXPECT_EQ(blanks.TrimRight(), 2);
    EXPECT_EQ(blanks.GetLength(), 0);

    const VeskString abc("abc");
    VeskString copy(abc);
    // A trim that removes nothing does not detach the copy, so it still shares abc's buffer.
    EXPECT_EQ(copy.TrimRight(), 0);
    EXPECT_EQ(copy.TrimLeft(), 0);
    EXPECT_EQ(copy.GetText(), abc.GetText());

    // The left trim takes the space, tab and space; the right trim takes the space, CR and LF.
    VeskString padded(" \t ab c \r\n");
    EXPECT_EQ(padded.TrimLeft(), 3);
    EXPECT_EQ(padded.TrimRight(), 3);
    EXPECT_STREQ(padded.GetText(), "ab c");
}

TEST(VeskStringTest, NumbersAndTruthValues) {
    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    };
    // IsInt refuses "2147483647" and ".5" but takes "12abc" and " 7"; IsFloat takes ".5".
    for (const Case& c : {Case{"2147483647", false, true}, Case{"12abc", true, true}, Case{"abc", false, false},
                          Case{"-5", true, true}, Case{"1.5", true, true}, Case{"", false, false},
                          Case{" 7", true, true}, Case{".5", false, true}}) {
        EXPECT_EQ(VeskString(c.text).IsInt(), c.isInt) << c.text;
        EXPECT_EQ(VeskString(c.text).IsFloat(), c.isFloat) << c.text;
    }
    EXPECT_FALSE(VeskString("3.4028235e38").IsFloat());
    EXPECT_EQ(VeskString("12abc").ToInt(), 12);
    EXPECT_FLOAT_EQ(VeskString("2.5x").ToFloat(), 2.5f);

    // "yes" gives false while "2" and "Tru" give true.
    EXPECT_FALSE(VeskString("yes").ToBool());
    EXPECT_TRUE(VeskString("2").ToBool());
    EXPECT_TRUE(VeskString("Tru").ToBool());
    EXPECT_FALSE(VeskString("false").ToBool());
    // ToBoolOr returns its fallback for both "yes" and "2", and reads "0" and "TRUE" themselves.
    EXPECT_TRUE(VeskString("yes").ToBoolOr(true));
    EXPECT_FALSE(VeskString("yes").ToBoolOr(false));
    EXPECT_FALSE(VeskString("0").ToBoolOr(true));
    EXPECT_TRUE(VeskString("TRUE").ToBoolOr(false));
    EXPECT_TRUE(VeskString("2").ToBoolOr(true));
    EXPECT_FALSE(VeskString("2").ToBoolOr(false));

    EXPECT_TRUE(VeskString("").IsBlank());
    EXPECT_TRUE(VeskString(" \t\n").IsBlank());
    EXPECT_FALSE(VeskString(" a ").IsBlank());
}

// Mid clamps a count that runs past the end, and a count of -1 takes the rest of the text.
TEST(VeskStringTest, PiecesComparisonAndConcatenation) {
    const VeskString hello("hello world");
    EXPECT_STREQ(hello.Mid(6).GetText(), "world");
    EXPECT_STREQ(hello.Mid(0, 5).GetText(), "hello");
    EXPECT_STREQ(hello.Mid(6, 100).GetText(), "world");
    EXPECT_STREQ(VeskString(hello, 2, 3).GetText(), "llo");
    EXPECT_STREQ(VeskString("hello world", 6, -1).GetText(), "world");
    EXPECT_STREQ(VeskString("hello world", 0, 4).GetText(), "hell");

    VeskString d("abcdef");
    d.Delete(1, 2);
    EXPECT_STREQ(d.GetText(), "adef");
    // Delete with a count of -1 removes everything from the index on; a count of 0, or an index
    // past the end, removes nothing.
    d.Delete(2, -1);
    EXPECT_STREQ(d.GetText(), "ad");
    d.Delete(0, 0);
    d.Delete(5, 1);
    EXPECT_STREQ(d.GetText(), "ad");

    EXPECT_TRUE(VeskString("abc") == VeskString("abc"));
    EXPECT_TRUE(VeskString("abc") != VeskString("ABC"));
    EXPECT_TRUE(VeskString("abc") != VeskString("abcd"));
    EXPECT_TRUE(VeskString("abc") == "abc");
    // A default string equals a null pointer.
    EXPECT_TRUE(VeskString() == static_cast<const char*>(nullptr));
    // Equal lengths and bytes, so an embedded NUL counts.
    EXPECT_FALSE(VeskString("a\0b", 0, 3) == VeskString("a\0c", 0, 3));

    // Concatenation builds a new string and leaves both operands unchanged.
    const VeskString a("foo");
    EXPECT_STREQ((a + VeskString("bar")).GetText(), "foobar");
    EXPECT_STREQ((a + "baz").GetText(), "foobaz");
    EXPECT_STREQ(("pre" + a).GetText(), "prefoo");
    EXPECT_STREQ(a.GetText(), "foo");

    VeskString mixed("Mixed Case 1");
    EXPECT_STREQ(mixed.MakeUpper().GetText(), "MIXED CASE 1");
    EXPECT_STREQ(mixed.MakeLower().GetText(), "mixed case 1");
    EXPECT_EQ(mixed.GetAt(1), 'i');
    EXPECT_EQ(mixed.GetAt(99), '\0');
}

// The holder shares the text's buffer, adding one reference, and DeleteHolder releases that
// reference.
TEST(VeskStringTest, HeapHeldStringReleasesItsBuffer) {
    const VeskString text("shared");
    VeskString* holder = VeskString::NewHolder(text);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(text.GetRefCount(), 2u);
    VeskString::DeleteHolder(holder);
    EXPECT_EQ(text.GetRefCount(), 1u);
}

// Building from pieces has to give the same text, length and capacity as building from the whole C
// string.
TEST(VeskStringTest, JoinedPiecesAreCopiedWholeIntoABufferSizedAsForTheirText) {
    const std::string left(40, 'l');
    const std::string right(40, 'r');
    for (size_t n = 0; n <= 40; ++n) {
        const std::string_view a(left.data(), n);
        // Sizes for the right piece range over 0 to 40 in steps of 7 modulo 41, so many left and
        // right combinations occur.
        const std::string_view b(right.data(), (n * 7) % 41);
        const std::string whole = std::string(a) + "=" + std::string(b);
        const VeskString plain(whole.c_str());
        VeskString* held = VeskString::NewHolder(a, '=', b);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(std::string(held->GetText()), whole) << n;
        EXPECT_EQ(held->GetLength(), plain.GetLength()) << n;
        EXPECT_EQ(held->GetCapacity(), plain.GetCapacity()) << n;
        // Join over the same three pieces gives a string equal to the plain one.
        EXPECT_EQ(VeskString::Join({a, "=", b}), plain) << n;
        VeskString::DeleteHolder(held);
    }
}

// GetBufferSetLength gives the string a buffer of its own before returning a pointer into it, so
// writing through that pointer leaves every other copy alone.
TEST(VeskStringTest, GetBufferSetLengthGivesAnOwnBufferToWriteInPlace) {
    const VeskString shared("abcdef");
    VeskString s = shared;
    char* text = s.GetBufferSetLength(10);
    // The shared buffer is left alone; the characters it held are kept as far as they reach.
    EXPECT_STREQ(shared.GetText(), "abcdef");
    EXPECT_EQ(shared.GetRefCount(), 1u);
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(std::string(text, 6), "abcdef");
    EXPECT_EQ(text[10], '\0');
    memcpy(text + 6, "ghij", 4);
    EXPECT_STREQ(s.GetText(), "abcdefghij");
    // Cut to what was written; shorter lengths keep the own buffer.
    s.SetAt(8, '\0');
    EXPECT_STREQ(s.GetText(), "abcdefgh");
    // Shrinking to 3 keeps the buffer the string already owns and returns that same pointer.
    EXPECT_EQ(s.GetBufferSetLength(3), s.GetText());
    EXPECT_STREQ(s.GetText(), "abc");
    VeskString empty;
    // Even for length 0, an empty string gets a NUL-terminated buffer to write into.
    EXPECT_EQ(empty.GetBufferSetLength(0)[0], '\0');
    EXPECT_TRUE(empty.IsEmpty());
}
