#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskIniStringWriter.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "tests/Libraries/vesksupport2/IniTestText.h"

namespace {

struct SyntaxCase {
    const char* name;
    const char* text;
    const char* sections;
    const char* messages;
};

const SyntaxCase kSyntaxCases[] = {
    {"TrailingBlankAndCrLf", "[A]\r\nx = 1 \r\n", "[A]\nx=1\n", ""},
    {"ValueHoldsEquals", "[A]\nk=a=b", "[A]\nk=a=b\n", ""},
    {"SettingBeforeAnySection", "x=1\r\n[A]\r\ny=2\r\n", "[A]\ny=2\n",
     "Syntax error at line 1; setting without section\n"},
    {"HeaderWithoutBracket", "[A\r\nx=1\r\n", "",
     "Syntax error at line 1; expected ']'\nSyntax error at line 2; setting without section\n"},
    {"BadHeaderKeepsCurrentSection", "[A]\n[B\nx=1\n", "[A]\nx=1\n", "Syntax error at line 2; expected ']'\n"},
    {"SettingWithoutEquals", "[A]\r\nx=1\r\nabc\r\ny=2", "[A]\nx=1\ny=2\n", "Syntax error at line 3; expected '='\n"},
    {"IgnoredLinesAndComments", "[A]\n;c=1\n#d=2\n_e=3\n=4\n\xC4x=5\n/ c\n// f=6\n  \t\n-g\ny=7\n", "[A]\ny=7\n", ""},
    {"LeadingBlankOfNameKept", "[ B \t]\nx=1\n", "[ B]\nx=1\n", ""},
    {"RestOfHeaderLineIgnored", "[A]] tail = 3\nx=1\n", "[A]\nx=1\n", ""},
    {"ControlAndHighBytesAroundEqualsKept", "[A]\nk\x01=\x02v\x7F\r\nm = \x05\r\nj=\xC4 \xC4\r\nn \x1F= \t\x1Fw\n",
     "[A]\nk\x01=\x02v\x7F\nm=\x05\nj=\xC4 \xC4\nn \x1F=\x1Fw\n", ""},
    {"EmptyName", "[]\nx=1\n", "[]\nx=1\n", ""},
    {"DuplicateSectionsBothKept", "[A]\nx=1\n[a]\nx=2\n", "[A]\nx=1\n[a]\nx=2\n", ""},
    {"LoneCrAndLoneLf", "[A]\rx=1\ny=2\r\nz=3", "[A]\nx=1\ny=2\nz=3\n", ""},
    {"BlanksAroundKeyAndValue", "  \t[A]\n\t Menu Mode\t=\t 1 2 \t\nv =\t \n", "[A]\nMenu Mode=1 2\nv=\n", ""},
    {"EmptyLinesCountAcrossLineEnds", "[A]\r\n\r\n\r\rabc\n\nx", "[A]\n",
     "Syntax error at line 5; expected '='\nSyntax error at line 7; expected '='\n"},
    {"EmptyText", "", "", ""},
    {"DigitStartsAKey", "[A]\n012=x\n", "[A]\n012=x\n", ""},
    // Editors that save UTF-8 may put its byte order mark first; the first line is read after it.
    {"Utf8MarkBeforeTheFirstHeader", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "[A]\nx=1\n", ""},
    {"Utf8MarkBeforeBlanksAndAHeader", "\xEF\xBB\xBF \t[A]\nx=1\n", "[A]\nx=1\n", ""},
    {"Utf8MarkOnASecondLineIsNoMark", "[A]\n\xEF\xBB\xBFx=1\ny=2\n", "[A]\ny=2\n", ""},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SyntaxCase& c, std::ostream* out) { *out << c.name; }

class IniSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

// A reader whose source cannot be opened.
class CMissingReader : public CVeskIniFileReaderInterface {
public:
    bool Open() override { return false; }
    bool ReadLine(const char*&) override { return false; }
    void Close() override {}
};

// The lines of a text in memory, handed out only one by one through ReadLine.
class CLineByLineReader : public CVeskIniStringReader {
public:
    using CVeskIniStringReader::CVeskIniStringReader;
    const VeskString* GetLineText() const override { return nullptr; }
};

// A writer that refuses the given line (counted from 1), or its opening when the line is 0.
class CFailingWriter : public CVeskIniFileWriterInterface {
public:
    explicit CFailingWriter(int failingLine) : m_iFailingLine(failingLine) {}
    bool Open() override { return m_iFailingLine != 0; }
    bool WriteLine(const VeskString&) override { return ++m_iLines != m_iFailingLine; }
    bool Close() override {
        ++m_iCloses;
        return m_iLines < m_iFailingLine;
    }
    int m_iFailingLine;
    int m_iLines = 0;
    int m_iCloses = 0;
};

std::string WriteToText(CVeskIniFile& file) {
    CVeskIniStringWriter writer;
    EXPECT_TRUE(file.Write(writer));
    return writer.GetText().GetText();
}

}  // namespace

