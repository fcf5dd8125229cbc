/*
 * Opens a path without blocking, checks the open descriptor's type and hands it on as a blocking
 * stdio stream.
 */
#include "images/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dib {

FILE* OpenRegularFile(const char* path) {
    if (!path) return nullptr;
    // O_NONBLOCK makes opening a FIFO without a writer return at once.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

}  // namespace dib
