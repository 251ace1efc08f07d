// CalcExpression on formulas of growing length: the time per token stays flat as the formula grows.
// A computed column's formula after its references are replaced by the row's cells, as the row intake
// hands it over: numbers with group marks, the four operators and parentheses.
#include "ZuLib.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About Tokens tokens: "(1,250.00+3)*2-7/4+" repeated, closed by a last number.
std::string Formula(int tokens)
{
    const std::string group = "(1,250.00+3)*2-7/4+";
    constexpr int GroupTokens = 11;
    std::string formula;
    for (int written = 0; written + GroupTokens < tokens; written += GroupTokens)
        formula += group;
    return formula + "1";
}

void CalcExpressionByLength(benchmark::State& state)
{
    const std::string formula = Formula(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcExpression(formula));
    state.SetComplexityN(state.range(0));
    state.counters["tokens"] = static_cast<double>(state.range(0));
}

BENCHMARK(CalcExpressionByLength)->RangeMultiplier(10)->Range(100, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
