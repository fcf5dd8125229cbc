// Shared by the interactivity tests: record bytes, and a document stand-in for names and values.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "interactivity/action_host.h"
#include "interactivity/named_value.h"
#include "tests/interactivity/make_value.h"

// Write must return exactly the size that GetStoredSize promised, so every test that stores a
// record also checks that the two agree.
template <class T>
std::vector<BYTE> StoreRecord(T& object) {
    std::vector<BYTE> bytes(size_t(object.GetStoredSize()));
    EXPECT_EQ(object.Write(bytes.data(), int(bytes.size())), int(bytes.size()));
    return bytes;
}

inline std::vector<BYTE> Bytes(std::initializer_list<int> values) {
    std::vector<BYTE> out;
    for (int v : values) out.push_back(BYTE(v));
    return out;
}

// Little-endian 32-bit words followed by raw text.
inline std::vector<BYTE> Words(std::initializer_list<LONG> words, const std::string& tail = "") {
    std::vector<BYTE> out;
    // The cast to DWORD makes the shift work on an unsigned number, so -1 gives four bytes of 0xFF
    // and 0x10000 gives 0, 0, 1, 0.
    for (LONG w : words)
        for (int k = 0; k < 4; ++k) out.push_back(BYTE(DWORD(w) >> (8 * k)));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Owns the values in its map and must not be copied, because both copies would delete them.
class FakeHost : public CActionHost {
public:
    ~FakeHost() override {
        for (auto& [id, v] : values) delete v;
    }
    BOOL GetObjectName(LONG id, CString& name) const override {
        auto it = objects.find(id);
        // An unknown id leaves the caller's text unchanged and is reported only by the result.
        if (it == objects.end()) return FALSE;
        name = it->second.c_str();
        return TRUE;
    }
    CNamedValue* FindValue(LONG id) const override {
        auto it = values.find(id);
        return it == values.end() ? nullptr : it->second;
    }
    HWND GetFirstViewWindow() const override { return view; }

    // The returned pointer stays owned by the host. Use each id once, since the map keeps one
    // pointer per id.
    CNamedValue* AddValue(LONG id, const char* name) {
        auto* v = new CNamedValue;
        v->m_nId = id;
        v->SetName(name);
        values[id] = v;
        return v;
    }

    std::map<LONG, std::string> objects;
    std::map<LONG, CNamedValue*> values;
    HWND view = nullptr;
};
