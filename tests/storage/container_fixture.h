// A container in a scratch folder, the stored bytes of a file, and hooks put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/base/memory.h"
#include "storage/res_file.h"
#include "tests/platform/base/temp_dir.h"

// Little-endian int32 fields, as the container stores them.
inline std::string Ints(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

inline int32_t IntAt(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size())
        memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// A record's contents: n bytes counting up from seed.
inline std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((seed * 131 + i * 7 + i / 251) & 0xFF);
    return s;
}

class ContainerTest : public ::testing::Test {
public:
    void TearDown() override {
        SetResFileAllocHookForTest({});
        SetMemoryStatusHookForTest({});
        SetFreeDiskSpaceHookForTest({});
    }

    // A new empty container, kept open in file.
    void Create(const char* name = "doc.qly") {
        path = dir.Path(name);
        ASSERT_TRUE(file.CreateResFile(path.c_str(), TRUE));
    }
    std::string Bytes() const { return TempDir::Contents(path); }
    LONG Add(LONG type, LONG id, const std::string& data) {
        return file.AddRecord(type, id, data.data(), static_cast<LONG>(data.size()));
    }
    LONG Write(LONG type, LONG id, const std::string& data) {
        return file.WriteRecord(type, id, data.data(), static_cast<LONG>(data.size()));
    }
    // The record's bytes, or "<error n>" when it cannot be read.
    std::string Read(LONG type, LONG id) {
        void* buffer = file.ReadRecord(type, id);
        if (!buffer || file.GetError() != RESFILE_OK) {
            file.FreeRecord(buffer);
            return "<error " + std::to_string(file.GetError()) + ">";
        }
        std::string s(static_cast<const char*>(buffer), static_cast<size_t>(file.GetRecordSize(type, id)));
        file.FreeRecord(buffer);
        return s;
    }
    void Reopen(UINT flags = CFile::modeReadWrite | CFile::shareExclusive) {
        file.CloseResFile();
        ASSERT_TRUE(file.OpenResFile(path.c_str(), flags));
    }

    TempDir dir;
    std::string path;
    CResFile file;
};
