// A 1,000,000-row query into the browse grid against the bare scan of the same query, on SQLite and,
// when scripts/pg-fixture's environment is set, on PostgreSQL. The bare scan is the fastest plain
// reading through the engine's own connection that the record source reads through too: a SQLite
// statement stepped on the driver's handle, or the server's rows in single-row mode (how Qt's driver
// runs a forward-only query) on the driver's connection, every value of every row read and nothing kept.
// The three measurements take turns, round after round (five, or --rounds N), so that a change in the
// machine's load falls on all of them; the summary gives each one's median rows a second and the median
// of the rounds' ratios with their spread. The grid takes the query's default columns, as a script
// without headers gives it.
// Given two cores or more (taskset), the grid's worker and both scans read on the second one and the
// grid's main thread runs on the first: on a machine whose cores run at different speeds (virtual
// processors sharing their hosts), a scan on one core against a worker on another measures the cores.
#include "Aliases.h"
#include "BenchSupport.h"
#include "DatabaseConnection.h"
#include "FixedTextMetrics.h"
#include "SqlRecordSource.h"
#include "ZuStringGrid.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <QSqlQuery>
#include <QString>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <pthread.h>
#include <sched.h>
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
#include <vector>

namespace {

constexpr int kRows = 1'000'000;
constexpr char kQuery[] = "SELECT sale_date, cust_no, company, contact, amt_sale, amt_paid FROM bench_sales ORDER BY id";

// Records a batch holds, as the query worker hands them over.
constexpr std::size_t kBatchRecords = 4096;

// Rounds of the three measurements unless --rounds says otherwise: on a machine whose cores change
// speed from one second to the next, more rounds steady the medians.
constexpr int kDefaultRounds = 5;

// Rows a second of each measurement by engine and kind ("SQLite bare scan"), one a round.
std::map<std::string, std::vector<double>> Rates;

// The core the grid's main thread runs on and the one the reading runs on, when there are two.
struct Cores {
    int Main;
    int Reader;
};
std::optional<Cores> Placement;

void RunOn(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
        throw std::runtime_error("cannot move the benchmark to core " + std::to_string(core));
}

// The first two cores the process may run on; none when it has one.
std::optional<Cores> ChooseCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return std::nullopt;
    std::vector<int> allowed;
    for (int core = 0; core < CPU_SETSIZE && allowed.size() < 2; ++core)
        if (CPU_ISSET(core, &set))
            allowed.push_back(core);
    if (allowed.size() < 2)
        return std::nullopt;
    return Cores{allowed[0], allowed[1]};
}

// The reading core for the time a scan runs on this thread.
class ReadingCore {
public:
    ReadingCore()
    {
        if (Placement)
            RunOn(Placement->Reader);
    }
    ~ReadingCore()
    {
        if (Placement)
            RunOn(Placement->Main);
    }
    ReadingCore(const ReadingCore&) = delete;
    ReadingCore& operator=(const ReadingCore&) = delete;
};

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
    Rates[key].push_back(rows / seconds);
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
        const ReadingCore core;
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = CpuSeconds(RUSAGE_THREAD);
        const long long rows = scan();
        const double cpu = CpuSeconds(RUSAGE_THREAD) - cpuBefore;
        Record(state, key, rows, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["rows/cpu_s"] = rows / cpu;
        Rates[key + " cpu"].push_back(rows / cpu);
    }
}

long long SqliteScan(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("the bare scan cannot open its query");
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);
    const int fields = sqlite3_column_count(statement);
    long long rows = 0;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < fields; ++i)
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, i)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, i)); break;
            case SQLITE_NULL: break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, i));
                break;
            }
        ++rows;
    }
    if (stepped != SQLITE_DONE)
        throw std::runtime_error(std::string("the bare scan failed: ") + sqlite3_errmsg(db));
    return rows;
}

long long PostgresqlScan(PGconn* connection)
{
    if (connection == nullptr || !PQsendQuery(connection, kQuery) || !PQsetSingleRowMode(connection))
        throw std::runtime_error("the bare scan cannot open its query");
    long long rows = 0;
    bool failed = false;
    while (PGresult* result = PQgetResult(connection)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            const int fields = PQnfields(result);
            for (int i = 0; i < fields; ++i) {
                benchmark::DoNotOptimize(PQgetvalue(result, 0, i));
                benchmark::DoNotOptimize(PQgetlength(result, 0, i));
            }
            ++rows;
        } else if (status != PGRES_TUPLES_OK) {
            failed = true;
        }
        PQclear(result);
    }
    if (failed)
        throw std::runtime_error(std::string("the bare scan failed: ") + PQerrorMessage(connection));
    return rows;
}

// The bare scan, on the connection the system opens for the alias.
void BareScan(benchmark::State& state, const Engine* engine)
{
    const DatabaseAlias alias = Aliases(engine->AliasesFile).Find(engine->Alias);
    MeasureScan(state, engine->Name + " bare scan", [&] {
        const DatabaseConnection connection(alias);
        return alias.Driver == DatabaseDriver::Sqlite ? SqliteScan(connection.SqliteHandle())
                                                      : PostgresqlScan(connection.PostgresqlHandle());
    });
}

