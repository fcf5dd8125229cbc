/*
 * Covers splitting and building command lines by the Windows quoting rules, and starting programs
 * from them without a shell. Parsing and error mapping are checked with a recorder in place of the
 * real start function, which also lets a test choose the error that comes back. The last test
 * leaves the recorder out and runs real programs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "tests/platform/base/env_guard.h"
#include "tests/platform/base/temp_dir.h"

namespace {

// Records what would have been started; starts nothing.
struct RecordingSpawn {
    std::vector<std::vector<std::string>> calls;
    // What the replaced start function returns: 0 for success, otherwise an errno value that
    // WinExec has to translate.
    int result = 0;
    RecordingSpawn() {
        SetSpawnFunctionForTesting([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return result;
        });
    }
    // The installed function holds this object's address, so it must be removed before the object
    // goes away.
    ~RecordingSpawn() { SetSpawnFunctionForTesting(nullptr); }
};

std::vector<std::string> Strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

}  // namespace

// Backslashes are special only before a quote: two become one and the quote works as usual, so
// a\\"b c" gives a\b c, while three become one and a literal quote. A doubled quote inside quotes
// gives one quote, and an unclosed quote runs to the end of the line.
TEST(Process, CommandLinesSplitByWindowsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog \t a  ", {"prog", "a"}},
        {R"("C:\Program Files\Web\web.exe" "a b" c)", {R"(C:\Program Files\Web\web.exe)", "a b", "c"}},
        {R"(C:\bin\ arg)", {R"(C:\bin\)", "arg"}},  // the program takes no backslash rules
        {R"(p a\\b)", {"p", R"(a\\b)"}},
        {R"(p a\"b)", {"p", R"(a"b)"}},
        {R"(p a\\"b c")", {"p", R"(a\b c)"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "a""b")", {"p", R"(a"b)"}},
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p "open ended)", {"p", "open ended"}},
        {R"(p "a"b"c d")", {"p", "abc d"}},
        {"p ; rm -rf x | y", {"p", ";", "rm", "-rf", "x", "|", "y"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Strings(SplitCommandLine(c.line)), c.args) << c.line;
}

TEST(Process, BuiltCommandLinesSplitBack) {
    const std::vector<std::vector<CString>> argvs = {
        {"/usr/bin/web", "--new-window", "%1"},
        {"/opt/my web/run", "a b", "", "tail\\", "quote\"in", "back\\\"slash", "tab\there"},
        {"p", "\\\\server\\share\\", "$HOME", "`x`"},
    };
    for (const auto& argv : argvs) {
        const CString line = BuildCommandLine(argv);
        EXPECT_EQ(SplitCommandLine(line), argv) << line.GetString();
    }
    // The placeholder comes out quoted, so a path with blanks put in its place still arrives as
    // one argument.
    EXPECT_EQ(BuildCommandLine({"/usr/bin/web", "%1"}), "/usr/bin/web \"%1\"");
}

TEST(Process, WinExecStartsTheArgumentsWithoutAShell) {
    RecordingSpawn spawn;
    // As the preview builds it: the template with %1 filled, a blank, the page again.
    EXPECT_GT(WinExec("\"/opt/my web/run\" --new \"/tmp/my page.html\" /tmp/x.html", SW_RESTORE), 31u);
    ASSERT_EQ(spawn.calls.size(), 1u);
    EXPECT_EQ(spawn.calls[0], (std::vector<std::string>{"/opt/my web/run", "--new", "/tmp/my page.html", "/tmp/x.html"}));
    // Windows-1252 text reaches the program as UTF-8.
    EXPECT_GT(WinExec("viewer caf\xE9.html", SW_RESTORE), 31u);
    EXPECT_EQ(spawn.calls[1][1], "caf\xC3\xA9.html");

    // WinExec reports success with values above 31, so each errno has to end up below that; out of
    // memory becomes 0.
    spawn.result = ENOENT;
    EXPECT_EQ(WinExec("missing-program x", SW_RESTORE), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    spawn.result = ENOEXEC;
    EXPECT_EQ(WinExec("/bin/notaprogram", SW_RESTORE), static_cast<UINT>(ERROR_BAD_FORMAT));
    spawn.result = ENOMEM;
    EXPECT_EQ(WinExec("p", SW_RESTORE), 0u);
    const size_t before = spawn.calls.size();
    EXPECT_EQ(WinExec("   ", SW_RESTORE), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec(nullptr, SW_RESTORE), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    // Blank and null lines are refused before anything is started, so the recorder saw no new
    // call.
    EXPECT_EQ(spawn.calls.size(), before);
}

TEST(Process, WinExecReportsStartFailures) {
    TempDir dir;
    const std::string plain = dir.Write("plain.txt", "not a program");
    EXPECT_EQ(WinExec((dir.Folder() + "/missing-folder/prog").c_str(), SW_RESTORE), static_cast<UINT>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(WinExec((dir.Folder() + "/missing").c_str(), SW_RESTORE), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec("qy-no-such-program-anywhere", SW_RESTORE), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    // The file exists but was written without execute permission, which gives a different error
    // from a missing one.
    EXPECT_EQ(WinExec(plain.c_str(), SW_RESTORE), static_cast<UINT>(ERROR_ACCESS_DENIED));
    EXPECT_GT(WinExec("true", SW_RESTORE), 31u);

    std::string out;
    EXPECT_TRUE(RunAndCaptureOutput({"echo", "a b", "$HOME"}, &out, 4096, 10000));
    EXPECT_EQ(out, "a b $HOME\n");
    // Output beyond the limit of 3 bytes is dropped, and the run still counts as a success; a
    // non-zero exit code, as from "false", does not.
    EXPECT_TRUE(RunAndCaptureOutput({"echo", "abcdef"}, &out, 3, 10000));
    EXPECT_EQ(out, "abc");
    EXPECT_FALSE(RunAndCaptureOutput({"false"}, &out, 16, 10000));
    EXPECT_FALSE(RunAndCaptureOutput({"qy-no-such-program-anywhere"}, &out, 16, 10000));
}
