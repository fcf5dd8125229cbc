// A full disk under a document's working copy, in the two ways a test can make one: the free-space
// figure at 0, or the file size limit at the container's length, which the file layer meets as a
// full disk. The room comes back when the object goes.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/base/memory.h"
#include "storage/res_file.h"

class FullDisk {
public:
    enum Kind { kFreeSpace, kSizeLimit };
    static constexpr Kind kKinds[] = {kFreeSpace, kSizeLimit};
    static const char* Name(Kind kind) { return kind == kFreeSpace ? "free space" : "size limit"; }

    FullDisk(Kind kind, CResFile* container) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_old), 0);
        if (kind == kFreeSpace) {
            SetFreeDiskSpaceHookForTest([](const std::string&) { return ULONGLONG{0}; });
            return;
        }
        rlimit limit = m_old;
        limit.rlim_cur = container->GetLength();
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        SetFreeDiskSpaceHookForTest({});
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_old{};
};
