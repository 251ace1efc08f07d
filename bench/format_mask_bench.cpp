// FormatByMask over a million mixed values, beside glibc snprintf("%'.2f") on the same numbers.
// The program sets LC_NUMERIC for snprintf's grouping only; FormatByMask uses no locale. Without an
// installed en_US.UTF-8, build one privately (localedef -i en_US -f UTF-8 DIR/en_US.UTF-8) and run
// with LOCPATH=DIR; the first output line shows whether snprintf groups.
#include "ZuLib.h"

#include <benchmark/benchmark.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Every value list holds this many entries, and the benchmark loops wrap their index to zero on
// reaching it, so a long run cycles over the same values instead of reading past the end.
constexpr std::size_t kValueCount = 1'000'000;

// The lists run in parallel: entry i of numbers, numberVariants and numberTexts comes from one
// draw, as a double, as a numeric Variant and as FloatToText's text. That way snprintf and each
// FormatByMask run format the same values. The texts list holds digit strings for the text masks.
struct Values {
    std::vector<double> numbers;
    std::vector<Variant> numberVariants;
    std::vector<Variant> numberTexts;
    std::vector<Variant> texts;
};

const Values& SharedValues()
{
    // The values are built once, on the first call, in a function-local static. main calls this
    // before the benchmarks run, so generating a million values falls outside every timed loop.
    // The fixed seed makes every run see the same values.
    static const Values values = [] {
        Values v;
        // As a report meets them: amounts in cents, whole quantities, zeros, and computed values
        // (averages, ratios) with all their digits; about a third negative.
        std::mt19937_64 random(20030105);
        std::uniform_int_distribution<int> magnitude(-2, 9);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        std::uniform_int_distribution<std::int64_t> cents(1, 100'000'000'000);
        std::uniform_int_distribution<std::int64_t> quantity(1, 10'000'000);
        std::uniform_int_distribution<int> dice(0, 9);
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const int kind = dice(random);
            // The first roll of 0-9 picks the kind. 0-3 give cents over 100, 4-5 give whole
            // quantities, 6 gives zero, and 7-9 give a mantissa times a power of ten from 10^-2 to
            // 10^9. For example, mantissa 3.7 with magnitude -2 gives 0.037.
            double number = kind < 4 ? static_cast<double>(cents(random)) / 100
                : kind < 6           ? static_cast<double>(quantity(random))
                : kind < 7           ? 0.0
                                     : mantissa(random) * std::pow(10.0, magnitude(random));
            if (dice(random) < 3)
                number = -number;
            v.numbers.push_back(number);
            v.numberVariants.emplace_back(number);
            v.numberTexts.emplace_back(FloatToText(number));
            // Even indices get an eight-digit string and odd ones a ten-digit string, so the text
            // masks meet both lengths.
            v.texts.emplace_back(i % 2 == 0 ? "20030105" : "0212345678");
        }
        return v;
    }();
    return values;
}

// The numeric masks are grouped with two decimals, grouped whole, and the grouped form with a
// currency text in front or behind.
const std::array<std::string, 4> kNumericMasks = {"9#,###,###,###.##", "9##,###,###", "USD 9#,###,###,###.##",
                                                   "9#,###,###,###.##US$"};
// These are the masks the ZeroBlank benchmark uses; they begin with Z where the others begin with
// 9.
const std::array<std::string, 2> kZeroBlankMasks = {"Z#,###,###,###.##", "Z##,###,###"};
const std::array<std::string, 2> kTextMasks = {"####/##/##", "###-####-####"};

// Each iteration formats one value. Value i is paired with mask i % MaskCount, so consecutive
// values rotate through every mask. i wraps at the list's size, so indexing stays in range however
// many iterations the library chooses.
template <std::size_t MaskCount>
void RunFormatByMask(benchmark::State& state, const std::vector<Variant>& values, const std::array<std::string, MaskCount>& masks)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatByMask(values[i], masks[i % MaskCount]));
        if (++i == values.size())
            i = 0;
    }
    // One formatted value per iteration makes items processed equal iterations, so the report's
    // items per second compares directly with the snprintf run.
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatByMask_NumericNumbers(benchmark::State& state)
{
    RunFormatByMask(state, SharedValues().numberVariants, kNumericMasks);
}

void BM_FormatByMask_NumericTexts(benchmark::State& state)
{
    RunFormatByMask(state, SharedValues().numberTexts, kNumericMasks);
}

void BM_FormatByMask_ZeroBlank(benchmark::State& state)
{
    RunFormatByMask(state, SharedValues().numberVariants, kZeroBlankMasks);
}

void BM_FormatByMask_TextMask(benchmark::State& state)
{
    RunFormatByMask(state, SharedValues().texts, kTextMasks);
}

void BM_FormatByMask_Mixed(benchmark::State& state)
{
    const Values& values = SharedValues();
    std::size_t i = 0;
    for (auto _ : state) {
        // i % 4 picks the kind of input and i / 4 picks the mask within that kind, so each kind
        // still rotates through all its masks. For example, i = 6 is case 2, the zero-blank kind,
        // with mask 6 / 4 % 2 = 1.
        switch (i % 4) {
        case 0: benchmark::DoNotOptimize(FormatByMask(values.numberVariants[i], kNumericMasks[i / 4 % 4])); break;
        case 1: benchmark::DoNotOptimize(FormatByMask(values.numberTexts[i], kNumericMasks[i / 4 % 4])); break;
        case 2: benchmark::DoNotOptimize(FormatByMask(values.numberVariants[i], kZeroBlankMasks[i / 4 % 2])); break;
        default: benchmark::DoNotOptimize(FormatByMask(values.texts[i], kTextMasks[i / 4 % 2])); break;
        }
        if (++i == kValueCount)
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Snprintf_Grouped(benchmark::State& state)
{
    const std::vector<double>& numbers = SharedValues().numbers;
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        // The "'" flag groups thousands only if SelectGroupingLocale set an LC_NUMERIC that has a
        // separator. ClobberMemory makes the writes into buffer count as used.
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%'.2f", numbers[i]));
        benchmark::ClobberMemory();
        if (++i == numbers.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // The label names the LC_NUMERIC locale in effect, so the report shows which locale the
    // grouped times came from.
    state.SetLabel(std::setlocale(LC_NUMERIC, nullptr));
}

BENCHMARK(BM_FormatByMask_NumericNumbers);
BENCHMARK(BM_FormatByMask_NumericTexts);
BENCHMARK(BM_FormatByMask_ZeroBlank);
BENCHMARK(BM_FormatByMask_TextMask);
BENCHMARK(BM_FormatByMask_Mixed);
BENCHMARK(BM_Snprintf_Grouped);

// The first locale with a thousands separator, for snprintf's "'" flag.
void SelectGroupingLocale()
{
    // The names are tried in order, and the first one setlocale accepts stays set for the whole
    // run. The printed sample shows whether that locale groups. If none is accepted, LC_NUMERIC
    // stays "C" and the flag adds no separators.
    for (const char* name : {"en_US.UTF-8", "en_US.utf8", "C.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            char sample[32];
            std::snprintf(sample, sizeof sample, "%'.2f", 1234567.891);
            std::printf("snprintf locale %s: %s\n", name, sample);
            return;
        }
    }
    std::printf("snprintf locale C: no grouping available\n");
}

} // namespace

int main(int argc, char** argv)
{
    // The locale is set and the values are built before Initialize, so neither is timed.
    SelectGroupingLocale();
    SharedValues();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