TEST_P(IniSyntaxTest, ParsesSectionsEntriesAndMessages) {
    const SyntaxCase& c = GetParam();
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("case"), VeskString(c.text)));
    EXPECT_EQ(IniDump(*file), c.sections);
    EXPECT_EQ(IniMessages(*file), c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniSyntaxTest, ::testing::ValuesIn(kSyntaxCases),
                         [](const ::testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

TEST(CVeskIniFileTest, SectionLookupIgnoresCaseAndTakesTheFirst) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("f"), VeskString("[Car]\nx=1\n[CAR]\nx=2\n[ B]\n")));
    ASSERT_NE(file->FindSection("car"), nullptr);
    EXPECT_EQ(file->FindSection("car"), file->GetSection(0));
    EXPECT_EQ(file->FindSection("B"), nullptr);
    EXPECT_EQ(file->FindSection(" b"), file->GetSection(2));
    EXPECT_EQ(file->GetOrAddSection("cAr"), file->GetSection(0));
    CVeskIniSection* added = file->GetOrAddSection("New");
    EXPECT_EQ(file->GetSectionCount(), 4);
    EXPECT_EQ(file->GetSection(3), added);
}

TEST(CVeskIniFileTest, EntryKeyValueAndLookup) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("f"), VeskString("[A]\nxy=5\nk=a=b\nx=5\n")));
    CVeskIniSection* section = file->FindSection("A");
    ASSERT_NE(section, nullptr);
    VeskString* entry = section->FindEntry("K");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(VeskIniEntryKey(*entry).GetText(), "k");
    EXPECT_STREQ(VeskIniEntryValue(*entry).GetText(), "a=b");
    VeskIniEntrySetValue(*entry, VeskString("c"));
    EXPECT_STREQ(entry->GetText(), "k=c");
    EXPECT_EQ(section->FindEntry("X"), section->GetEntry(2));
    EXPECT_EQ(section->FindEntry("x="), nullptr);
    EXPECT_EQ(section->FindEntry("xyz"), nullptr);
}

TEST(CVeskIniFileTest, ParseAppendsAndReportsAReaderThatDoesNotOpen) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString("data/missing.ini")));
    CMissingReader missing;
    EXPECT_FALSE(file->Parse(missing));
    EXPECT_EQ(IniMessages(*file), "File not found 'data/missing.ini'\n");
    EXPECT_EQ(file->GetSectionCount(), 0);

    CVeskIniStringReader first(VeskString("[A]\nx=1\n"));
    CVeskIniStringReader second(VeskString("y=2\n[B]\n"));
    EXPECT_TRUE(file->Parse(first));
    EXPECT_TRUE(file->Parse(second));
    // Each parse starts without a current section, so the second text's first line has none.
    EXPECT_EQ(IniDump(*file), "[A]\nx=1\n[B]\n");
    EXPECT_EQ(file->GetMessageCount(), 2);
    EXPECT_STREQ(file->GetMessage(1).GetText(), "Syntax error at line 1; setting without section");
}

