// 4,000 records of 1 KiB: added, read back by id, every other one deleted; the container against
// SQLite with one table of blobs and one transaction per operation, as the container commits each one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "storage/res_file.h"

namespace {

constexpr int kRecords = 4000;
constexpr int kRecordSize = 1024;

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/qy_bench_XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string Path(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Times each phase; the counters give the seconds of one run, averaged over the iterations.
class Phases {
public:
    explicit Phases(benchmark::State& state) : m_state(state) {}
    ~Phases() {
        for (const auto& [name, seconds] : m_seconds)
            m_state.counters[name] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    }
    template <class F>
    void Time(const std::string& name, F&& phase) {
        const auto start = std::chrono::steady_clock::now();
        phase();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        m_seconds[name] += took.count();
    }

private:
    benchmark::State& m_state;
    std::map<std::string, double> m_seconds;
};

std::string Payload(int i) { return std::string(kRecordSize, static_cast<char>('a' + i % 26)); }

void BM_Container(benchmark::State& state) {
    Phases phases(state);
    for (auto _ : state) {
        ScratchFolder folder;
        CResFile file;
        if (!file.CreateResFile(folder.Path("bench.qly").c_str(), TRUE))
            state.SkipWithError("cannot create the container");
        phases.Time("add_s", [&] {
            for (int i = 0; i < kRecords; ++i) {
                const std::string data = Payload(i);
                file.AddRecord(36, 128 + i, data.data(), kRecordSize);
            }
        });
        phases.Time("read_s", [&] {
            for (int i = 0; i < kRecords; ++i) {
                void* buffer = file.ReadRecord(36, 128 + i);
                benchmark::DoNotOptimize(buffer);
                file.FreeRecord(buffer);
            }
        });
        phases.Time("delete_s", [&] {
            for (int i = 0; i < kRecords; i += 2)
                file.DeleteRecord(36, 128 + i);
        });
        if (file.CountRecords(36) != kRecords / 2)
            state.SkipWithError("wrong record count");
        file.CloseResFile();
    }
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
}

// range(0): 1 keeps SQLite's default synchronous mode (a flush per transaction), 0 turns it off, as
// the container never flushes.
void BM_Sqlite(benchmark::State& state) {
    Phases phases(state);
    for (auto _ : state) {
        ScratchFolder folder;
        sqlite3* db = nullptr;
        if (sqlite3_open(folder.Path("bench.db").c_str(), &db) != SQLITE_OK)
            state.SkipWithError("cannot open the database");
        if (state.range(0) == 0)
            Exec(db, "PRAGMA synchronous=OFF");
        Exec(db, "CREATE TABLE records (id INTEGER PRIMARY KEY, data BLOB NOT NULL)");
        sqlite3_stmt *insert, *select, *erase;
        sqlite3_prepare_v2(db, "INSERT INTO records (id, data) VALUES (?, ?)", -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT data FROM records WHERE id = ?", -1, &select, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM records WHERE id = ?", -1, &erase, nullptr);
        phases.Time("add_s", [&] {
            for (int i = 0; i < kRecords; ++i) {
                const std::string data = Payload(i);
                sqlite3_bind_int(insert, 1, 128 + i);
                sqlite3_bind_blob(insert, 2, data.data(), kRecordSize, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        });
        phases.Time("read_s", [&] {
            for (int i = 0; i < kRecords; ++i) {
                sqlite3_bind_int(select, 1, 128 + i);
                if (sqlite3_step(select) == SQLITE_ROW) {
                    std::string copy(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                                     static_cast<size_t>(sqlite3_column_bytes(select, 0)));
                    benchmark::DoNotOptimize(copy);
                }
                sqlite3_reset(select);
            }
        });
        phases.Time("delete_s", [&] {
            for (int i = 0; i < kRecords; i += 2) {
                sqlite3_bind_int(erase, 1, 128 + i);
                sqlite3_step(erase);
                sqlite3_reset(erase);
            }
        });
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_finalize(erase);
        sqlite3_close(db);
    }
}

BENCHMARK(BM_Container)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
