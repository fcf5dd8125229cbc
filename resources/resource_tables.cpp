/*
 * Answers id and name lookups by scanning the resource vectors from the front, and supplies the
 * picture list. The tables are assembled once, in QuilloryResources, from the QyBuild functions,
 * and the finders then read them without changing anything. Accelerator tables and pictures can be
 * keyed by number or by name, so their finders come in pairs that each skip the other sort of
 * entry. What the finders return points into the tables and is not the caller's to free.
 */
#include "resources/resource_tables.h"

#include <cstring>

namespace {

// The first match wins if an id occurs twice. The pointer refers to the vector's own element, so
// it dies when the vector is changed or destroyed.
template <class T> const T* FindById(const std::vector<T>& list, UINT id) {
    for (const T& entry : list)
        if (entry.id == id) return &entry;
    return nullptr;
}

} // namespace

// A null result means either no entry with this id or an entry whose text is null.
const char* QyResourceTables::FindString(UINT id) const {
    const QyStringEntry* entry = FindById(strings, id);
    return entry ? entry->text : nullptr;
}

const QyMenuResource* QyResourceTables::FindMenu(UINT id) const {
    return FindById(menus, id);
}

const QyAccelTable* QyResourceTables::FindAccelerators(UINT id) const {
    // Named tables carry id 0, so without the name test a lookup of 0 would return the first named
    // one.
    for (const QyAccelTable& table : accelerators)
        if (!table.name && table.id == id) return &table;
    return nullptr;
}

const QyAccelTable* QyResourceTables::FindAccelerators(const char* name) const {
    // strcmp must not be given null, so a null name ends here; the comparison below is
    // case-sensitive.
    if (!name) return nullptr;
    for (const QyAccelTable& table : accelerators)
        if (table.name && std::strcmp(table.name, name) == 0) return &table;
    return nullptr;
}

const QyDialogTemplate* QyResourceTables::FindDialog(UINT id) const {
    return FindById(dialogs, id);
}

const QyToolBarResource* QyResourceTables::FindToolBar(UINT id) const {
    return FindById(toolbars, id);
}

// The kind is part of the key, so a bitmap and an icon may share an id. Asking for bitmap 0 finds
// nothing here, although "LINKU" and its fellows store id 0, because they have names.
const QyPictureEntry* QyResourceTables::FindPicture(QyPictureKind kind, UINT id) const {
    for (const QyPictureEntry& picture : pictures)
        if (picture.kind == kind && !picture.name && picture.id == id) return &picture;
    return nullptr;
}

const QyPictureEntry* QyResourceTables::FindPicture(QyPictureKind kind, const char* name) const {
    if (!name) return nullptr;
    for (const QyPictureEntry& picture : pictures)
        if (picture.kind == kind && picture.name && std::strcmp(picture.name, name) == 0) return &picture;
    return nullptr;
}

const QyResourceTables& QuilloryResources() {
    // The initialisers follow the member order of QyResourceTables. A function-local static is
    // built by the first caller while others wait, and its address stays the same, which
    // QyInstallResources relies on to recognise a repeat.
    static const QyResourceTables tables{QyBuildStringTable(), QyBuildMenus(),    QyBuildAccelerators(),
                                         QyBuildDialogs(),     QyBuildToolBars(), QyBuildPictures()};
    return tables;
}

std::vector<QyPictureEntry> QyBuildPictures() {
    using K = QyPictureKind;
    // Each entry sets either an id or a name, never both; the finders and the installer take a
    // non-null name as the sign of a named picture.
    return {
        // Bitmaps: the toolbars' button strips share their toolbar's id.
        {K::Bitmap, IDR_COMMAND_TOOLBAR, nullptr},
        {K::Bitmap, IDR_MAIN_TOOLBAR, nullptr},
        {K::Bitmap, IDR_OBJECT_TOOLBAR, nullptr},
        {K::Bitmap, IDR_LIBRARY_TOOLBAR, nullptr},
        {K::Bitmap, IDB_ABOUT, nullptr},
        {K::Bitmap, IDB_BLANK_CELL, nullptr},
        {K::Bitmap, IDB_ACTION_CONTROL_BACKGROUND, nullptr},
        {K::Bitmap, IDB_EMPTY_SHEET, nullptr},
        // The Action Control's buttons, up and down faces named after their captions.
        {K::Bitmap, 0, "LINKU"},
        {K::Bitmap, 0, "LINKD"},
        {K::Bitmap, 0, "PLAYU"},
        {K::Bitmap, 0, "PLAYD"},
        {K::Bitmap, 0, "STOPPU"},
        {K::Bitmap, 0, "STOPPD"},
        {K::Bitmap, 0, "IFU"},
        {K::Bitmap, 0, "IFD"},
        {K::Bitmap, 0, "SETSU"},
        {K::Bitmap, 0, "SETSD"},
        {K::Bitmap, 0, "NUMBERU"},
        {K::Bitmap, 0, "NUMBERD"},
        {K::Bitmap, 0, "DURATIONU"},
        {K::Bitmap, 0, "DURATIOND"},
        {K::Bitmap, 0, "PATHU"},
        {K::Bitmap, 0, "PATHD"},
        {K::Bitmap, 0, "OPENNU"},
        {K::Bitmap, 0, "OPENND"},
        {K::Bitmap, 0, "RUNU"},
        {K::Bitmap, 0, "RUND"},
        // Icons
        {K::Icon, IDR_MAINFRAME, nullptr},
        {K::Icon, IDR_QLYTYPE, nullptr},
        {K::Icon, IDI_LIBRARY_MAKER, nullptr},
        {K::Icon, IDI_ANIMATION_LIBRARY, nullptr},
        {K::Icon, IDI_BUTTON_LIBRARY, nullptr},
        // Cursors
        {K::Cursor, IDC_DRAW_CURSOR, nullptr},
        {K::Cursor, IDC_REMOVE_POINT_CURSOR, nullptr},
        {K::Cursor, IDC_VERTEX_CURSOR, nullptr},
        {K::Cursor, IDC_MOVE_PATH_CURSOR, nullptr},
        {K::Cursor, IDC_DRAW_PATH_CURSOR, nullptr},
        {K::Cursor, IDC_FREEHAND_CURSOR, nullptr},
        {K::Cursor, IDC_CROP_CURSOR, nullptr},
        {K::Cursor, IDC_EYE_DROPPER_CURSOR, nullptr},
    };
}