TEST(CVeskIniFileTest, RepresentativeFileSavesInTheWriterFormAndParsesBackTheSame) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("car.ini"), VeskString(kRepresentative)));
    EXPECT_EQ(file->GetMessageCount(), 0);
    const std::string saved = WriteToText(*file);
    EXPECT_EQ(saved, kRepresentativeSaved);

    CVeskRCPtr<CVeskIniFile> again(new CVeskIniFakeFile(VeskString("car.ini"), VeskString(saved.c_str())));
    EXPECT_EQ(IniDump(*again), IniDump(*file));
    EXPECT_EQ(WriteToText(*again), saved);
}

TEST(CVeskIniFileTest, EmptyFileWritesNothing) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString("e.ini")));
    EXPECT_EQ(WriteToText(*file), "");
    file->GetOrAddSection("S");
    EXPECT_EQ(WriteToText(*file), "[S]\r\n\r\n");
}

TEST(CVeskIniFileTest, WriteReportsAWriterThatFailsAnywhere) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("w.ini"), VeskString("[A]\nx=1\n[B]\ny=2\n")));
    // 0: the writer does not open; 1-6: one of the six lines is refused.
    for (int failing = 0; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        const int before = file->GetMessageCount();
        CFailingWriter writer(failing);
        EXPECT_FALSE(file->Write(writer));
        ASSERT_EQ(file->GetMessageCount(), before + 1);
        EXPECT_STREQ(file->GetMessage(before).GetText(), "Cannot open file 'w.ini'");
        // An opened writer is always closed, so that it can throw away what it has.
        EXPECT_EQ(writer.m_iCloses, failing == 0 ? 0 : 1);
        // Nothing is written after the refused line.
        if (failing > 0) {
            EXPECT_EQ(writer.m_iLines, failing);
        }
    }
    CFailingWriter fine(7);
    EXPECT_TRUE(file->Write(fine));
    EXPECT_EQ(fine.m_iLines, 6);
}

TEST(CVeskIniFileTest, CommentsGoAfterAnEmptyLineLineByLine) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString("c.ini")));
    CVeskIniStringWriter writer;
    EXPECT_TRUE(file->WriteComment(writer, ""));
    EXPECT_TRUE(file->WriteComment(writer, "one\ntwo"));
    EXPECT_STREQ(writer.GetText().GetText(), "\r\n// one\r\n// two\r\n");
}

TEST(CVeskIniFileTest, LongLinesAndManyEntriesSurviveWholly) {
    // Longer than the formatting cap of 2047 characters and more entries than a 16-bit count.
    const VeskString longValue('v', 5000);
    VeskString text("[Big]\r\nlong = ");
    text += longValue;
    text += "\r\n";
    CVeskIniStringWriter source;
    source.WriteLine(text);
    for (int i = 0; i < 70000; ++i) source.WriteLine(VeskString::Format("k%d=%d", i, i));
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("big.ini"), source.GetText()));
    const CVeskIniSection* section = file->FindSection("Big");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetEntryCount(), 70001);
    EXPECT_EQ(section->GetString("long", "") , longValue);
    EXPECT_EQ(section->GetInt("k69999", -1), 69999);
    CVeskIniStringWriter out;
    ASSERT_TRUE(file->Write(out));
    EXPECT_NE(out.GetText().Find(longValue.GetText()), -1);
}

TEST(CVeskIniFileTest, LinesOfEveryLengthSplitAtEveryKindOfLineEnd) {
    // Line ends fall at every offset of the scan steps, and the last line has none.
    const char* const kEnds[] = {"\r\n", "\r", "\n"};
    std::string text = "[S]\n";
    std::string sections = "[S]\n";
    std::string messages;
    int number = 1;
    for (int n = 0; n < 50; ++n) {
        std::string line(static_cast<size_t>(n), static_cast<char>('a' + n % 26));
        if (n >= 3) line[static_cast<size_t>(n / 2)] = '=';
        text += line;
        if (n < 49) text += kEnds[n % 3];
        ++number;
        if (n >= 3) sections += line + "\n";
        if (n == 1 || n == 2) messages += "Syntax error at line " + std::to_string(number) + "; expected '='\n";
    }
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("f"), VeskString(text.c_str())));
    EXPECT_EQ(IniDump(*file), sections);
    EXPECT_EQ(IniMessages(*file), messages);
}

