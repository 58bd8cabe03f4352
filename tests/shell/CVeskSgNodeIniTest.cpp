/*
 * Tests the helpers that read and write INI text kept as string extra data on a scene node, and
 * the name used for an object in messages. Lookups read only the first string extra data attached,
 * and section and key match without regard to case. Unnamed and null objects get a placeholder
 * that prints the pointer.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "shell/CVeskSgNodeIni.h"

TEST(CVeskSgNodeIni, ValuesComeFromTheFirstStringExtraData) {
    SgPointer<SgNode> spNode = new SgNode;
    EXPECT_STREQ(GetNodeIniValue(spNode, "General", "Type", "none").GetText(), "none");
    EXPECT_STREQ(GetNodeStringDataText(spNode), "");

    spNode->AddExtraData(new SgStringExtraData("[General]\r\nType=Second\r\n"));
    spNode->AddExtraData(new SgStringExtraData("[General]\r\nType=Physics\r\nProcessChildren=1\r\n"));
    // The first text attached wins, so "Second" from the other data is never read.
    EXPECT_STREQ(GetNodeIniValue(spNode, "general", "TYPE", "").GetText(), "Physics");
    EXPECT_STREQ(GetNodeIniValue(spNode, "General", "Missing", "dflt").GetText(), "dflt");

    // Returns 2 with two string extra data already attached. The value read afterwards comes from
    // the new text.
    EXPECT_EQ(SetNodeStringData(spNode, "[Viz]\r\nIsRoad=1\r\n"), 2);
    EXPECT_STREQ(GetNodeIniValue(spNode, "Viz", "IsRoad", "0").GetText(), "1");
    EXPECT_EQ(RemoveNodeStringData(spNode, true), 1);
    EXPECT_TRUE(GetNodeStringData(spNode).IsEmpty());
}

TEST(CVeskSgNodeIni, NamesForMessages) {
    SgPointer<SgNode> spNode = new SgNode;
    char acExpected[64];
    snprintf(acExpected, sizeof acExpected, "<no name %p>", static_cast<void*>(spNode.Get()));
    EXPECT_STREQ(GetObjectNameForMessage(spNode).GetText(), acExpected);
    spNode->SetName("Lamp01");
    EXPECT_STREQ(GetObjectNameForMessage(spNode).GetText(), "Lamp01");
    // A null object is reported as not a SgObjectNet, with its null pointer printed.
    snprintf(acExpected, sizeof acExpected, "<not a SgObjectNet %p>", static_cast<void*>(nullptr));
    EXPECT_STREQ(GetObjectNameForMessage(nullptr).GetText(), acExpected);
}
