#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/framework.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A save that fails part-way leaves the old file as it was and nothing beside it.
TEST(SaveReplacing, FailedWritesKeepTheOldFile) {
    char pattern[] = "/tmp/qy_save_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/doc.nte";
    std::ofstream(path) << "old contents";
    const std::function<BOOL(CFile&)> failures[] = {
        [](CFile& f) {
            f.Write("half", 4);
            return FALSE;
        },
        [](CFile& f) -> BOOL {
            f.Write("half", 4);
            throw new CFileException(CFileException::diskFull);
        },
    };
    for (const auto& writer : failures) {
        EXPECT_FALSE(QySaveReplacing(CString(path), writer));
        EXPECT_EQ(Contents(path), "old contents");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    }
    EXPECT_TRUE(QySaveReplacing(CString(path), [](CFile& f) {
        f.Write("new", 3);
        return TRUE;
    }));
    EXPECT_EQ(Contents(path), "new");
    // A folder that does not exist cannot take the new file.
    EXPECT_FALSE(QySaveReplacing(CString(dir + "/none/doc.nte"), [](CFile&) { return TRUE; }));
    std::filesystem::remove_all(dir);
}