TEST(CVeskIniFileTest, TheTextEndsAtItsFirstNul) {
    const char bytes[] = "[A]\r\nx=1\r\ny=2\0z=3\r\n[B]\r\n";
    VeskString text;
    memcpy(text.GetBufferSetLength(sizeof bytes - 1), bytes, sizeof bytes - 1);
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("f"), text));
    EXPECT_EQ(IniDump(*file), "[A]\nx=1\ny=2\n");
}

namespace {

// The text parsed from the whole (as readers that hold it are) must give what its lines give read
// one by one, messages included; returns the first.
CVeskRCPtr<CVeskIniFile> ParsedBothWays(const VeskString& whole, const std::string& label) {
    CVeskRCPtr<CVeskIniFile> scanned(new CVeskIniFile(VeskString("f")));
    CVeskRCPtr<CVeskIniFile> stepped(new CVeskIniFile(VeskString("f")));
    CVeskIniStringReader wholeReader(whole);
    CLineByLineReader lineReader(whole);
    EXPECT_TRUE(scanned->Parse(wholeReader)) << label;
    EXPECT_TRUE(stepped->Parse(lineReader)) << label;
    EXPECT_EQ(IniDump(*scanned), IniDump(*stepped)) << label;
    EXPECT_EQ(IniMessages(*scanned), IniMessages(*stepped)) << label;
    return scanned;
}

}  // namespace

TEST(CVeskIniFileTest, AWholeTextParsesAsItsLinesOneByOne) {
    // Readers that hold their text are parsed from it directly; the result must be what the
    // lines give when read one by one, wherever the pieces fall against the scan's blocks.
    using namespace std::string_view_literals;
    const std::string_view kPieces[] = {"[S]"sv, "[T"sv,   "]"sv,    "key"sv,  "Key2"sv, " "sv,  "\t"sv,
                                        "="sv,   " = "sv,  "value"sv, "/"sv,    "//c"sv,  "x=1"sv, "\r\n"sv,
                                        "\r\n"sv, "\r"sv,  "\n"sv,   "\xC4"sv, "\0"sv};
    std::minstd_rand random(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int pieces = round < 100 ? round : static_cast<int>(random() % 400);
        for (int i = 0; i < pieces; ++i) {
            const std::string_view piece = kPieces[random() % std::size(kPieces)];
            // NULs are rare, so that most texts run to their end.
            if (piece == "\0"sv && random() % 8 != 0) continue;
            text.append(piece);
        }
        VeskString whole;
        if (!text.empty()) memcpy(whole.GetBufferSetLength(static_cast<int>(text.size())), text.data(), text.size());
        ParsedBothWays(whole, "round " + std::to_string(round));
        if (HasFailure()) return;
    }
}

