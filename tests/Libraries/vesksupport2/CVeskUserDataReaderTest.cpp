/*
 * Checks CVeskUserDataReader, which looks up a key in a named section of INI-style text and hands
 * back the value as a run inside that text. Find walks the text from the top, matching section and
 * key without regard to case, and returns the trimmed value's start and length. Lines starting
 * with "//" are skipped, but a malformed line met before the key stops the search as not found and
 * counts one error. Each search restarts the error count, and GetString and ValueEquals build on
 * the same lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskUserDataReader.h"

TEST(CVeskUserDataReaderTest, FindsValuesOrStopsWithTheRightErrorCount) {
    struct Case {
        const char* label;
        const char* text;
        const char* section;
        const char* key;
        const char* value;  // null: not found
        int errors;
    };
    // The "\r\n" ending shows that a carriage return is not taken into the value.
    const char* carLook = "[CarLook]\nColorIndex = 3\r\n";
    for (const Case& c : {
             // Only the first section with the name is searched: the search ends at the next
             // header, even one repeating the name. An error after the found key is never read,
             // and null, empty or blank text finds nothing without an error.
             Case{"plain", carLook, "CarLook", "ColorIndex", "3", 0},
             Case{"case ignored", carLook, "carlook", "COLORINDEX", "3", 0},
             Case{"other key", carLook, "CarLook", "Color", nullptr, 0},
             Case{"longer key", carLook, "CarLook", "ColorIndexes", nullptr, 0},
             Case{"other section", carLook, "Car", "ColorIndex", nullptr, 0},
             Case{"null text", nullptr, "CarLook", "ColorIndex", nullptr, 0},
             Case{"empty text", "", "CarLook", "ColorIndex", nullptr, 0},
             Case{"blank text", " \t\r\n\n", "CarLook", "ColorIndex", nullptr, 0},
             Case{"blanks everywhere", "  [ CarLook \t]  \r\n\n\t ColorIndex\t=\t 12 \t\r\nX=1", "CarLook",
                  "ColorIndex", "12", 0},
             Case{"value without line end", "[A]\nk=abc def", "A", "k", "abc def", 0},
             Case{"empty value", "[A]\nk=  \r\nj=2", "A", "k", "", 0},
             Case{"value keeps its equals signs", "[A]\nk = a=b\n", "A", "k", "a=b", 0},
             Case{"later key", "[A]\nx=1\n\n// note\ny = 2\n", "A", "y", "2", 0},
             Case{"skips other sections", "[B]\nk=1\n[A]\nk=2\n", "A", "k", "2", 0},
             Case{"header right after a header", "[B]\n[A]\nk=2\n", "A", "k", "2", 0},
             Case{"ends with its section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", nullptr, 0},
             Case{"later section of the same name", "[A]\nx=1\n[A]\nk=2\n", "A", "k", nullptr, 0},
             Case{"comment before the section", "// made by hand\n[A]\nk=1", "A", "k", "1", 0},
             Case{"digit starts a key", "[A]\n9lives=yes\n", "A", "9lives", "yes", 0},
             Case{"semicolon line", "[CarLook]\n; old colour\nColorIndex=3\n", "CarLook", "ColorIndex", nullptr, 1},
             Case{"hash line", "[A]\n# x\nk=1\n", "A", "k", nullptr, 1},
             Case{"line starting with equals", "[A]\n=1\nk=1\n", "A", "k", nullptr, 1},
             Case{"setting before any section", "k=1\n[A]\nk=2\n", "A", "k", nullptr, 1},
             Case{"key without equals", "[A]\nk 1\nj=2\n", "A", "j", nullptr, 1},
             Case{"key at the end without equals", "[A]\nk", "A", "k", nullptr, 1},
             Case{"empty section name", "[ ]\nk=1\n", "A", "k", nullptr, 1},
             Case{"missing closing bracket", "[A\nk=1\n", "A", "k", nullptr, 1},
             Case{"unclosed at the end", "[A", "A", "k", nullptr, 1},
             Case{"junk after a header", "[A] x\nk=1\n", "A", "k", nullptr, 1},
             Case{"error after the key is not reached", "[A]\nk=1\n;x\n", "A", "k", "1", 0},
             Case{"error in a section read past", "[B]\n;x\n[A]\nk=1\n", "A", "k", nullptr, 1}}) {
        CVeskUserDataReader reader(c.text);
        // The out values start as a non-null pointer and -1, so a miss must reset them to null and
        // 0.
        const char* start = "stale";
        int length = -1;
        const bool found = reader.Find(c.section, c.key, &start, &length);
        EXPECT_EQ(found, c.value != nullptr) << c.label;
        EXPECT_EQ(reader.GetErrorCount(), c.errors) << c.label;
        // An empty value still counts as found, with length 0.
        if (found && c.value) {
            EXPECT_EQ(std::string(start, static_cast<size_t>(length)), c.value) << c.label;
            // The value is a run inside the text itself.
            EXPECT_GE(start, c.text) << c.label;
        } else {
            // A miss leaves no value, even when an error stopped the search.
            EXPECT_EQ(start, nullptr) << c.label;
            EXPECT_EQ(length, 0) << c.label;
        }
    }
}

TEST(CVeskUserDataReaderTest, EverySearchStartsAfresh) {
    CVeskUserDataReader reader("[A]\nk=1\n;x\nj=2\n");
    const char* start = nullptr;
    int length = 0;
    // The ";x" line comes before "j", so this search stops on it with one error.
    EXPECT_FALSE(reader.Find("A", "j", &start, &length));
    EXPECT_EQ(reader.GetErrorCount(), 1);
    // Searching for "k", which comes before the bad line, resets the count to 0.
    EXPECT_TRUE(reader.Find("A", "k", &start, &length));
    EXPECT_EQ(reader.GetErrorCount(), 0);
    EXPECT_EQ(std::string(start, static_cast<size_t>(length)), "1");
    // The out values may be left out.
    EXPECT_TRUE(reader.Find("a", "K", nullptr, nullptr));
}

TEST(CVeskUserDataReaderTest, GetStringAndValueEquals) {
    CVeskUserDataReader reader("[CarLook]\nColorIndex = 3\r\nName = Red Car \r\n");
    VeskString value("old");
    // The value is trimmed, so "Red Car " comes back as "Red Car".
    EXPECT_TRUE(reader.GetString("CarLook", "ColorIndex", "7", value));
    EXPECT_STREQ(value.GetText(), "3");
    EXPECT_TRUE(reader.GetString("CarLook", "Name", "x", value));
    EXPECT_STREQ(value.GetText(), "Red Car");
    // A missing key copies the default into value and returns false; a null default leaves value
    // empty.
    EXPECT_FALSE(reader.GetString("CarLook", "Missing", "7", value));
    EXPECT_STREQ(value.GetText(), "7");
    EXPECT_FALSE(reader.GetString("CarLook", "Missing", nullptr, value));
    EXPECT_TRUE(value.IsEmpty());

    struct Case {
        const char* key;
        const char* text;
        int caseFlag;
        bool equal;
    };
    // Case flag 0 compares without regard to case and 1 compares with it. A null or empty text
    // never equals "3", and a missing key is never equal.
    for (const Case& c : {Case{"ColorIndex", "3", 0, true}, Case{"ColorIndex", "33", 0, false},
                          Case{"ColorIndex", "", 0, false}, Case{"ColorIndex", nullptr, 0, false},
                          Case{"Missing", "3", 0, false}, Case{"Name", "red car", 0, true},
                          Case{"Name", "red car", 1, false}, Case{"Name", "Red Car", 1, true},
                          Case{"Name", "Red", 0, false}}) {
        EXPECT_EQ(reader.ValueEquals("CarLook", c.key, c.text, c.caseFlag), c.equal)
            << c.key << " " << (c.text ? c.text : "(null)") << " " << c.caseFlag;
    }
    // An empty value equals both the empty string and a null text.
    CVeskUserDataReader empty("[A]\nk=\n");
    EXPECT_TRUE(empty.ValueEquals("A", "k", "", 1));
    EXPECT_TRUE(empty.ValueEquals("A", "k", nullptr, 1));
}
