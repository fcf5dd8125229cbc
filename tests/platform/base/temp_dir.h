// A scratch folder per test, removed afterwards.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/qy_base_XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Folder() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};

// Runs check in a child process whose files cannot grow past limit bytes (RLIMIT_FSIZE), so the limit
// stays there. Returns "" when check returned true, else what went wrong.
inline std::string RunWithFileSizeLimit(rlim_t limit, const std::function<bool()>& check) {
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        struct rlimit r = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "waitpid failed";
    if (!WIFEXITED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "" : "check failed";
}
