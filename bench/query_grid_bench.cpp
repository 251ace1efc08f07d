// A 1,000,000-row query into the browse grid against a bare forward-only scan of the same query, on
// SQLite and, when scripts/pg-fixture's environment is set, on PostgreSQL: rows a second of each (the
// best of a few runs) and their ratio. The grid takes the query's default columns, as a script without
// headers gives it.
#include "Aliases.h"
#include "DatabaseConnection.h"
#include "FixedTextMetrics.h"
#include "SqlRecordSource.h"
#include "ZuStringGrid.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 1'000'000;
constexpr char kQuery[] = "SELECT sale_date, cust_no, company, contact, amt_sale, amt_paid FROM bench_sales ORDER BY id";

// Each measurement runs this many times; on a shared machine the best run shows what the code does.
constexpr int kRuns = 3;

// The best rows a second of each measurement, by engine and kind, for the ratios printed at the end.
std::map<std::string, double> Rates;

void KeepBest(const std::string& key, double rate) { Rates[key] = std::max(Rates[key], rate); }

void Check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

// Sale rows in the shape of the orders example: date, customer code, company, contact, two amounts.
void FillSqlite(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.c_str(), &db), db);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
    Check(sqlite3_exec(db,
                       "CREATE TABLE bench_sales (id INTEGER PRIMARY KEY, sale_date DATE, cust_no VARCHAR(8), "
                       "company VARCHAR(30), contact VARCHAR(20), amt_sale FLOAT, amt_paid FLOAT);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO bench_sales VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr), db);
    char date[16], cust[16], company[32], contact[32];
    for (long long i = 0; i < kRows; ++i) {
        std::snprintf(date, sizeof date, "2003-%02lld-%02lld", 1 + i / 25 / 28 % 12, 1 + i / 25 % 28);
        std::snprintf(cust, sizeof cust, "C%06lld", 100000 + i * 7919 % 900000);
        std::snprintf(company, sizeof company, "Company %lld Ltd", i % 997);
        std::snprintf(contact, sizeof contact, "Contact %lld", i % 89);
        const double sale = 100 + static_cast<double>(i * 104729 % 10000000) / 100.0;
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, cust, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, company, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, contact, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 6, sale);
        sqlite3_bind_double(insert, 7, sale / 2);
        Check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
}

void FillPostgresql(const DatabaseAlias& alias)
{
    DatabaseConnection connection(alias);
    QSqlQuery query(connection.Database());
    const char* statements[] = {
        "DROP TABLE IF EXISTS bench_sales",
        "CREATE TABLE bench_sales (id INTEGER PRIMARY KEY, sale_date DATE, cust_no VARCHAR(8), "
        "company VARCHAR(30), contact VARCHAR(20), amt_sale NUMERIC(12,2), amt_paid NUMERIC(12,2))",
        "INSERT INTO bench_sales SELECT i, DATE '2003-01-01' + i / 25, 'C' || (100000 + i::bigint * 7919 % 900000), "
        "'Company ' || i % 997 || ' Ltd', 'Contact ' || i % 89, 100 + (i::bigint * 104729 % 10000000) / 100.0, "
        "(100 + (i::bigint * 104729 % 10000000) / 100.0) / 2 FROM generate_series(0, 999999) AS i",
        "ANALYZE bench_sales",
    };
    for (const char* statement : statements)
        if (!query.exec(QString::fromLatin1(statement)))
            throw std::runtime_error("cannot fill the PostgreSQL table");
}

void DropPostgresql(const DatabaseAlias& alias)
{
    DatabaseConnection connection(alias);
    QSqlQuery(connection.Database()).exec(QStringLiteral("DROP TABLE IF EXISTS bench_sales"));
}

// The engines to measure: an alias name in an aliases file the grid's query finds.
struct Engine {
    std::string Name;
    std::filesystem::path AliasesFile;
    std::string Alias;
};

void Record(benchmark::State& state, const std::string& key, long long rows, double seconds)
{
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows/s"] = rows / seconds;
    KeepBest(key, rows / seconds);
}

double CpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times Scan, which reads the whole query on this thread and gives the rows it read.
template <class Scan>
void MeasureScan(benchmark::State& state, const std::string& key, Scan scan)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = CpuSeconds(RUSAGE_THREAD);
        const long long rows = scan();
        const double cpu = CpuSeconds(RUSAGE_THREAD) - cpuBefore;
        Record(state, key, rows, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["rows/cpu_s"] = rows / cpu;
        KeepBest(key + " cpu", rows / cpu);
    }
}

