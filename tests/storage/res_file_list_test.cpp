/*
 * Builds chains of open libraries in a scratch folder and checks counting, lookup and closing.
 * Load creates a container, wraps it in a node and appends it to the chain headed by first.
 * Counts, positions and file name searches start at the node they are called on, so the same call
 * on m_pNext sees a shorter chain. Teardown closes the chain before it deletes the head.
 */
#include "storage/res_file_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "storage/res_file.h"
#include "tests/platform/base/temp_dir.h"

namespace {

class LibraryChainTest : public ::testing::Test {
protected:
    // A new open library at dir/name, appended as the application appends.
    CResFile* Load(const std::string& name) {
        // A name such as "sub/Other.qyl" needs its folder before the container can be created.
        std::filesystem::create_directories(std::filesystem::path(dir.Path(name)).parent_path());
        auto* file = new CResFile;
        EXPECT_TRUE(file->CreateResFile(dir.Path(name).c_str(), TRUE));
        auto* node = new CResFileList(file);
        if (!first)
            first = node;
        else
            first->Append(node);
        return file;
    }
    void TearDown() override {
        // first is null when a test has already deleted the chain itself. Deleting the head is
        // enough after CloseAll, which leaves its m_pNext null.
        if (first) {
            first->CloseAll();
            delete first;
        }
    }

    TempDir dir;
    CResFileList* first = nullptr;
};

TEST_F(LibraryChainTest, PositionsCountFromOne) {
    CResFile* only = Load("Basic.qyl");
    EXPECT_EQ(first->GetCount(), 1);
    EXPECT_EQ(first->GetAt(1), only);
    // Positions outside the chain give null at either end: 2 is past a single node, and 0 comes
    // before the first.
    EXPECT_EQ(first->GetAt(2), nullptr);
    EXPECT_EQ(first->GetAt(0), nullptr);
    CResFile* second = Load("More.qyl");
    Load("Last.qyl");
    EXPECT_EQ(first->GetCount(), 3);
    EXPECT_EQ(first->GetAt(2), second);
    EXPECT_EQ(first->m_pNext->GetCount(), 2);
    EXPECT_EQ(first->m_pNext->GetAt(1), second);
    first->Append(first->m_pNext);  // already linked: no ring
    EXPECT_EQ(first->GetCount(), 3);
}

TEST_F(LibraryChainTest, FindsByExactPathOrByFileNameWhateverItsCase) {
    CResFile* basic = Load("Basic.qyl");
    CResFile* other = Load("sub/Other.qyl");
    CResFile* sameName = Load("sub/Basic.qyl");
    EXPECT_EQ(first->FindByPath(dir.Path("sub/Other.qyl").c_str()), other);
    std::string shouted = dir.Path("sub/Other.qyl");
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(first->FindByPath(shouted.c_str()), nullptr);
    EXPECT_EQ(first->FindByPath(dir.Path("sub/Basic.qyl").c_str()), sameName);
    EXPECT_EQ(first->FindByPath(dir.Path("Missing.qyl").c_str()), nullptr);

    // The one appended first wins; a later node searches from itself on.
    EXPECT_EQ(first->FindByFileName("Basic.qyl"), basic);
    EXPECT_EQ(first->m_pNext->FindByFileName("Basic.qyl"), sameName);
    EXPECT_EQ(first->FindByFileName("Other.qyl"), other);
    EXPECT_EQ(first->FindByFileName("BASIC.QYL"), basic);
    EXPECT_EQ(first->m_pNext->FindByFileName("basic.qyl"), sameName);
    // The name must match in full, extension included, and a folder in front of it is not
    // stripped.
    EXPECT_EQ(first->FindByFileName("Other"), nullptr);
    EXPECT_EQ(first->FindByFileName("sub/Other.qyl"), nullptr);
}

TEST_F(LibraryChainTest, CloseAllClosesEveryLibrary) {
    // Nothing saves this record explicitly, so its 5 bytes found at the end show that CloseAll
    // keeps what was written.
    Load("One.qyl")->AddRecord(36, 256, "sheet", 5);
    Load("Two.qyl");
    first->CloseAll();
    EXPECT_EQ(first->m_pFile, nullptr);
    EXPECT_EQ(first->m_pNext, nullptr);
    delete first;
    // Keeps TearDown from closing and deleting the chain a second time.
    first = nullptr;
    // Closed: each opens exclusively again, with what was written.
    for (const char* name : {"One.qyl", "Two.qyl"}) {
        // Declared inside the loop so that it lets go of One.qyl, which is opened exclusively once
        // more below.
        CResFile again;
        EXPECT_TRUE(again.OpenResFile(dir.Path(name).c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    }
    CResFile one;
    ASSERT_TRUE(one.OpenResFile(dir.Path("One.qyl").c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(one.GetRecordSize(36, 256), 5);
}

}  // namespace
