#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniLineScanner.h"

namespace CVeskIniLineScannerTestFile {

namespace {

struct Line {
    size_t start;
    size_t end;
    ptrdiff_t equals;  // -1: none
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* out) { *out << "{" << l.start << ", " << l.end << ", " << l.equals << "}"; }

// The lines of the text by a byte-by-byte walk: CR LF, a lone CR or LF ends a line, the first
// NUL ends the text.
std::vector<Line> WalkedLines(const std::string& text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (text[at] != '\0') {
        Line line{at, at, -1};
        while (text[line.end] != '\r' && text[line.end] != '\n' && text[line.end] != '\0') {
            if (text[line.end] == '=' && line.equals < 0) line.equals = static_cast<ptrdiff_t>(line.end);
            ++line.end;
        }
        lines.push_back(line);
        if (text[line.end] == '\0') break;
        at = line.end + 1 + (text[line.end] == '\r' && text[line.end + 1] == '\n');
    }
    return lines;
}

// The same lines through the scanner, over a copy that ends exactly at the terminating NUL, so
// that the sanitizer sees any read beyond it.
std::vector<Line> ScannedLines(const std::string& text) {
    const size_t length = text.size();
    std::unique_ptr<char[]> bytes(new char[length + 1]);
    memcpy(bytes.get(), text.data(), length);
    bytes[length] = '\0';
    const char* base = bytes.get();
    CVeskIniLineScanner scanner(base, length);
    std::vector<Line> lines;
    for (const char* line = base; *line != '\0';) {
        const char* equals = nullptr;
        const char* end = scanner.LineEnd(line, equals);
        lines.push_back({static_cast<size_t>(line - base), static_cast<size_t>(end - base), equals ? equals - base : -1});
        if (*end == '\0') break;
        line = end + 1 + (end[0] == '\r' && end[1] == '\n');
    }
    return lines;
}

}  // namespace

TEST(CVeskIniLineScannerTest, FindsTheLinesAndTheirFirstEqualsAsAPlainWalk) {
    // Every byte kind the scanner marks or must not mark, in random mixes and lengths that put
    // lines, '=' and line ends on both sides of the block borders (64 bytes).
    const char kBytes[] = {'a', 'b', ' ', '\t', '=', '=', ']', '[', '\r', '\n', '\0', '\xC4'};
    std::minstd_rand random(7);
    for (int round = 0; round < 600; ++round) {
        const size_t length = round < 300 ? static_cast<size_t>(round) : random() % 1000;
        // Few NULs, so that most texts run to their end.
        const size_t kinds = random() % 4 == 0 ? sizeof kBytes : sizeof kBytes - 1;
        std::string text(length, 'a');
        for (char& c : text) c = kBytes[random() % kinds];
        ASSERT_EQ(ScannedLines(text), WalkedLines(text)) << "round " << round;
    }
}

TEST(CVeskIniLineScannerTest, LinesAndSignsAtTheBlockBorders) {
    // One long line whose '=' and end fall on each side of a border, and lines that start on one.
    struct Case {
        size_t equalsAt;
        size_t endAt;
        const char* end;
    };
    for (const Case& c : {Case{62, 63, "\r\n"}, Case{63, 64, "\r\n"}, Case{64, 65, "\n"}, Case{0, 127, "\r"},
                          Case{127, 128, "\r\n"}, Case{63, 200, "\n"}, Case{130, 191, "\r\n"}}) {
        std::string text(c.endAt, 'k');
        text[c.equalsAt] = '=';
        text += c.end;
        text += "x=1\r\n\r\ny";
        EXPECT_EQ(ScannedLines(text), WalkedLines(text)) << c.equalsAt << " " << c.endAt;
    }
    EXPECT_TRUE(ScannedLines("").empty());
    EXPECT_EQ(ScannedLines(std::string(64, '=')), (std::vector<Line>{{0, 64, 0}}));
    EXPECT_EQ(ScannedLines(std::string("a=b\0c=d", 7)), (std::vector<Line>{{0, 3, 1}}));
}

TEST(CVeskIniLineScannerTest, EveryByteValueIsMarkedAlikeByBothWaysOfMarking) {
    // Each byte value once inside a setting, at every offset within a block, read by the widest
    // marking this processor has and by the baseline one: only CR, LF and NUL end a line and
    // only '=' is a sign, whatever the other bits of a byte are.
    struct Restore {
        ~Restore() { CVeskIniLineScanner::UseWidestMarks(true); }
    } restore;
    for (const bool widest : {true, false}) {
        CVeskIniLineScanner::UseWidestMarks(widest);
        for (int value = 0; value < 256; ++value) {
            for (size_t offset = 0; offset < 64; offset += 7) {
                std::string text(offset, 'k');
                text += static_cast<char>(value);
                text += "k=v\r\nnext=1";
                text.append(64 - offset % 64, 'x');
                ASSERT_EQ(ScannedLines(text), WalkedLines(text)) << widest << " " << value << " " << offset;
            }
        }
    }
}

}  // namespace CVeskIniLineScannerTestFile