// The bare scan: the query forward only, every value of every row read, nothing kept.
void BareScan(benchmark::State& state, const Engine* engine)
{
    const DatabaseAlias alias = Aliases(engine->AliasesFile).Find(engine->Alias);
    MeasureScan(state, engine->Name + " bare scan", [&] {
        DatabaseConnection connection(alias);
        QSqlQuery query(connection.Database());
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(kQuery)))
            throw std::runtime_error("the bare scan cannot open its query");
        long long rows = 0;
        const int fields = query.record().count();
        while (query.next()) {
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(query.value(i));
            ++rows;
        }
        return rows;
    });
}

// The record source alone: each record copied into plain values, as the query worker reads it.
void RecordSourceScan(benchmark::State& state, const Engine* engine)
{
    const DatabaseAlias alias = Aliases(engine->AliasesFile).Find(engine->Alias);
    MeasureScan(state, engine->Name + " record source", [&] {
        DatabaseConnection connection(alias);
        SqlRecordSource records(connection, kQuery);
        std::vector<FieldValue> record;
        long long rows = 0;
        while (records.Next()) {
            records.ReadCurrentRecord(record);
            ++rows;
        }
        return rows;
    });
}

// The grid's query: its worker reads, the main thread takes the records in.
void QueryIntoGrid(benchmark::State& state, const Engine* engine)
{
    const ScopedEnv aliases("LEDGERLENS_ALIASES", engine->AliasesFile.string());
    const FixedTextMetrics metrics;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto grid = std::make_unique<TZuStringGrid>();
        grid->SetTextMetrics(&metrics);
        grid->SetFixedCols(0);
        if (!grid->StartQuery(kQuery, engine->Alias))
            throw std::runtime_error("the grid's query did not start");
        const double processBefore = CpuSeconds(RUSAGE_SELF);
        const double mainBefore = CpuSeconds(RUSAGE_THREAD);
        grid->WaitForQuery();
        const double mainCpu = CpuSeconds(RUSAGE_THREAD) - mainBefore;
        const double workerCpu = CpuSeconds(RUSAGE_SELF) - processBefore - mainCpu;
        const long long rows = grid->RowCount() - grid->FixedRows();
        Record(state, engine->Name + " into grid", rows,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // On a machine whose other work takes cores away, the busier thread's processor time bounds
        // what the two threads reach side by side.
        state.counters["main_cpu_s"] = mainCpu;
        state.counters["worker_cpu_s"] = workerCpu;
        state.counters["rows/cpu_s"] = rows / std::max(mainCpu, workerCpu);
        KeepBest(engine->Name + " into grid cpu", rows / std::max(mainCpu, workerCpu));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

void Register(const Engine* engine)
{
    using Measure = void (*)(benchmark::State&, const Engine*);
    const std::pair<const char*, Measure> measures[] = {
        {"BareScan", BareScan}, {"RecordSource", RecordSourceScan}, {"QueryIntoGrid", QueryIntoGrid}};
    for (const auto& [name, measure] : measures)
        benchmark::RegisterBenchmark((std::string(name) + "/" + engine->Name).c_str(), measure, engine)
            ->Iterations(1)
            ->Repetitions(kRuns)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const TempFolder folder("query_grid_bench");
    Engine sqlite{"SQLite", folder / "aliases.ini", "BENCH"};
    std::ofstream(sqlite.AliasesFile) << "[BENCH]\nDRIVER=SQLITE\nPATH=bench.db\n";
    FillSqlite(folder / "bench.db");
    Register(&sqlite);

    // The fixture's server: scripts/pg-fixture start, then eval "$(scripts/pg-fixture env)".
    std::optional<Engine> postgresql;
    if (const char* file = std::getenv("LEDGERLENS_TEST_PG_ALIASES")) {
        postgresql = Engine{"PostgreSQL", file, "DBDEMOS"};
        FillPostgresql(Aliases(postgresql->AliasesFile).Find(postgresql->Alias));
        Register(&*postgresql);
    } else {
        std::fprintf(stderr, "PostgreSQL skipped: LEDGERLENS_TEST_PG_ALIASES is not set (see scripts/pg-fixture)\n");
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (postgresql)
        DropPostgresql(Aliases(postgresql->AliasesFile).Find(postgresql->Alias));

    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        const std::string name = engine;
        if (Rates.count(name + " bare scan") && Rates.count(name + " into grid"))
            std::printf("%s, best of %d runs, rows a second: into grid / bare scan = %.2f, into grid / record source = %.2f, "
                        "record source / bare scan = %.2f; on processor time: %.2f, %.2f, %.2f\n",
                        engine, kRuns, Rates[name + " into grid"] / Rates[name + " bare scan"],
                        Rates[name + " into grid"] / Rates[name + " record source"],
                        Rates[name + " record source"] / Rates[name + " bare scan"],
                        Rates[name + " into grid cpu"] / Rates[name + " bare scan cpu"],
                        Rates[name + " into grid cpu"] / Rates[name + " record source cpu"],
                        Rates[name + " record source cpu"] / Rates[name + " bare scan cpu"]);
    }
    return 0;
}