TEST(CVeskIniFileTest, SettingsOfEveryLengthAndSpellingKeepTheirTexts) {
    // Keys and values around the parser's 16-byte copy steps, spelled with no blanks, one or
    // several around the '=' and after the value, the last ones of each text within 16 bytes of
    // its end (where the parser copies exactly), with and without a final line end.
    const char* const kAround[] = {"=", " = ", "\t=\t", "  =", "=  \t", " =\t ", " ="};
    const char* const kAfter[] = {"", " ", "\t \t"};
    for (const size_t keyLength : {1, 15, 16, 17, 32, 33}) {
        for (const size_t valueLength : {0, 1, 15, 16, 17, 31, 32, 33, 48}) {
            std::string text = "[S]\r\n";
            std::string sections = "[S]\n";
            for (int i = 0; i < 2 * static_cast<int>(std::size(kAround)); ++i) {
                const std::string key(keyLength, static_cast<char>('a' + i));
                const std::string value(valueLength, static_cast<char>('0' + i % 10));
                text += key + kAround[i % std::size(kAround)] + value + kAfter[i % std::size(kAfter)];
                if (i + 1 < 2 * static_cast<int>(std::size(kAround)) || keyLength % 2 == 0) text += "\r\n";
                sections += key + "=" + value + "\n";
            }
            const std::string label = std::to_string(keyLength) + " " + std::to_string(valueLength);
            EXPECT_EQ(IniDump(*ParsedBothWays(VeskString(text.c_str()), label)), sections) << label;
        }
    }
}

TEST(CVeskIniFileTest, LongRunsOfSettingsKeepTheirOrder) {
    // Sections of every size around the parser's batches of settings, broken by comments, blank
    // lines and settings that start with a blank (which take the parser's other way).
    std::string text;
    int expected = 0;
    for (int size : {0, 1, 63, 64, 65, 128, 130, 200}) {
        text += "[Section" + std::to_string(size) + "]\r\n";
        for (int i = 0; i < size; ++i) {
            if (i % 50 == 49) text += "// note\r\n";
            if (i % 70 == 69) text += "\r\n";
            text += (i % 90 == 89 ? " key" : "key") + std::to_string(i) + " = " + std::to_string(size * 1000 + i) + "\r\n";
        }
        expected += size;
    }
    const CVeskRCPtr<CVeskIniFile> scanned = ParsedBothWays(VeskString(text.c_str()), "sections");
    int entries = 0;
    for (int s = 0; s < scanned->GetSectionCount(); ++s) entries += scanned->GetSection(s)->GetEntryCount();
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(scanned->GetInt("Section130", "key129", -1), 130129);
    EXPECT_EQ(scanned->GetInt("Section65", "key64", -1), 65064);
    EXPECT_EQ(scanned->GetInt("Section200", "key89", -1), 200089);
}

TEST(CVeskIniFileTest, EntriesAddedAfterParsingLeaveOtherSectionsAlone) {
    // Sections parsed one after the other, a name used twice, and enough settings to fill more
    // than one of the parser's lists; keys are then added to each section in turn.
    std::string text;
    std::string expected;
    for (int s = 0; s < 40; ++s) {
        const std::string name = "[S" + std::to_string(s % 30) + "]";
        text += name + "\r\n";
        expected += name + "\n";
        for (int i = 0; i < 20 + s; ++i) {
            if (i == 10) text += "// note\r\n";
            const std::string setting = "k" + std::to_string(i) + "=" + std::to_string(s * 100 + i);
            text += setting + "\r\n";
            expected += setting + "\n";
        }
    }
    CVeskIniStringReader reader{VeskString(text.c_str())};
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString("f")));
    ASSERT_TRUE(file->Parse(reader));
    ASSERT_EQ(IniDump(*file), expected);
    for (int s = 0; s < file->GetSectionCount(); ++s) {
        CVeskIniSection* section = file->GetSection(s);
        EXPECT_EQ(section->GetIntOrAdd("added", -s), -s);
        EXPECT_EQ(section->GetIntOrAdd("k0", -1), s * 100);
    }
    // Every section ends in its added key; the rest stands as parsed.
    std::string withAdded;
    for (int s = 0, at = 0; s < 40; ++s) {
        const size_t next = expected.find('[', at + 1);
        withAdded += expected.substr(at, next == std::string::npos ? std::string::npos : next - at);
        withAdded += "added=" + std::to_string(-s) + "\n";
        at = static_cast<int>(next);
    }
    EXPECT_EQ(IniDump(*file), withAdded);
    EXPECT_EQ(file->GetInt("S5", "k24", -1), 524);
    EXPECT_EQ(file->GetInt("S5", "added", 1), -5);
}
