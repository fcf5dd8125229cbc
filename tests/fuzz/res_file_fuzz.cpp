// Opens the input as a container and runs every read, then a few changes, over whatever it accepts.
// Accepted files must stay openable after the changes. The input is also expanded as an LZSS stream.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "storage/compressor.h"
#include "storage/res_file.h"

namespace {

int32_t IntAt(const uint8_t* data, size_t size, int64_t offset) {
    int32_t v = 0;
    if (offset >= 0 && static_cast<uint64_t>(offset) + 4 <= size)
        memcpy(&v, data + offset, 4);
    return v;
}

// The record types the input's map claims, found by walking it the way the file says.
std::vector<LONG> ClaimedTypes(const uint8_t* data, size_t size) {
    std::vector<LONG> types = {36};
    int64_t position = static_cast<int64_t>(IntAt(data, size, 12)) + 16;
    for (int t = 0; t < 16 && position >= 0 && static_cast<uint64_t>(position) + 16 <= size; ++t) {
        types.push_back(IntAt(data, size, position));
        position += 16 + 8 * static_cast<int64_t>(IntAt(data, size, position + 4));
    }
    return types;
}

void ReadEverything(CResFile& file, const std::vector<LONG>& types, const uint8_t* data, size_t size) {
    char part[64];
    for (LONG type : types) {
        const LONG count = file.CountRecords(type);
        file.GetUnusedId(type);
        for (LONG index = 1; index <= count && index <= 32; ++index) {
            const LONG id = file.GetIdByIndex(type, index);
            file.TestRecord(type, id);
            const LONG length = file.GetRecordSize(type, id);
            file.FreeRecord(file.ReadRecord(type, id));
            file.FreeRecord(file.ReadRecordByIndex(type, index));
            file.ReadRecordPart(type, id, 0, part, length < 64 ? length : 64);
            file.ReadRecordPart(type, id, IntAt(data, size, 4 * index), part, 64);
            LONG expanded = 0;
            file.FreeRecord(file.ReadExpandedRecord(type, id, &expanded));
            HANDLE mapping;
            void* view;
            LONG offset;
            if (file.MapRecord(type, id, &mapping, &view, &offset)) {
                // Every byte of the record must lie inside the view.
                volatile uint8_t sum = 0;
                const uint8_t* bytes = static_cast<const uint8_t*>(view) + offset;
                for (LONG i = 0; i < length; ++i)
                    sum = sum + bytes[i];
                file.UnmapRecord(mapping, view);
            }
        }
    }
}

void ChangeSome(CResFile& file, const std::vector<LONG>& types) {
    static const char kData[] = "fuzzing the container";
    for (LONG type : types) {
        const LONG first = file.GetIdByIndex(type, 1);
        file.AddRecord(type, file.GetUnusedId(type), kData, 16);
        file.SetRecordSize(type, first, file.GetRecordSize(type, first) + 9);
        file.WriteRecord(type, first, kData, 5);
        file.DeleteRecord(type, file.GetIdByIndex(type, 2));
    }
    file.AddRecord(0x12345678, 128, kData, sizeof kData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        std::string p = "/tmp/qy_fuzz_res_file_" + std::to_string(getpid()) + ".qly";
        atexit([] { unlink(("/tmp/qy_fuzz_res_file_" + std::to_string(getpid()) + ".qly").c_str()); });
        return p;
    }();
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    fwrite(data, 1, size, out);
    fclose(out);

    const std::vector<LONG> types = ClaimedTypes(data, size);
    try {
        CResFile file;
        if (file.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive)) {
            ReadEverything(file, types, data, size);
            ChangeSome(file, types);
            ReadEverything(file, types, data, size);
            file.CloseResFile();
            CResFile again;
            if (!again.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareExclusive))
                __builtin_trap();  // a change made an accepted container unreadable
            ReadEverything(again, types, data, size);
        }
    } catch (CFileException* e) {
        e->Delete();
    }

    // The bytes as a compressed stream, into a destination sized by the first two bytes.
    std::vector<BYTE> destination(size >= 2 ? (data[0] | data[1] << 8) : 0);
    COXCompressor compressor;
    const LONG written = compressor.Expand(data, static_cast<LONG>(size), destination.data(),
                                           static_cast<LONG>(destination.size()));
    if (written > static_cast<LONG>(destination.size()))
        __builtin_trap();
    return 0;
}
