// 4,000 records of 1 KiB: added, read back by id, every other one deleted; the container against
// SQLite with one table of blobs and one transaction per operation, as the container commits each one.
// Then deletes alone, from containers of 1k, 4k and 16k records, against memmove of the same tails in
// memory: a delete must move the records behind it, the question is at what cost per byte.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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


// Sixteen deletes spread over the front half of the records: each moves between all and half of them.
constexpr int kDeletes = 16;
int DeletedIndex(int records, int k) { return k * records / (2 * kDeletes); }

ScratchFolder& DeleteFolder() {
    static ScratchFolder folder;
    return folder;
}

// The bytes of a container of `records` records, made once per size; each run deletes from a fresh
// copy of it, written anew so that its pages are in memory as the memmove's are.
const std::string& Prototype(int records) {
    static std::map<int, std::string> made;
    auto it = made.find(records);
    if (it != made.end()) return it->second;
    const std::string path = DeleteFolder().Path("proto.qly");
    CResFile file;
    file.CreateResFile(path.c_str(), TRUE);
    for (int i = 0; i < records; ++i) {
        const std::string data = Payload(i);
        file.AddRecord(36, 128 + i, data.data(), kRecordSize);
    }
    file.CloseResFile();
    std::ifstream in(path, std::ios::binary);
    return made[records] = std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_DeleteRecords(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string& proto = Prototype(records);
    const std::string copy = DeleteFolder().Path("copy.qly");
    int64_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << proto;
        CResFile file;
        file.OpenResFile(copy.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
        state.ResumeTiming();
        // Earlier deletes take their records away: index k of the original is k minus those before it.
        for (int k = 0; k < kDeletes; ++k)
            if (file.DeleteRecord(36, 128 + DeletedIndex(records, k)) != RESFILE_OK) state.SkipWithError("delete failed");
        state.PauseTiming();
        if (file.CountRecords(36) != records - kDeletes) state.SkipWithError("wrong record count");
        file.CloseResFile();
        state.ResumeTiming();
        for (int k = 0; k < kDeletes; ++k) moved += int64_t{records - DeletedIndex(records, k) - 1} * (kRecordSize + 4);
    }
    state.SetBytesProcessed(moved);
}

// The same tails moved down by one record in a buffer of the container's bytes.
void BM_MemmoveTails(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string& bytes = Prototype(records);
    std::vector<char> buffer(bytes.begin(), bytes.end());
    constexpr size_t kSlot = kRecordSize + 4;
    int64_t moved = 0;
    for (auto _ : state) {
        size_t end = 24 + kSlot * static_cast<size_t>(records);
        for (int k = 0; k < kDeletes; ++k) {
            const size_t at = 24 + kSlot * static_cast<size_t>(DeletedIndex(records, k) - k);
            std::memmove(buffer.data() + at, buffer.data() + at + kSlot, end - at - kSlot);
            end -= kSlot;
            moved += static_cast<int64_t>(end - at);
        }
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(moved);
}

BENCHMARK(BM_Container)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteRecords)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmoveTails)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
