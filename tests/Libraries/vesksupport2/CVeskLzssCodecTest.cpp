/*
 * Checks CVeskLzssCodec, whose streams hold literal bytes below 248 and codes 248 to 255 for
 * escapes, runs and forward or mirrored copies, and CVeskPackedText, which packs texts with it.
 * Encode and Decode run the codec into buffers of exact size. ReferenceDecode and CheckInvariants
 * walk the code table one byte at a time, AnyCodes writes valid streams of every code kind and
 * Filler supplies plain literals. The tests pin exact packed bytes for worked examples, round-trip
 * random data, expect refusal of incompressible and damaged input, and check that Decode leaves
 * every destination byte past its output untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "Libraries/vesksupport2/CVeskPackedText.h"
#include "tests/support/LzssInstructionSets.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Turns a string's characters into bytes, so inputs can be written as text and joined with
// operator+.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes the left side by value, appends the right side to that copy and returns it.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Packs into a buffer of exactly length + 4 bytes, the room the encoder is promised, so that the
// sanitizer sees any write beyond it.
int Encode(const Bytes& in, Bytes* out) {
    // Encode returns the packed length, or -1 when packing does not shorten the input. On success
    // the buffer is cut to the packed bytes; on -1 the caller gets the whole zero-filled buffer.
    Bytes buffer(in.size() + 4);
    CVeskLzssCodec codec;
    const int n = codec.Encode(buffer.data(), in.data(), static_cast<int>(in.size()));
    if (n >= 0) buffer.resize(static_cast<size_t>(n));
    *out = buffer;
    return n;
}

int Decode(const Bytes& packed, size_t capacity, Bytes* out) {
    // The decoder gets exactly capacity bytes of room, so passing the expected size tests an exact
    // fit.
    Bytes buffer(capacity);
    CVeskLzssCodec codec;
    const int n = codec.Decode(buffer.data(), static_cast<int>(capacity), packed.data(), static_cast<int>(packed.size()));
    if (n >= 0) buffer.resize(static_cast<size_t>(n));
    *out = buffer;
    return n;
}

// Bytes below 240 with no runs, repeats or mirrored repeats of 4 bytes, for spacing matches apart.
Bytes Filler(size_t n, unsigned seed) {
    // A seeded generator gives the same bytes for the same seed. Every value is below 240 and so
    // below the code bytes, which means filler appended to a stream decodes as itself byte for
    // byte. A value equal to the one before is drawn again.
    std::mt19937 rng(seed);
    Bytes f;
    while (f.size() < n) {
        const unsigned char b = static_cast<unsigned char>(rng() % 240);
        if (!f.empty() && f.back() == b) continue;
        f.push_back(b);
    }
    return f;
}

// Walks a packed stream and checks the promises the encoder makes to incremental decoders.
void CheckInvariants(const Bytes& s) {
    // q is the read position in the stream and p the number of output bytes the codes so far
    // produce, so each copy's distance is checked against the output that exists when the copy
    // runs.
    size_t q = 0;
    size_t p = 0;
    while (q < s.size()) {
        const unsigned c = s[q++];
        // Bytes below 248 are literals worth one output byte; everything from 248 up is a code.
        if (c < 248) {
            ++p;
        } else if (c == 255) {
            // An escape is expected only before a byte that would otherwise read as a code.
            ASSERT_GE(s[q], 248) << "escape used for a plain byte";
            ++q;
            ++p;
        } else if (c == 250) {
            ++q;
            p += 3;
        } else if (c == 254) {
            // Code 254 carries its byte and then an 8-bit count, which must be at least 4.
            const unsigned n = s[q + 1];
            ASSERT_GE(n, 4u);
            q += 2;
            p += n;
        } else if (c == 253) {
            // Code 253 carries its byte and then a 16-bit little-endian count, used only above 255
            // and up to 1,024, so 2,000 equal bytes take two codes, 1,024 and 976.
            const unsigned n = s[q + 1] | (s[q + 2] << 8);
            ASSERT_GT(n, 255u);
            ASSERT_LE(n, 1024u);
            q += 3;
            p += n;
        } else {
            // Codes 251 and 249 carry an 8-bit distance; 252 and 248 carry a 16-bit little-endian
            // one that must exceed 255. An 8-bit count follows in all four.
            unsigned d;
            if (c == 251 || c == 249) {
                d = s[q++];
            } else {
                d = s[q] | (s[q + 1] << 8);
                q += 2;
                ASSERT_GT(d, 255u) << "16-bit distance used for a short one";
            }
            const unsigned n = s[q++];
            ASSERT_GE(n, 4u);
            ASSERT_LT(d, 1024u);
            // A forward copy reads upward from p - d. n <= d keeps it from reading bytes it writes
            // itself, and d < p keeps its source past index 0; at p = 5, distance 4 starts reading
            // at index 1.
            if (c == 251 || c == 252) {
                ASSERT_LE(n, d) << "forward copy overlaps its source";
                ASSERT_LT(d, p) << "copy from index 0";
            } else {
                // A mirrored copy reads n bytes downward from p - d, the lowest at p - d - n + 1.
                // d + n - 1 < p keeps that index above 0, and d + n < 1024 bounds how far back it
                // lies.
                ASSERT_LE(n, d);
                ASSERT_LT(d + n, 1024u);
                ASSERT_LT(d + n - 1, p) << "mirrored copy reaches index 0";
            }
            p += n;
        }
    }
}


// The code table read one byte at a time, for checking the decoder's whole-word paths against.
// Returns the bytes of a stream whose codes all keep the limits the decoder checks.
Bytes ReferenceDecode(const Bytes& s) {
    // Appends to out code by code, with no bounds checks, which is why it is given only streams
    // that keep the limits.
    Bytes out;
    size_t q = 0;
    while (q < s.size()) {
        const unsigned c = s[q++];
        if (c < 248) {
            out.push_back(static_cast<unsigned char>(c));
        } else if (c == 255) {
            out.push_back(s[q++]);
        } else if (c == 250 || c == 254 || c == 253) {
            const unsigned char b = s[q++];
            size_t n = 3;
            if (c == 254) n = s[q++];
            if (c == 253) {
                n = s[q] | (s[q + 1] << 8);
                q += 2;
            }
            out.insert(out.end(), n, b);
        } else {
            size_t d = s[q++];
            if (c == 252 || c == 248) d |= static_cast<size_t>(s[q++]) << 8;
            const size_t n = s[q++];
            // The source starts d bytes back from the current end. Forward copies read upward and
            // may read bytes this same copy has just appended, so 'a' then 251 1 5 gives six a's.
            // Mirrored copies read downward from the same start.
            const size_t from = out.size() - d;
            for (size_t j = 0; j < n; ++j) {
                out.push_back(c == 251 || c == 252 ? out[from + j] : out[from - j]);
            }
        }
    }
    return out;
}

// A stream of n or more output bytes with codes of every kind within the decoder's limits, the
// lengths and distances near the edges of whole-word copies weighted up: distances below 16 and
// 32, copies and runs of 1 to 40 bytes, empty codes, forward copies overlapping their source, and
// long literal runs. Of the copies that would be mirrored, one in mirroredOneIn is (the rest go
// forward, never overlapping), as in binary data, where mirrored copies are rare.
Bytes AnyCodes(size_t n, unsigned seed, int mirroredOneIn = 1) {
    // p counts the output the codes produce, and the loop stops once it reaches n, so the last
    // code may go past n.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One draw in eight spans the whole 0 to 255, the rest 0 to 40, all capped at most, so
    // zero-length codes come up as well.
    auto length = [&](int most) { return std::min(most, pick(0, 7) == 0 ? pick(0, 255) : pick(0, 40)); };
    Bytes s;
    size_t p = 0;
    while (p < n) {
        const int kind = pick(0, 9);
        // The first 40 output bytes are always literals, so every copy has bytes behind it. Kind 0
        // writes 1 to 40 literals, kinds 1 and 2 write 1 to 4.
        if (kind <= 2 || p < 40) {
            for (int j = pick(1, kind == 0 ? 40 : 4); j > 0; --j) {
                const int b = pick(0, 255);
                // Literal values from 248 up are preceded by the 255 escape so they do not read as
                // codes.
                if (b >= 248) s.push_back(255);
                s.push_back(static_cast<unsigned char>(b));
                ++p;
            }
        } else if (kind == 3) {
            // r chooses the 3-byte run 250 (0), a 254 run of 0 to 40 (1 or 2), or always the 253
            // form with 0 to 1,024 (3). Form 253 therefore also carries counts at or below 255,
            // which the encoder would put in 254.
            const int r = pick(0, 3);
            const int count = r == 0 ? 3 : r == 3 ? pick(0, 1024) : pick(0, 40);
            if (r == 0) {
                s.insert(s.end(), {250, static_cast<unsigned char>(pick(0, 255))});
            } else if (count <= 255 && r != 3) {
                s.insert(s.end(), {254, static_cast<unsigned char>(pick(0, 255)), static_cast<unsigned char>(count)});
            } else {
                s.insert(s.end(), {253, static_cast<unsigned char>(pick(0, 255)), static_cast<unsigned char>(count & 0xFF),
                                   static_cast<unsigned char>(count >> 8)});
            }
            p += static_cast<size_t>(count);
        } else {
            // Kinds 4 to 9 are copies; only 8 and 9 may be mirrored, and with mirroredOneIn above
            // 1 most of those go forward instead.
            const bool mirrored = kind >= 8 && pick(1, mirroredOneIn) == 1;
            const int most = static_cast<int>(std::min<size_t>(p, 1023));
            // One distance in three is drawn within 34, so the short distances around 16 and 32
            // come up often. d never exceeds p or 1023.
            const int d = pick(0, 2) == 0 ? pick(1, std::min(most, 34)) : pick(1, most);
            int count = length(255);
            // The mirrored caps keep count <= d and d + count <= 1023, and keep the lowest index
            // read, p - d - count + 1, at 0 or above. For example, p = 50 and d = 45 allow at most
            // 6.
            if (mirrored) count = std::min({count, d, 1023 - d, static_cast<int>(p) - d + 1});
            if (!mirrored && mirroredOneIn > 1) count = std::min(count, d);  // no overlaps either
            // Distances above 255 need the 16-bit form; one short distance in ten takes it too.
            const bool wide = d > 255 || pick(0, 9) == 0;
            s.push_back(static_cast<unsigned char>(mirrored ? (wide ? 248 : 249) : (wide ? 252 : 251)));
            s.push_back(static_cast<unsigned char>(d & 0xFF));
            if (wide) s.push_back(static_cast<unsigned char>(d >> 8));
            s.push_back(static_cast<unsigned char>(count));
            p += static_cast<size_t>(count);
        }
    }
    return s;
}

}  // namespace

TEST(VeskLzssCodec, WorkedExamplesPackByteForByteAndUnpackBack) {
    const Bytes filler = Filler(300, 7);
    struct Case {
        const char* what;
        Bytes in;
        int result;     // -1: packing gains nothing
        Bytes packed;
    };
    // Worked numbers: a run of 300 is 44 + 1 * 256. The mirrored copy sits after 11 bytes and
    // reads indexes 7 down to 4, giving hgfe. The 16-bit forward copy at output 306 reaches back
    // to index 1, distance 305 = 49 + 256; the mirrored one starts at E, index 5, distance 301 =
    // 45 + 256. In abcdabcd the only source is index 0, which the encoder never copies from.
    const Case cases[] = {
        {"3 equal bytes then others", B("aaaxyz12345"), 10, Bytes{250, 'a'} + B("xyz12345")},
        {"a run of 200", Bytes(200, 'q') + B("xyz"), 6, Bytes{254, 'q', 200} + B("xyz")},
        {"a run of 300", Bytes(300, 7), 4, Bytes{253, 7, 44, 1}},
        {"runs stop at 1,024", Bytes(2000, 'r'), 8, Bytes{253, 'r', 0, 4, 253, 'r', 208, 3}},
        {"high bytes are escaped", Bytes(10, 'a') + Bytes{0xFA, 'b', 0xF8}, 8,
         Bytes{254, 'a', 10, 255, 0xFA, 'b', 255, 0xF8}},
        {"forward copy", B("xabcdabcd"), 8, B("xabcd") + Bytes{251, 4, 4}},
        {"no match from index 0", B("abcdabcd"), -1, {}},
        {"no repetition", B("abcdefghijklmnop"), -1, {}},
        {"mirrored copy", B("abcdefghXYZhgfedcbaQ"), 19, B("abcdefghXYZ") + Bytes{249, 4, 4} + B("dcbaQ")},
        {"forward copy with a 16-bit distance", B("x") + B("WXYZV") + filler + B("WXYZV"), 310,
         B("x") + B("WXYZV") + filler + Bytes{252, 49, 1, 5}},
        {"mirrored copy with a 16-bit distance", B("x") + B("ABCDE") + filler + B("EDCBA"), 310,
         B("x") + B("ABCDE") + filler + Bytes{248, 45, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes packed;
        // Encode must return exactly the expected packed size; refused cases have no bytes to
        // compare.
        ASSERT_EQ(Encode(c.in, &packed), c.result);
        if (c.result < 0) continue;
        EXPECT_EQ(packed, c.packed);
        Bytes unpacked;
        // The room given is exactly the input size, so unpacking must fit with nothing to spare.
        EXPECT_EQ(Decode(packed, c.in.size(), &unpacked), static_cast<int>(c.in.size()));
        EXPECT_EQ(unpacked, c.in);
    }
    Bytes none;
    // Empty input packs to 0 bytes rather than being refused.
    EXPECT_EQ(Encode({}, &none), 0);
}

TEST(VeskLzssCodec, RandomCompressibleDataRoundTrips) {
    std::mt19937 rng(20240601);
    // The words include bytes 249 and 254, which must be escaped, and the mirrored pairs abc/cba
    // and Track/kcarT, which give mirrored copies something to find.
    const std::vector<std::string> words = {"Section", "Key=", "1.0", "\r\n", "[", "]", "Value", "\xF9\xFE",
                                            "abc", "cba", " ", "0000", "Track", "kcarT"};
    for (int round = 0; round < 60; ++round) {
        // The first 50 rounds stay within 3,000 bytes; the last 10 reach 40,000, far beyond any
        // copy distance.
        const size_t size = 1 + rng() % (round < 50 ? 3000 : 40000);
        Bytes in;
        while (in.size() < size) {
            const unsigned pick = rng() % 20;
            if (pick < 14) {
                const std::string& w = words[pick];
                in.insert(in.end(), w.begin(), w.end());
            } else if (pick < 16) {
                in.insert(in.end(), 1 + rng() % 700, static_cast<unsigned char>(rng()));
            } else {
                in.push_back(static_cast<unsigned char>(rng()));
            }
        }
        in.resize(size);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(size) + " bytes");
        Bytes packed;
        const int n = Encode(in, &packed);
        // Beyond 200 bytes this mix is expected always to pack; smaller inputs may be refused.
        if (size > 200) {
            ASSERT_GT(n, 0);
        }
        if (n < 0) continue;
        ASSERT_LT(static_cast<size_t>(n), size);
        // Every stream the encoder writes must also keep the limits CheckInvariants walks.
        CheckInvariants(packed);
        Bytes unpacked;
        ASSERT_EQ(Decode(packed, size, &unpacked), static_cast<int>(size));
        ASSERT_EQ(unpacked, in);
    }
}

TEST(VeskLzssCodec, IncompressibleDataIsRefusedWithinTheDestination) {
    std::mt19937 rng(99);
    for (size_t size : {1u, 2u, 5u, 100u, 5000u}) {
        Bytes in(size);
        for (auto& b : in) b = static_cast<unsigned char>(rng());
        Bytes packed;
        // Random bytes do not pack, and Encode's buffer is only 4 bytes longer than the input, so
        // the refusal must come without writing past it.
        EXPECT_EQ(Encode(in, &packed), -1) << size;
    }
}

TEST(VeskLzssCodec, DamagedStreamsAreRefused) {
    struct Case {
        const char* what;
        Bytes stream;
        size_t capacity;
        int result;
        Bytes out;
    };
    // Each damaged stream is cut inside a code, copies from before index 0 or from distance 0, or
    // needs more room than capacity. For example, 'a','b',251,3,2 copies from 2 - 3 = -1, and
    // 'a','b','c',249,2,3 reads indexes 1, 0 and -1. In the last three cases, 'a',251,1,5 repeats
    // its one byte, and 'a','b',249,1,2 reads b then a to give abba in exactly 4 bytes.
    const Case cases[] = {
        {"escape cut short", Bytes{'a', 255}, 16, -1, {}},
        {"run cut short", Bytes{254, 'a'}, 16, -1, {}},
        {"long run cut short", Bytes{253, 'a', 1}, 16, -1, {}},
        {"triple cut short", Bytes{250}, 16, -1, {}},
        {"copy cut short", Bytes{'a', 'b', 251, 1}, 16, -1, {}},
        {"long copy cut short", Bytes{'a', 252, 1, 0}, 16, -1, {}},
        {"mirrored copy cut short", Bytes{'a', 249, 1}, 16, -1, {}},
        {"long mirrored copy cut short", Bytes{'a', 248, 1}, 16, -1, {}},
        {"copy from before the start", Bytes{'a', 'b', 251, 3, 2}, 16, -1, {}},
        {"long copy from before the start", Bytes{'a', 252, 0, 1, 4}, 16, -1, {}},
        {"copy from distance 0", Bytes{'a', 251, 0, 2}, 16, -1, {}},
        {"mirrored copy reaching before the start", Bytes{'a', 'b', 'c', 249, 2, 3}, 16, -1, {}},
        {"mirrored copy from distance 0", Bytes{'a', 249, 0, 1}, 16, -1, {}},
        {"run past the output", Bytes{253, 'a', 44, 1}, 100, -1, {}},
        {"copy past the output", Bytes{'a', 'b', 'c', 'd', 251, 4, 4}, 6, -1, {}},
        {"literal past the output", Bytes{'x'}, 0, -1, {}},
        {"escape past the output", Bytes{'x', 255, 250}, 1, -1, {}},
        // Streams the encoder would not write but that are safe to unpack.
        {"empty copy and run", Bytes{251, 9, 0, 254, 'a', 0}, 4, 0, {}},
        {"copy overlapping its source", Bytes{'a', 251, 1, 5}, 6, 6, B("aaaaaa")},
        {"exact fit", Bytes{'a', 'b', 249, 1, 2}, 4, 4, B("abba")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(Decode(c.stream, c.capacity, &out), c.result);
        // Output is compared only for streams Decode accepts.
        if (c.result >= 0) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(VeskPackedText, ShortOrIncompressibleTextsStayRawAndAllUnpack) {
    std::mt19937 rng(5);
    std::string noise(400, ' ');
    // 400 printable characters drawn at random do not pack.
    for (char& c : noise) c = static_cast<char>('!' + rng() % 90);
    std::string ini;
    // Forty short sections that repeat four names are plain INI text that packs well.
    for (int i = 0; i < 40; ++i) ini += "[Car" + std::to_string(i % 4) + "]\r\nMass=1200\r\nGrip=0.95\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool packed;
    };
    // Lengths count the NUL: 31 a's make 32 bytes and stay raw, while 32 a's make 33 and pack.
    const Case cases[] = {
        {"empty", "", false},
        {"32 bytes with the NUL, compressible", std::string(31, 'a'), false},
        {"33 bytes with the NUL, compressible", std::string(32, 'a'), true},
        {"incompressible", noise, false},
        {"an INI text", ini, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int length = static_cast<int>(c.text.size()) + 1;
        CVeskPackedText text(c.text.c_str(), length);
        EXPECT_EQ(text.IsPacked(), c.packed);
        EXPECT_EQ(text.GetUnpackedLength(), length);
        if (c.packed) {
            EXPECT_LT(text.GetStoredLength(), length);
        } else {
            EXPECT_EQ(text.GetStoredLength(), length);
        }
        std::vector<char> out(static_cast<size_t>(length));
        ASSERT_TRUE(text.Unpack(out.data(), length));
        EXPECT_EQ(std::string(out.data()), c.text);
        // Room one byte short of the unpacked length is refused, whether the text is raw or
        // packed.
        EXPECT_FALSE(text.Unpack(out.data(), length - 1));
        const VeskString whole = text.GetText();
        // GetText's length leaves out the NUL.
        EXPECT_EQ(whole.GetLength(), length - 1);
        EXPECT_EQ(std::string(whole.GetText()), c.text);
    }
}

TEST(VeskLzssCodec, DecodeWritesNothingPastTheBytesItDecodes) {
    // Text from an alphabet that leaves out the marker byte, with literal runs, runs, forward and
    // mirrored copies of every length the encoder writes.
    std::mt19937 rng(27);
    // Input bytes are letters, '0' + 0 to 59 (48 to 107) and copies of earlier bytes, so 0xEE
    // never occurs and the first marker shows where decoding stopped.
    Bytes in;
    while (in.size() < 6000) {
        const unsigned pick = rng() % 8;
        if (pick < 3 && in.size() > 300) {
            // back is 4 to 253. n <= back - 3 keeps forward copies clear of their own output, and
            // n <= from keeps mirrored reads at from - j at index 0 or above.
            const size_t back = 4 + rng() % 250;
            const size_t from = in.size() - back;
            const size_t n = std::min<size_t>(4 + rng() % std::min<size_t>(back - 3, 252), from);
            for (size_t j = 0; j < n; ++j) {
                const unsigned char b = pick == 0 ? in[from - j] : in[from + j];
                in.push_back(b);
            }
        } else if (pick == 3) {
            in.insert(in.end(), 3 + rng() % 40, static_cast<unsigned char>('a' + rng() % 26));
        } else {
            for (unsigned j = rng() % 20; j > 0; --j) in.push_back(static_cast<unsigned char>('0' + rng() % 60));
        }
    }
    Bytes packed;
    // The input must pack, or there would be no stream to cut.
    ASSERT_GT(Encode(in, &packed), 0);
    constexpr unsigned char kMarker = 0xEE;
    ForEachLzssInstructionSet([&] {
        // Cuts are made at every length up to 64, then at every 7th byte.
        for (size_t cut = 1; cut <= packed.size(); cut += cut < 64 ? 1 : 7) {
            SCOPED_TRACE(cut);
            const Bytes part(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
            // The 40 bytes past the input's size are spare room and must end up still holding the
            // marker.
            Bytes out(in.size() + 40, kMarker);
            const int n = CVeskLzssCodec().Decode(out.data(), static_cast<int>(out.size()), part.data(),
                                                  static_cast<int>(part.size()));
            // Whether the cut stream is refused or not, the buffer holds a prefix of the data and then
            // nothing but the marker.
            size_t decoded = 0;
            while (decoded < in.size() && out[decoded] != kMarker) ++decoded;
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(decoded), in.begin()));
            ASSERT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(decoded), out.end(), kMarker),
                      static_cast<std::ptrdiff_t>(out.size() - decoded));
            // An accepted prefix must report exactly the bytes written before the first marker.
            if (n >= 0) {
                EXPECT_EQ(static_cast<size_t>(n), decoded);
            }
            if (cut == packed.size()) {
                EXPECT_EQ(n, static_cast<int>(in.size()));
            }
        }
    });
}

TEST(VeskLzssCodec, DecodeAgreesWithTheCodeTableOnStreamsOfEveryKind) {
    constexpr unsigned char kMarker = 0xEE;
    ForEachLzssInstructionSet([&] {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            // Seeds 1 to 3 give 3,000-byte streams and 4 to 8 give 60,000-byte ones. Seeds 7 and 8
            // mirror one copy in 60 and never overlap forward copies.
            const Bytes stream = AnyCodes(seed <= 3 ? 3000 : 60000, seed, seed <= 6 ? 1 : 60);
            const Bytes expected = ReferenceDecode(stream);
            // Whole, and cut at points across the stream (a cut stream is refused, or unpacks to a
            // prefix when the cut falls between codes); the destination has room to spare past the
            // data, which must keep its own bytes.
            for (size_t cut = stream.size(); cut > 0; cut -= std::min(cut, cut > stream.size() - 80 ? size_t(1) : size_t(997))) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", cut " + std::to_string(cut));
                // 64 spare bytes past the expected output must keep the marker.
                Bytes out(expected.size() + 64, kMarker);
                const int n = CVeskLzssCodec().Decode(out.data(), static_cast<int>(out.size()), stream.data(),
                                                      static_cast<int>(cut));
                // The whole stream must give every byte. A cut stream that is accepted must have
                // written its n bytes; one that is refused is credited with the leading bytes that
                // match, and everything after them must still be marker.
                size_t decoded = expected.size();
                if (cut == stream.size()) {
                    ASSERT_EQ(n, static_cast<int>(expected.size()));
                } else {
                    decoded = n >= 0 ? static_cast<size_t>(n) : 0;
                    if (n < 0) {
                        while (decoded < expected.size() && out[decoded] == expected[decoded]) ++decoded;
                    }
                }
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(decoded), expected.begin()));
                ASSERT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(decoded), out.end(), kMarker),
                          static_cast<std::ptrdiff_t>(out.size() - decoded));
            }
        }
    });
}

TEST(VeskLzssCodec, CodeBytesAmongArgumentsAreToldApartAtEveryOffset) {
    // Codes whose arguments are themselves 248-255, escapes in chains, long copies and runs and a
    // long literal run, shifted across every position of the decoder's 64-byte blocks.
    const Bytes codes[] = {
        {255, 255, 255, 248, 255, 250},  // escaped code bytes back to back
        {254, 255, 250},                 // 250 copies of 255
        {253, 252, 0x04, 0x01},          // 260 copies of 252
        {250, 249},
        {251, 250, 200},                 // distances and counts of 248-255
        {252, 0xF9, 0x03, 250},
        {249, 200, 252},
        {248, 0xFF, 0x02, 251},
        Bytes(40, 'x'),
    };
    Bytes head;
    // 1,100 literals cycling through 0 to 240 give every copy in codes a source, including
    // distance 1017.
    for (int i = 0; i < 1100; ++i) head.push_back(static_cast<unsigned char>(i % 241));
    ForEachLzssInstructionSet([&] {
        for (size_t shift = 0; shift < 64; ++shift) {
            for (size_t first = 0; first < std::size(codes); ++first) {
                // Trimming shift bytes off the head moves where the codes begin by one byte per
                // step.
                Bytes stream(head.begin(), head.end() - static_cast<std::ptrdiff_t>(shift));
                // The code sequences are rotated so that each one goes first once.
                for (size_t k = 0; k < std::size(codes); ++k) stream = stream + codes[(first + k) % std::size(codes)];
                // Literals after the codes keep them from ending the stream.
                stream = stream + Filler(300, static_cast<unsigned>(shift));
                const Bytes expected = ReferenceDecode(stream);
                Bytes out;
                // The room is exactly the expected size, so any overrun or shortfall fails.
                ASSERT_EQ(Decode(stream, expected.size(), &out), static_cast<int>(expected.size()))
                    << "shift " << shift << ", first " << first;
                ASSERT_EQ(out, expected) << "shift " << shift << ", first " << first;
            }
        }
    });
}

TEST(VeskLzssCodec, LongLiteralRunsUnpackWithinTheDestination) {
    // Runs of literals far longer than the decoder's stretches of whole pieces, between codes and
    // at the end of the stream; the destination has room to spare, which keeps its own bytes.
    const Bytes codes = AnyCodes(3000, 11);
    const Bytes literals = Filler(30000, 12);
    // The third stream ends with a copy, 251 200 100, straight after the long literal run.
    const Bytes streams[] = {codes + literals + codes, codes + literals, codes + literals + Bytes{251, 200, 100}};
    constexpr unsigned char kMarker = 0xEE;
    ForEachLzssInstructionSet([&] {
        for (const Bytes& stream : streams) {
            const Bytes expected = ReferenceDecode(stream);
            Bytes out(expected.size() + 100, kMarker);
            ASSERT_EQ(CVeskLzssCodec().Decode(out.data(), static_cast<int>(out.size()), stream.data(),
                                              static_cast<int>(stream.size())),
                      static_cast<int>(expected.size()));
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
            // Every one of the 100 spare bytes must still hold the marker.
            ASSERT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(expected.size()), out.end(), kMarker), 100);
        }
    });
}

TEST(VeskLzssCodec, DamagedStreamsLeaveTheDestinationPastTheDecodedBytesAlone) {
    // A code breaking the limits lands around the ends of the stretches of destination the decoder
    // copies aside. After it comes no input, a little (the fast path stops a piece short of the
    // damage and the checked path meets it) or plenty (the fast path meets it). The destination
    // holds a pattern that differs from one stretch to the next, so that a byte put back from the
    // wrong place shows.
    struct Damage {
        const char* what;
        Bytes code;
    };
    // Distance 0 has no source. 0x0400 is distance 1024. The mirrored copy has 1020 + 8 = 1028,
    // past d + n < 1024. 0x0401 is a run of 1,025, one over the cap.
    const Damage damages[] = {
        {"copy from distance 0", Bytes{251, 0, 8}},
        {"forward copy from the window's end", Bytes{252, 0x00, 0x04, 8}},
        {"mirrored copy reaching the window's end", Bytes{248, 0xFC, 0x03, 8}},
        {"run longer than the window", Bytes{253, 'r', 0x01, 0x04}},
    };
    // The byte depends on its position, so stretches of the destination differ from one another.
    const auto pattern = [](size_t x) { return static_cast<unsigned char>((x * 2654435761u) >> 24); };
    ForEachLzssInstructionSet([&] {
        for (size_t boundary : {8192u, 12288u}) {
            for (int offset = -72; offset <= 72; offset += 4) {
                // at is the output position of the damaged code, within 72 bytes of each boundary,
                // in steps of 4.
                const size_t at = boundary + static_cast<size_t>(offset);
                // Codes of every kind, then literals up to the damage.
                Bytes head = AnyCodes(at - 1100, static_cast<unsigned>(at));
                const size_t decoded = ReferenceDecode(head).size();
                head = head + Filler(at - decoded, static_cast<unsigned>(at));
                const Bytes expected = ReferenceDecode(head);
                ASSERT_EQ(expected.size(), at);
                for (const Damage& damage : damages) {
                    for (size_t tail : {0u, 64u, 80u, 96u, 112u, 400u}) {
                        SCOPED_TRACE(std::string(damage.what) + " at " + std::to_string(at) + ", " +
                                     std::to_string(tail) + " bytes after it");
                        // The tail is plain literals, so only the damaged code breaks the limits.
                        const Bytes stream = head + damage.code + Filler(tail, 3);
                        // There are 5,000 bytes of room past the damage, each holding the pattern.
                        Bytes out(at + 5000);
                        for (size_t x = 0; x < out.size(); ++x) out[x] = pattern(x);
                        ASSERT_EQ(CVeskLzssCodec().Decode(out.data(), static_cast<int>(out.size()), stream.data(),
                                                          static_cast<int>(stream.size())),
                                  -1);
                        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
                        // Every byte from at onward must still hold its pattern byte.
                        size_t kept = at;
                        while (kept < out.size() && out[kept] == pattern(kept)) ++kept;
                        EXPECT_EQ(kept, out.size()) << "the destination's bytes are kept up to " << kept;
                    }
                }
            }
        }
    });
}
