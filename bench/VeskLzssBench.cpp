// Unpacking LZSS code streams of 16 MiB, beside memcpy of the same bytes: straight through the
// codec, and through SgFile reading a packed archive entry in 64 KiB pieces. The inputs are
// generated text-like and binary data, packed with the codec's own encoder.
#include <cstring>
#include <memory>
#include <string>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "bench/BenchRatio.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

#if PELVOR_BENCH_LZ4
#include <lz4.h>
#include <lz4hc.h>
#endif

namespace {

using namespace PelvorBench;

constexpr size_t kBytes = size_t(16) << 20;
constexpr size_t kFileRead = 65536;

// Words, numbers, runs and mirrored repeats, as INI and script texts pack.
std::string TextLike(size_t n) {
    static const char* const words[] = {"Wheel", "Car", "Police", "ROAD", "Speed=", "chase", "lap", "  ",
                                        "\r\n", "[Section]", "Value", "0.25,", "Gear", "Brake", "Camera", "="};
    Lcg random(1);
    std::string s;
    s.reserve(n + 64);
    while (s.size() < n) {
        const uint32_t r = random.Below(256);
        if (r < 8) {
            s.append(4 + r * 3, static_cast<char>(' ' + r));
        } else if (r < 40 && s.size() > 200) {
            const size_t back = 8 + random.Below(180);
            s.append(s, s.size() - back, 4 + random.Below(60) % back);
        } else if (r < 48 && s.size() > 64) {
            std::string back = s.substr(s.size() - 30, 20);  // mirrored material
            s.append(back.rbegin(), back.rend());
        } else {
            s += words[r & 15];
            s += std::to_string(random.Below(1000));
        }
    }
    s.resize(n);
    return s;
}

// Little-endian vertex records (positions on a grid with noise, normals, colours): the bytes of
// model and image files.
std::string Binary(size_t n) {
    Lcg random(2);
    std::string s;
    s.reserve(n + 64);
    for (uint32_t i = 0; s.size() < n; ++i) {
        const float values[6] = {static_cast<float>(i % 64), static_cast<float>(i / 64 % 64),
                                 static_cast<float>(random.Below(4)) * 0.25f, 0.0f, 1.0f, 0.0f};
        s.append(reinterpret_cast<const char*>(values), sizeof values);
        const uint32_t colour = 0xFF808080u | (random.Below(4) << 8);
        s.append(reinterpret_cast<const char*>(&colour), 4);
    }
    s.resize(n);
    return s;
}

std::string Pack(const std::string& data) {
    std::string packed(data.size() + 4, '\0');
    const int n = CVeskLzssCodec().Encode(packed.data(), data.data(), static_cast<int>(data.size()));
    packed.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return packed;
}

struct Packed {
    std::string m_kPlain;
    std::string m_kCode;
};

const Packed& Input(int kind) {
    static std::unique_ptr<Packed> inputs[2];
    if (!inputs[kind]) {
        inputs[kind] = std::make_unique<Packed>();
        inputs[kind]->m_kPlain = kind == 0 ? TextLike(kBytes) : Binary(kBytes);
        inputs[kind]->m_kCode = Pack(inputs[kind]->m_kPlain);
    }
    return *inputs[kind];
}

// The subject unpacks into a buffer of kBytes and returns how many bytes it gave; the baseline
// copies the plain bytes.
template <class Unpack>
void AgainstMemcpy(benchmark::State& state, const Packed& input, Unpack&& unpack) {
    std::string out(kBytes, '\0');
    std::string copy(kBytes, '\0');
    size_t got = 0;
    RunAgainst(
        state, Ratio::Speed,
        [&] {
            got = unpack(out.data());
            benchmark::ClobberMemory();
        },
        [&] {
            memcpy(copy.data(), input.m_kPlain.data(), kBytes);
            benchmark::ClobberMemory();
        });
    if (got != kBytes || out != input.m_kPlain) state.SkipWithError("unpacked bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_LzssDecode(benchmark::State& state) {
    const Packed& input = Input(static_cast<int>(state.range(0)));
    AgainstMemcpy(state, input, [&](char* out) {
        const int n = CVeskLzssCodec().Decode(out, static_cast<int>(kBytes), input.m_kCode.data(),
                                              static_cast<int>(input.m_kCode.size()));
        return n > 0 ? static_cast<size_t>(n) : 0;
    });
    state.counters["packed_vs_plain"] = static_cast<double>(input.m_kCode.size()) / kBytes;
    state.SetLabel(state.range(0) == 0 ? "text-like" : "binary");
}
BENCHMARK(BM_LzssDecode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct PackedArchive {
    TempDir m_kDir;
};

void BM_LzssThroughSgFile(benchmark::State& state) {
    const Packed& input = Input(0);
    static std::unique_ptr<PackedArchive> archive;
    if (!archive) {
        archive = std::make_unique<PackedArchive>();
        ArchiveWriter writer;
        writer.AddPackedFile("bench/packed.bin", input.m_kCode, static_cast<uint32_t>(kBytes));
        if (!writer.Write(archive->m_kDir / "pack") ||
            VeskFileAddImage("file:", (archive->m_kDir / "pack.img").c_str()) != 0) {
            state.SkipWithError("cannot mount the archive");
            return;
        }
    }
    AgainstMemcpy(state, input, [&](char* out) {
        SgFile file("bench\\packed.bin", SgFile::READ_ONLY);
        size_t got = 0;
        for (size_t n; got < kBytes && (n = file.Read(out + got, std::min(kFileRead, kBytes - got))) > 0;) got += n;
        return got;
    });
}
BENCHMARK(BM_LzssThroughSgFile)->UseManualTime()->Unit(benchmark::kMillisecond);

#if PELVOR_BENCH_LZ4
// A reference, not a target: LZ4, a format built for decoding speed, packs the same inputs (at
// its fast level 1 and its high-compression level 9) and its checked decoder unpacks them. What it
// reaches here bounds what a byte-oriented LZ decoder of codes this short can be asked for.
void BM_Lz4Reference(benchmark::State& state) {
    const Packed& plain = Input(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    static std::unique_ptr<Packed> packed[2][2];
    std::unique_ptr<Packed>& input = packed[state.range(0)][level > 1];
    if (!input) {
        input = std::make_unique<Packed>();
        input->m_kPlain = plain.m_kPlain;
        const int bytes = static_cast<int>(kBytes);
        input->m_kCode.resize(static_cast<size_t>(LZ4_compressBound(bytes)));
        const int n = level > 1 ? LZ4_compress_HC(plain.m_kPlain.data(), input->m_kCode.data(), bytes,
                                                  static_cast<int>(input->m_kCode.size()), level)
                                : LZ4_compress_default(plain.m_kPlain.data(), input->m_kCode.data(), bytes,
                                                       static_cast<int>(input->m_kCode.size()));
        input->m_kCode.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    AgainstMemcpy(state, *input, [&](char* out) {
        const int n = LZ4_decompress_safe(input->m_kCode.data(), out, static_cast<int>(input->m_kCode.size()),
                                          static_cast<int>(kBytes));
        return n > 0 ? static_cast<size_t>(n) : 0;
    });
    state.counters["packed_vs_plain"] = static_cast<double>(input->m_kCode.size()) / kBytes;
    state.SetLabel(std::string(state.range(0) == 0 ? "text-like" : "binary") + ", LZ4 level " + std::to_string(level));
}
BENCHMARK(BM_Lz4Reference)->Args({0, 1})->Args({0, 9})->Args({1, 1})->Args({1, 9})->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