// The record source alone: records copied into batches as the query worker reads them, and read back
// from them as the main thread takes them in, on one thread.
void RecordSourceScan(benchmark::State& state, const Engine* engine)
{
    const DatabaseAlias alias = Aliases(engine->AliasesFile).Find(engine->Alias);
    MeasureScan(state, engine->Name + " record source", [&] {
        DatabaseConnection connection(alias);
        SqlRecordSource records(connection, kQuery);
        RecordBatch batch;
        BatchRecord read;
        const auto readBack = [&] {
            for (std::size_t r = 0; r < batch.Records(); ++r)
                batch.ReadRecord(r, read);
            batch.Clear();
        };
        long long rows = 0;
        while (records.Next()) {
            records.AppendCurrentRecord(batch);
            if (batch.Records() == kBatchRecords)
                readBack();
            ++rows;
        }
        readBack();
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
        {
            // The worker takes the core of the thread that starts it.
            const ReadingCore core;
            if (!grid->StartQuery(kQuery, engine->Alias))
                throw std::runtime_error("the grid's query did not start");
        }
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
        Rates[engine->Name + " into grid cpu"].push_back(rows / std::max(mainCpu, workerCpu));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

void Register(const Engine* engine, int round)
{
    using Measure = void (*)(benchmark::State&, const Engine*);
    const std::pair<const char*, Measure> measures[] = {
        {"BareScan", BareScan}, {"RecordSource", RecordSourceScan}, {"QueryIntoGrid", QueryIntoGrid}};
    for (const auto& [name, measure] : measures)
        benchmark::RegisterBenchmark((std::string(name) + "/" + engine->Name + "/round:" + std::to_string(round)).c_str(),
                                     measure, engine)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

// Each measurement's median rows a second, and the median of the rounds' ratios of the grid to the
// others; then the same on processor time (the grid's busier thread), which a machine whose other work
// takes cores away from the two threads leaves as it is.
void PrintSummary(const std::string& engine)
{
    const auto spread = [](const std::vector<double>& values) {
        char text[96];
        const auto [low, high] = std::ranges::minmax(values);
        std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", Median(values), low, high);
        return std::string(text);
    };
    for (const std::string kind : {"", " cpu"}) {
        const std::vector<double>& bare = Rates[engine + " bare scan" + kind];
        const std::vector<double>& source = Rates[engine + " record source" + kind];
        const std::vector<double>& grid = Rates[engine + " into grid" + kind];
        if (bare.empty() || bare.size() != grid.size() || source.size() != grid.size())
            return;
        const auto ratios = [&](const std::vector<double>& to) {
            std::vector<double> each;
            for (std::size_t i = 0; i < grid.size(); ++i)
                each.push_back(grid[i] / to[i]);
            return spread(each);
        };
        const auto millions = [](std::vector<double> values) {
            std::ranges::for_each(values, [](double& value) { value /= 1e6; });
            return values;
        };
        std::printf("%s, %zu rounds, median (lowest-highest). Million rows a %s: bare scan %s, record source %s, "
                    "into grid %s. Into grid / bare scan %s, into grid / record source %s\n",
                    engine.c_str(), grid.size(), kind.empty() ? "second" : "processor second", spread(millions(bare)).c_str(),
                    spread(millions(source)).c_str(), spread(millions(grid)).c_str(), ratios(bare).c_str(),
                    ratios(source).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Placement = ChooseCores();
    if (Placement)
        RunOn(Placement->Main);
    int rounds = kDefaultRounds;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::atoi(argv[2]);
    if ((argc != 1 && argc != 3) || rounds < 1) {
        std::fprintf(stderr, "usage: query_grid_bench [benchmark options] [--rounds N]\n");
        return 2;
    }
    const TempFolder folder("query_grid_bench");
    std::vector<Engine> engines;
    engines.push_back({"SQLite", folder / "aliases.ini", "BENCH"});
    std::ofstream(engines.back().AliasesFile) << "[BENCH]\nDRIVER=SQLITE\nPATH=bench.db\n";
    FillSqlite(folder / "bench.db");

    // The fixture's server: scripts/pg-fixture start, then eval "$(scripts/pg-fixture env)".
    std::optional<DatabaseAlias> server;
    if (const char* file = std::getenv("LEDGERLENS_TEST_PG_ALIASES")) {
        engines.push_back({"PostgreSQL", file, "DBDEMOS"});
        server = Aliases(engines.back().AliasesFile).Find(engines.back().Alias);
        FillPostgresql(*server);
    } else {
        std::fprintf(stderr, "PostgreSQL skipped: LEDGERLENS_TEST_PG_ALIASES is not set (see scripts/pg-fixture)\n");
    }
    for (int round = 1; round <= rounds; ++round)
        for (const Engine& engine : engines)
            Register(&engine, round);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (server)
        DropPostgresql(*server);
    if (Placement)
        std::printf("Scans and the grid's worker read on core %d, the grid's main thread runs on core %d\n",
                    Placement->Reader, Placement->Main);
    for (const Engine& engine : engines)
        PrintSummary(engine.Name);
    return 0;
}
