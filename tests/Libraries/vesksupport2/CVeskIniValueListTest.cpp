/*
 * Checks reading one item from a value split on a chosen separator, as int, float, bool or string.
 * The same reads are tested through free functions, through a CVeskIniValueList object and through
 * entry helpers that look only at the text after the key's '='. Out-of-range indexes and empty
 * items give 0, false or an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"

TEST(CVeskIniValueListTest, IntegerItemsAndCounts) {
    // The count is the number of separators plus one, so empty or null text counts one item and
    // "1,,2" counts three.
    EXPECT_EQ(VeskListItemCount("1,2,3", ','), 3);
    EXPECT_EQ(VeskListItemCount("", ','), 1);
    EXPECT_EQ(VeskListItemCount(nullptr, ','), 1);
    EXPECT_EQ(VeskListItemCount("1,,2", ','), 3);
    EXPECT_EQ(VeskListItemInt("1,2,3", ',', 0), 1);
    // Spaces around the number are passed over: " -22 " gives -22.
    EXPECT_EQ(VeskListItemInt("1, -22 ,3", ',', 1), -22);
    EXPECT_EQ(VeskListItemInt("1,2,3", ',', 2), 3);
    EXPECT_EQ(VeskListItemInt("1,2,3", ',', 5), 0);
    EXPECT_EQ(VeskListItemInt("1,2,3", ',', -1), 0);
    // An empty item reads as 0, the same as an index past the end or below zero.
    EXPECT_EQ(VeskListItemInt("1,,2", ',', 1), 0);
    EXPECT_EQ(VeskListItemInt("4;5", ';', 1), 5);
    // ';' is not the separator here, so "4;5" is a single item and gives its leading number, 4.
    EXPECT_EQ(VeskListItemInt("4;5", ',', 0), 4);
}

TEST(CVeskIniValueListTest, FloatBoolAndStringItems) {
    EXPECT_FLOAT_EQ(VeskListItemFloat("1.5, -2.25,x", ',', 1), -2.25f);
    EXPECT_FLOAT_EQ(VeskListItemFloat("1.5, -2.25,x", ',', 2), 0.0f);
    EXPECT_FLOAT_EQ(VeskListItemFloat("1.5", ',', 3), 0.0f);
    const char* bools = "1,true,0,yes,T,,False";
    // There is one more expected value than there are items. Index 7 lies past the end and must
    // give false. "yes" and the empty item are false, and "T" is true.
    const bool expected[] = {true, true, false, false, true, false, false, false};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(VeskListItemBool(bools, ',', i), expected[i]) << i;
    VeskString item("stale");
    VeskListItemString(item, "a.wav, b.wav ,c", ',', 1);
    // String items are not trimmed: the spaces around " b.wav " are kept.
    EXPECT_STREQ(item.GetText(), " b.wav ");
    VeskListItemString(item, "a.wav, b.wav ,c", ',', 2);
    EXPECT_STREQ(item.GetText(), "c");
    VeskListItemString(item, "a.wav, b.wav ,c", ',', 3);
    // An index past the end overwrites the previous text with an empty string.
    EXPECT_STREQ(item.GetText(), "");
}

TEST(CVeskIniValueListTest, LongItemsAreReadWithoutOverrun) {
    // A number is converted from the item's leading characters only; strings stay whole.
    const std::string zeros(150, '0');
    const std::string text = "7,0." + zeros + "5,9";
    // The item is "0." followed by 150 zeros and a 5. Only its leading characters are converted,
    // so the result is 0.
    EXPECT_FLOAT_EQ(VeskListItemFloat(text.c_str(), ',', 1), 0.0f);
    EXPECT_EQ(VeskListItemInt(text.c_str(), ',', 2), 9);
    VeskString item;
    VeskListItemString(item, text.c_str(), ',', 1);
    // 153 is "0." (2) plus 150 zeros plus "5" (1).
    EXPECT_EQ(item.GetLength(), 153);
}

TEST(CVeskIniValueListTest, ValueListObjectAndEntryLists) {
    CVeskIniValueList list(VeskString("3|on|2.5|name"));
    // Before SetSeparator, '|' does not split the text, so the whole value counts as one item.
    EXPECT_EQ(list.GetCount(), 1);
    list.SetSeparator('|');
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetInt(0), 3);
    // "on" is not read as true.
    EXPECT_FALSE(list.GetBool(1));
    EXPECT_FLOAT_EQ(list.GetFloat(2), 2.5f);
    VeskString name;
    list.GetString(name, 3);
    EXPECT_STREQ(name.GetText(), "name");
    EXPECT_EQ(CVeskIniValueList().GetCount(), 1);

    // Entry lists read the value only: the key's characters never count.
    const VeskString entry("a,b=1,2,3.5");
    // In "a,b=1,2,3.5" the value is "1,2,3.5", which gives three items. The comma inside the key
    // "a,b" is not counted.
    EXPECT_EQ(VeskIniEntryListCount(entry), 3);
    EXPECT_EQ(VeskIniEntryListInt(entry, 1), 2);
    EXPECT_FLOAT_EQ(VeskIniEntryListFloat(entry, 2), 3.5f);
    EXPECT_EQ(VeskIniEntryListInt(entry, 5), 0);
    VeskIniEntryListString(entry, name, 0);
    EXPECT_STREQ(name.GetText(), "1");
    EXPECT_EQ(VeskIniEntryListCount(VeskString("k=")), 1);
}
