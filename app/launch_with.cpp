/*
 * Keeps a text list of programs and shows it as a pop-up in the main window's first menu. Reading
 * takes the list from the first folder where Trustworthy accepts the file, splits its bytes into
 * items and gives each item the next command id. Adding checks that the path would come through
 * the parser whole, appends it with a line end, removes the old pop-up and builds the menu again
 * from the file. The file is the link between the two: adding never edits the pop-up's items
 * directly.
 */
#include "app/launch_with.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/qly_app.h"
#include "platform/base/paths.h"
#include "platform/base/text_codec.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_ids.h"

namespace {

constexpr size_t kMaxListBytes = 1 << 20;

CString ListFileName() {
    CString name;
    QyLoadString(IDS_LAUNCH_WITH_FILE, name);
    return name;
}

// The list may only come from the user or the administrator, and only they may change it.
BOOL Trustworthy(int fd) {
    // The open descriptor is examined, not the path, so the file judged here is the one then read
    // or written, even if the name is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FALSE;
    if (info.st_uid != ::getuid() && info.st_uid != 0) return FALSE;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::vector<CString> QyParseLaunchWith(const BYTE* data, size_t size) {
    std::vector<CString> items;
    size_t start = 0;
    // With the bytes "ab", CR, LF, "cd", the CR at index 2 gives "ab"; i moves to 3 and start to
    // 4, and "cd" has no CR, so it is dropped. Over-long lines do not count towards the item
    // limit.
    for (size_t i = 0; data && i < size && items.size() < QY_LAUNCH_WITH_MAX_ITEMS; ++i) {
        if (data[i] != '\r') continue;
        const size_t length = i - start;
        if (length <= QY_LAUNCH_WITH_MAX_TEXT)
            items.emplace_back(reinterpret_cast<const char*>(data + start), static_cast<int>(length));
        ++i;  // the byte after CR (the line feed) is skipped unread
        start = i + 1;
    }
    return items;
}

HMENU QyMakeLaunchWithPopup(const BYTE* data, size_t size) {
    HMENU popup = CreatePopupMenu();
    if (!popup) return nullptr;
    if (data && size > 0) {
        UINT id = ID_LAUNCH_WITH_FIRST;
        // Ids run on without gaps, since the parser has already dropped the over-long lines: the
        // third item gets ID_LAUNCH_WITH_FIRST + 2.
        for (const CString& item : QyParseLaunchWith(data, size)) AppendMenu(popup, MF_STRING, id++, item);
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenu(popup, MF_STRING, ID_LAUNCH_WITH_BROWSER, "Default Browser");
    AppendMenu(popup, MF_STRING, ID_LAUNCH_WITH_ADD, "Add...");
    return popup;
}

CString QyUserConfigFolder() { return CStringFromUtf8(XdgUserFolder("XDG_CONFIG_HOME", ".config") + "/Quillory"); }

BOOL QyReadLaunchWith(const std::vector<CString>& folders, std::string* bytes) {
    bytes->clear();
    for (const CString& folder : folders) {
        if (folder.IsEmpty()) continue;
        const std::string path = FileSystemPath(PathJoin(folder, ListFileName()));
        // O_NOFOLLOW refuses a link as the last part of the path. O_NONBLOCK keeps a FIFO of that
        // name from holding up the open until a writer comes; Trustworthy then turns it away as no
        // regular file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        if (!Trustworthy(fd)) {
            ::close(fd);
            continue;
        }
        char buffer[4096];
        ssize_t got;
        // The size is tested between blocks, so the list can pass kMaxListBytes by less than one
        // buffer.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes->size() < kMaxListBytes)
            bytes->append(buffer, static_cast<size_t>(got));
        ::close(fd);
        // The first accepted file wins, even an empty one; the lists of several folders are not
        // joined.
        return TRUE;
    }
    return FALSE;
}

BOOL QyFitsLaunchWith(const CString& path) {
    return path.GetLength() <= QY_LAUNCH_WITH_MAX_TEXT && path.FindOneOf("\r\n") < 0;
}

BOOL QyAppendLaunchWith(const std::vector<CString>& folders, const CString& line) {
    for (const CString& folder : folders) {
        if (folder.IsEmpty()) continue;
        ::mkdir(FileSystemPath(folder).c_str(), 0700);
        const std::string path = FileSystemPath(PathJoin(folder, ListFileName()));
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) continue;
        if (!Trustworthy(fd)) {
            ::close(fd);
            continue;
        }
        // The parser lists a line only when a CR ends it, so the ending is part of the entry.
        const CString text = line + "\r\n";
        const BOOL written = ::write(fd, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength())) == text.GetLength();
        ::close(fd);
        if (written) return TRUE;
    }
    return FALSE;
}

// ---- The application's menu ----

void CQlyApp::BuildLaunchWithMenu(CString directory) {
    std::string bytes;
    const BOOL found = QyReadLaunchWith({directory, QyUserConfigFolder()}, &bytes);
    HMENU menu = m_pMainWnd ? GetMenu(m_pMainWnd->GetSafeHwnd()) : nullptr;
    HMENU first = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!first) return;
    HMENU popup = QyMakeLaunchWithPopup(found ? reinterpret_cast<const BYTE*>(bytes.data()) : nullptr, bytes.size());
    if (!popup) return;
    CString title;
    QyLoadString(IDS_LAUNCH_WITH, title);
    // InsertMenu hands the pop-up over to the menu, so it is not destroyed here. Position 14 is
    // also where OnLaunchWithAdd looks for the old pop-up, so both must change together.
    InsertMenu(first, 14, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), title);
    DrawMenuBar(m_pMainWnd->GetSafeHwnd());
}

void CQlyApp::OnLaunchWithAdd() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, nullptr);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty()) return;
    // Such a path would come back as other programs, or as none.
    if (!QyFitsLaunchWith(path)) {
        AfxMessageBox(IDS_LAUNCH_WITH_PATH_UNFIT, MB_OK);
        return;
    }
    if (!QyAppendLaunchWith({m_strProgramDir, QyUserConfigFolder()}, path)) {
        AfxMessageBox(IDS_LAUNCH_WITH_OPEN_FAILED, MB_OK);
        return;
    }
    HMENU menu = m_pMainWnd ? GetMenu(m_pMainWnd->GetSafeHwnd()) : nullptr;
    if (!menu) return;
    if (HMENU first = GetSubMenu(menu, 0)) {
        // RemoveMenu only detaches the pop-up, so its handle is fetched first and destroyed
        // afterwards.
        HMENU old = GetSubMenu(first, 14);
        RemoveMenu(first, 14, MF_BYPOSITION);
        if (old) DestroyMenu(old);
    }
    DrawMenuBar(m_pMainWnd->GetSafeHwnd());
    BuildLaunchWithMenu(m_strProgramDir);
}
