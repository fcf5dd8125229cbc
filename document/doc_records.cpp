// The document's records: the readers that fill a document at open, the writers that keep sounds,
// action sets and parameter lists in the working container, and the whole-document save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/applet_view.h"
#include "document/doc_files.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "interactivity/named_value.h"
#include "interactivity/parameter_list.h"
#include "library/library_file.h"
#include "objects/group_node.h"
#include "objects/object_node.h"
#include "platform/base/paths.h"
#include "resources/resource_ids.h"
#include "storage/res_file.h"

namespace {

// A record's bytes, read into memory of the heap: a fresh block of pages for each record would cost
// more in page faults than the reading.
class RecordBytes {
public:
    RecordBytes(CResFile* file, LONG type, LONG id) {
        if (file && file->TestRecord(type, id) == RESFILE_OK) Read(file, type, id);
    }
    RecordBytes(CResFile* file, LONG type, int index, BOOL /*byIndex*/) {
        const LONG id = file ? file->GetIdByIndex(type, index) : 0;
        if (id) Read(file, type, id);
    }

    BOOL Present() const { return m_bPresent; }
    // Present but unreadable: the container's map promises bytes it cannot give.
    BOOL Damaged() const { return m_bDamaged; }
    const BYTE* Data() const { return m_bytes.data(); }
    int Size() const { return m_bPresent ? static_cast<int>(m_nSize) : 0; }

private:
    void Read(CResFile* file, LONG type, LONG id) {
        const LONG size = file->GetRecordSize(type, id);
        if (file->GetError() != RESFILE_OK || size < 0) {
            m_bDamaged = TRUE;
            return;
        }
        m_nSize = size;
        try {
            // An empty record still has bytes to point at, all zero.
            m_bytes.resize(size > 0 ? static_cast<size_t>(size) : 1);
        } catch (const std::bad_alloc&) {
            m_bDamaged = TRUE;
            return;
        }
        // A short read leaves the rest zero, as a read of the whole record does.
        const LONG status = file->ReadRecordPart(type, id, 0, m_bytes.data(), size);
        if (status != RESFILE_OK && status != RESFILE_IOERR) {
            m_bDamaged = TRUE;
            return;
        }
        m_bPresent = TRUE;
    }

    std::vector<BYTE> m_bytes;
    LONG m_nSize = 0;
    BOOL m_bPresent = FALSE;
    BOOL m_bDamaged = FALSE;
};

LONG ReadLong(const BYTE* p) {
    LONG v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void PutLong(BYTE* p, LONG v) { std::memcpy(p, &v, sizeof v); }

// An empty list has no record; otherwise the record holds the list's stored form.
LONG WriteListRecord(CResFile* file, CActionList* list, LONG type, LONG id) {
    if (!list || list->GetCount() == 0) {
        if (file->TestRecord(type, id) == RESFILE_OK)
            return QyGuardedChange([&] { return file->DeleteRecord(type, id); });
        return RESFILE_OK;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(list->GetStoredSize()));
    if (list->Write(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return RESFILE_IOERR;
    return QyWriteLibraryRecord(file, type, id, bytes.data(), static_cast<LONG>(bytes.size()));
}

// Clears the list and reads the record into it; FALSE when the record is there but does not read.
BOOL ReadListRecord(CResFile* file, CActionList* list, LONG type, LONG id) {
    list->Clear();
    RecordBytes record(file, type, id);
    if (record.Damaged()) return FALSE;
    if (!record.Present()) return TRUE;
    return list->Read(record.Data(), record.Size()) >= 0;
}

// A count, then that many items of the applet record: readOne takes the bytes left and returns the
// bytes its item used, or 0 or less for an item that does not read. An absent record holds none.
template <class ReadOne>
BOOL ReadCountedRecord(CResFile* file, LONG id, ReadOne readOne) {
    RecordBytes record(file, RT_APPLET, id);
    if (record.Damaged()) return FALSE;
    if (!record.Present()) return TRUE;
    const int size = record.Size();
    if (size < 4) return FALSE;
    const LONG count = ReadLong(record.Data());
    if (count < 0) return FALSE;
    int pos = 4;
    for (LONG i = 0; i < count; ++i) {
        const int used = readOne(record.Data() + pos, size - pos);
        if (used <= 0 || used > size - pos) return FALSE;
        pos += used;
    }
    return TRUE;
}

// The largest id of the objects from this node on, those inside groups included.
LONG LargestObjectId(const CObjectNode* node) {
    LONG largest = 0;
    for (; node && node->IsObject(); node = node->GetNext()) {
        largest = std::max<LONG>(largest, node->GetId());
        if (const auto* group = dynamic_cast<const CGroupNode*>(node))
            largest = std::max(largest, LargestObjectId(group->GetFirstChild()));
    }
    return largest;
}

void SetFixedField(char* field, size_t size, const CString& text) {
    std::memset(field, 0, size);
    const size_t n = std::min(static_cast<size_t>(text.GetLength()), size - 1);
    std::memcpy(field, text.GetString(), n);
}

}  // namespace

BOOL BuildSoundRecord(const CString& path, SOUNDRECORD* record) {
    std::memset(record, 0, sizeof *record);
    if (path.GetLength() >= SOUND_PATH_BYTES) return FALSE;
    record->format = 0x00010000;
    record->one = 1;
    record->pathLength = path.GetLength();
    std::memcpy(record->path, path.GetString(), static_cast<size_t>(path.GetLength()));
    return TRUE;
}

CString FixedFieldText(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : size;
    return CString(field, static_cast<int>(n));
}

// ---- readers ---------------------------------------------------------------------------------------

BOOL CQlyDoc::LoadAppletDetails() {
    RecordBytes record(m_pResFile, RT_APPLET, APPLET_DETAILS_ID);
    if (record.Damaged()) return FALSE;
    // Without the whole record the current details stay: no field is taken from part of one.
    if (!record.Present() || record.Size() < static_cast<int>(sizeof(APPLETDETAILS))) return TRUE;
    APPLETDETAILS details;
    std::memcpy(&details, record.Data(), sizeof details);
    m_bSystemPalette = details.systemPalette;
    m_bJavaOnlyHtml = details.javaOnlyHtml;
    m_bTransparent = details.transparent;
    m_crBackground = details.background;
    m_nNextId = details.nextId;
    m_nAccess = details.access;
    if (m_nAccess > 0) *m_pstrURL = FixedFieldText(details.url, sizeof details.url);
    SetAppletSize(details.width, details.height);
    return TRUE;
}

BOOL CQlyDoc::LoadAppletLists() {
    return ReadListRecord(m_pResFile, m_pStartList, RT_APPLET, APPLET_START_ID) &&
           ReadListRecord(m_pResFile, m_pEnterList, RT_APPLET, APPLET_ENTER_ID) &&
           ReadListRecord(m_pResFile, m_pLeaveList, RT_APPLET, APPLET_LEAVE_ID);
}

BOOL CQlyDoc::LoadValues() {
    return ReadCountedRecord(m_pResFile, APPLET_VALUES_ID, [this](const BYTE* data, int size) {
        auto value = std::make_unique<CNamedValue>();
        const int used = value->Read(data, size);
        if (used <= 0) return used;
        value->m_pNext = m_pValues;
        m_pValues = value.release();
        return used;
    });
}

BOOL CQlyDoc::LoadObjects() {
    const BOOL read = ReadCountedRecord(m_pResFile, APPLET_OBJECTS_ID, [this](const BYTE* data, int size) {
        std::unique_ptr<CObjectNode> node = size >= 4 ? CObjectNode::CreateByKind(ReadLong(data)) : nullptr;
        const int used = node ? node->Load(data, size) : NODE_BAD_RECORD;
        if (used <= 0 || used > size) return NODE_BAD_RECORD;
        node.release()->InsertAfter(m_pHead);
        return used;
    });
    // Found now, each image would look for its document among all the objects of all documents.
    m_pHead->BindImagesTo(m_pResFile);
    // Details that were not read leave a counter that may lag behind the ids read since.
    LONG largest = LargestObjectId(m_pHead->GetNext());
    for (const CNamedValue* value = m_pValues; value; value = value->m_pNext)
        largest = std::max(largest, value->m_nId);
    if (largest >= m_nNextId && largest < INT_MAX) m_nNextId = static_cast<int>(largest) + 1;
    return read;
}

// ---- action lists and parameter records -----------------------------------------------------------

int CQlyDoc::WriteActionList(CActionList* list, LONG type, LONG id) {
    if (!m_pResFile) return 0;
    WriteListRecord(m_pResFile, list, type, id);
    return 1;
}

int CQlyDoc::ReadActionList(CActionList* list, LONG type, LONG id) {
    if (!list) return 0;
    if (!m_pResFile) {
        list->Clear();
        return 1;
    }
    return ReadListRecord(m_pResFile, list, type, id) ? 1 : 0;
}

int CQlyDoc::LoadParameters(LONG id, CParameterList* list) {
    RecordBytes record(m_pResFile, RT_PARAMETERS, id);
    if (!record.Present() || !list) return 0;
    return list->Read(record.Data(), record.Size()) >= 0 ? 1 : 0;
}

LONG CQlyDoc::SaveParameters(CParameterList* list, LONG id) {
    if (!m_pResFile || !list) return -1;
    if (id == -1) id = m_pResFile->GetUnusedId(RT_PARAMETERS);
    std::vector<BYTE> bytes(static_cast<size_t>(list->GetStoredSize()));
    if (list->Write(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size())) return -1;
    if (QyWriteLibraryRecord(m_pResFile, RT_PARAMETERS, id, bytes.data(), static_cast<LONG>(bytes.size())) !=
        RESFILE_OK)
        return -1;
    return id;
}

// ---- sounds -----------------------------------------------------------------------------------------

int CQlyDoc::GetSoundCount() { return m_pResFile ? m_pResFile->CountRecords(RT_SOUND) : 0; }

int CQlyDoc::AddSound(LPCSTR path) {
    return path && WriteSoundRecord(path) == RESFILE_OK ? 1 : 0;
}

LONG CQlyDoc::WriteSoundRecord(const CString& path) {
    if (!m_pResFile) return RESFILE_IOERR;
    SOUNDRECORD record;
    if (!BuildSoundRecord(path, &record)) return RESFILE_IOERR;
    const LONG id = m_pResFile->GetUnusedId(RT_SOUND);
    return QyGuardedChange([&] { return m_pResFile->AddRecord(RT_SOUND, id, &record, sizeof record); });
}

int CQlyDoc::ImportSound() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_LONGNAMES,
                       "Sound File (*.wav)|*.wav||", GetFirstView());
    if (dialog.DoModal() != IDOK) return 0;
    ImportSoundFile(dialog.GetPathName());
    return 1;
}

void CQlyDoc::GetSoundPath(int index, CString& text) {
    text.Empty();
    if (index < 1 || index > GetSoundCount()) return;
    RecordBytes record(m_pResFile, RT_SOUND, index, TRUE);
    if (record.Size() < static_cast<int>(sizeof(SOUNDRECORD))) return;
    text = FixedFieldText(reinterpret_cast<const char*>(record.Data()) + offsetof(SOUNDRECORD, path),
                          SOUND_PATH_BYTES);
}

void CQlyDoc::GetSoundTitle(int index, CString& text) {
    CString path;
    GetSoundPath(index, path);
    CString name, ext;
    SplitPath(path, nullptr, nullptr, &name, &ext);
    text = name + ext;
}

// ---- named values -----------------------------------------------------------------------------------

CNamedValue* CQlyDoc::AddValue(const CString& name, const CValue& value) {
    auto* named = new CNamedValue;
    named->m_strName = name;
    named->m_valInitial.CopyFrom(value);
    named->m_valCurrent.CopyFrom(value);
    named->m_nId = m_nNextId++;
    named->m_pNext = m_pValues;
    m_pValues = named;
    return named;
}

CNamedValue* CQlyDoc::GetNthValue(int n, LONG type) const {
    for (CNamedValue* v = m_pValues; v; v = v->m_pNext)
        if ((type == 0 || v->m_valInitial.m_nKind == type) && --n == 0) return v;
    return nullptr;
}

void CQlyDoc::GetNthValueName(int n, LONG type, CString& text) const {
    CNamedValue* v = GetNthValue(n, type);
    text = v ? v->m_strName : CString();
}

int CQlyDoc::CountValues(LONG type) const {
    int count = 0;
    for (CNamedValue* v = m_pValues; v; v = v->m_pNext)
        if (type == 0 || v->m_valInitial.m_nKind == type) ++count;
    return count;
}

void CQlyDoc::GetValueType(LONG id, LONG* type, LONG* subtype) const {
    CNamedValue* v = FindValue(id);
    if (type) *type = v ? v->m_valInitial.m_nKind : 0;
    if (subtype) *subtype = v ? v->m_valInitial.m_nSubtype : 0;
}

CNamedValue* CQlyDoc::FindValue(LONG id) const {
    for (CNamedValue* v = m_pValues; v; v = v->m_pNext)
        if (v->m_nId == id) return v;
    return nullptr;
}

CNamedValue* CQlyDoc::FindValueByName(const CString& name) const {
    for (CNamedValue* v = m_pValues; v; v = v->m_pNext)
        if (v->m_strName == name) return v;
    return nullptr;
}

void CQlyDoc::GetValueName(LONG id, CString& text) const {
    if (CNamedValue* v = FindValue(id)) text = v->m_strName;
}

// ---- action sets ------------------------------------------------------------------------------------
// A set is its name record and the list record of the same id. The name records give the sets'
// order; an empty list has no record of its own, so the list is found by the name's id.

int CQlyDoc::GetActionSetCount() { return m_pResFile ? m_pResFile->CountRecords(RT_ACTIONSETNAME) : 0; }

void CQlyDoc::GetActionSetName(int index, CString& text) {
    if (index > GetActionSetCount()) return;
    text.Empty();
    const LONG id = index >= 1 ? m_pResFile->GetIdByIndex(RT_ACTIONSETNAME, index) : 0;
    if (!id) return;
    RecordBytes record(m_pResFile, RT_ACTIONSETNAME, id);
    if (record.Present())
        text = FixedFieldText(reinterpret_cast<const char*>(record.Data()),
                              std::min(static_cast<size_t>(record.Size()), static_cast<size_t>(ACTION_SET_NAME_BYTES)));
}

LONG CQlyDoc::SaveActionSet(const CString& name, CActionList* list) {
    if (!m_pResFile) return RESFILE_IOERR;
    // Both records take an id that neither type uses yet, so the pair stays together.
    LONG id = m_pResFile->GetUnusedId(RT_ACTIONSET);
    while (m_pResFile->TestRecord(RT_ACTIONSETNAME, id) == RESFILE_OK) ++id;
    const LONG written = WriteListRecord(m_pResFile, list, RT_ACTIONSET, id);
    if (written != RESFILE_OK) return written;
    char record[ACTION_SET_NAME_BYTES];
    SetFixedField(record, sizeof record, name);
    return QyGuardedChange(
        [&] { return m_pResFile->AddRecord(RT_ACTIONSETNAME, id, record, sizeof record); });
}

LONG CQlyDoc::DeleteActionSet(int index) {
    const int count = GetActionSetCount();
    if (index > count) return count;
    const LONG id = index >= 1 ? m_pResFile->GetIdByIndex(RT_ACTIONSETNAME, index) : 0;
    if (!id) return RESFILE_NOTFOUND;
    return QyGuardedChange([&] {
        if (m_pResFile->TestRecord(RT_ACTIONSET, id) == RESFILE_OK)
            m_pResFile->DeleteRecord(RT_ACTIONSET, id);
        return m_pResFile->DeleteRecord(RT_ACTIONSETNAME, id);
    });
}

CActionList* CQlyDoc::LoadActionSet(int index) {
    if (index < 1 || index > GetActionSetCount()) return nullptr;
    const LONG id = m_pResFile->GetIdByIndex(RT_ACTIONSETNAME, index);
    if (!id) return nullptr;
    auto list = std::make_unique<CActionList>();
    if (!ReadListRecord(m_pResFile, list.get(), RT_ACTIONSET, id)) return nullptr;
    return list.release();
}

// ---- saving -----------------------------------------------------------------------------------------

BOOL CQlyDoc::WriteDocumentRecords(CResFile* file) {
    APPLETDETAILS details;
    std::memset(&details, 0, sizeof details);
    SIZE size;
    GetAppletSize(&size);
    details.width = size.cx;
    details.height = size.cy;
    details.systemPalette = m_bSystemPalette;
    details.javaOnlyHtml = m_bJavaOnlyHtml;
    details.transparent = m_bTransparent;
    details.background = m_crBackground;
    details.nextId = m_nNextId;
    details.access = m_nAccess;
    if (m_nAccess > 0) SetFixedField(details.url, sizeof details.url, *m_pstrURL);
    if (file->WriteRecord(RT_APPLET, APPLET_DETAILS_ID, &details, sizeof details) != RESFILE_OK) return FALSE;

    if (WriteListRecord(file, m_pStartList, RT_APPLET, APPLET_START_ID) != RESFILE_OK ||
        WriteListRecord(file, m_pEnterList, RT_APPLET, APPLET_ENTER_ID) != RESFILE_OK ||
        WriteListRecord(file, m_pLeaveList, RT_APPLET, APPLET_LEAVE_ID) != RESFILE_OK)
        return FALSE;

    // Oldest first: the reader pushes each value at the head.
    std::vector<CNamedValue*> values;
    for (CNamedValue* v = m_pValues; v; v = v->m_pNext) values.push_back(v);
    std::vector<BYTE> bytes(4);
    PutLong(bytes.data(), static_cast<LONG>(values.size()));
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>((*it)->GetStoredSize()));
        if ((*it)->Write(bytes.data() + at, static_cast<int>(bytes.size() - at)) != static_cast<int>(bytes.size() - at))
            return FALSE;
    }
    if (file->WriteRecord(RT_APPLET, APPLET_VALUES_ID, bytes.data(), static_cast<LONG>(bytes.size())) != RESFILE_OK)
        return FALSE;

    // Backmost first: the reader puts each node right behind the head.
    bytes.assign(4 + static_cast<size_t>(m_pHead->GetChainStoredSize()), 0);
    PutLong(bytes.data(), m_pHead->CountObjects());
    if (4 + m_pHead->StoreChain(bytes.data() + 4) != static_cast<int>(bytes.size())) return FALSE;
    if (file->WriteRecord(RT_APPLET, APPLET_OBJECTS_ID, bytes.data(), static_cast<LONG>(bytes.size())) != RESFILE_OK)
        return FALSE;
    file->Commit();
    return file->GetError() == RESFILE_OK;
}

namespace {

// The records a document keeps besides its own, and what a person calls each of them.
struct WorkingRecordKind {
    LONG type;
    const char* one;
    const char* many;
};
constexpr WorkingRecordKind kWorkingRecords[] = {
    {RT_SOUND, "sound", "sounds"},
    {RT_ACTIONSET, "action set", "action sets"},
    {RT_ACTIONSETNAME, "action set name", "action set names"},
    {RT_PARAMETERS, "parameter list", "parameter lists"},
    {RT_IMAGEBITS, "image", "images"},
};

// The record's byte count does not fit the room the map gives it, so none of its bytes can be trusted.
BOOL IsDamagedRecord(CResFile* file, LONG type, LONG id) {
    file->GetRecordSize(type, id);
    return file->GetError() == RESFILE_IOERR;
}

// The working records copied with their ids and order; the applet's own records are written anew. A
// damaged record keeps its id, and its place among the sounds, with no bytes. FALSE when a record
// cannot be read or written.
BOOL CopyWorkingRecords(CResFile* from, CResFile* to) {
    for (const WorkingRecordKind& kind : kWorkingRecords) {
        const LONG count = from->CountRecords(kind.type);
        for (LONG index = 1; index <= count; ++index) {
            const LONG id = from->GetIdByIndex(kind.type, index);
            if (IsDamagedRecord(from, kind.type, id)) {
                if (to->AddRecord(kind.type, id, nullptr, 0) != RESFILE_OK) return FALSE;
                continue;
            }
            RecordBytes record(from, kind.type, id);
            if (!record.Present()) return FALSE;
            if (to->AddRecord(kind.type, id, record.Data(), record.Size()) != RESFILE_OK) return FALSE;
        }
    }
    return TRUE;
}

BOOL IsSameFile(const CString& a, const CString& b) {
    struct stat first {};
    struct stat second {};
    return stat(FileSystemPath(a).c_str(), &first) == 0 && stat(FileSystemPath(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A renamed file keeps its new name after a power cut only once its folder is on the disk too.
void SyncFolder(const CString& folder) {
    const int fd = open(FileSystemPath(folder.IsEmpty() ? CString(".") : folder).c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void CQlyDoc::ReportDamagedRecords() {
    CString lost;
    for (const WorkingRecordKind& kind : kWorkingRecords) {
        int damaged = 0;
        const LONG count = m_pResFile ? m_pResFile->CountRecords(kind.type) : 0;
        for (LONG index = 1; index <= count; ++index)
            if (IsDamagedRecord(m_pResFile, kind.type, m_pResFile->GetIdByIndex(kind.type, index))) ++damaged;
        if (damaged == 0) continue;
        CString part;
        part.Format("%d %s", damaged, damaged == 1 ? kind.one : kind.many);
        lost += (lost.IsEmpty() ? "" : ", ") + part;
    }
    if (lost.IsEmpty()) return;
    CString file, text;
    GetContainerPath(file);
    AfxFormatString2(text, IDS_DAMAGED_RECORDS_LEFT_OUT, PathFileName(file), lost);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// The applet goes into a new container beside the target, with the working container's records and
// the document's own written anew, which then takes the target's name; a save that fails anywhere
// leaves the target as it was. The saved file becomes the document's file; the working copy stays.
BOOL CQlyDoc::SaveInto(const CString& target) {
    // A closed container would give a saved file without the document's images and sounds.
    if (!m_pResFile || !m_pResFile->IsOpen()) return FALSE;
    CString temp;
    if (!CreateSaveCopyFile(target, &temp)) return FALSE;
    struct stat old {};
    if (stat(FileSystemPath(target).c_str(), &old) == 0) chmod(FileSystemPath(temp).c_str(), old.st_mode & 07777);

    // The name was taken exclusively just now, so making the container there truncates nothing else.
    auto saved = std::make_unique<CResFile>();
    BOOL ok = FALSE;
    try {
        ok = saved->CreateResFile(temp, TRUE) && WriteDocumentRecords(saved.get()) &&
             CopyWorkingRecords(m_pResFile, saved.get());
        saved->Commit();
        ok = ok && saved->GetError() == RESFILE_OK;
        // The bytes reach the disk before the name points at them.
        if (ok) saved->Flush();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    CString current;
    GetContainerPath(current);
    const BOOL ontoCurrent = !current.IsEmpty() && IsSameFile(current, target);
    if (ok) ok = std::rename(FileSystemPath(temp).c_str(), FileSystemPath(target).c_str()) == 0;
    if (!ok) {
        saved.reset();
        DeleteFile(temp);
        return FALSE;
    }
    SyncFolder(PathFolder(target));

    // The saved file, still open, is held from now on in place of the old one.
    saved->SetFilePath(PathJoin(PathFolder(saved->GetFilePath()), PathFileName(target)));
    delete m_pDocumentFile;
    m_pDocumentFile = saved.release();
    // A new document saved under another name leaves its scratch file behind.
    if (m_bDeleteOnClose && !ontoCurrent && !current.IsEmpty()) DeleteFile(current);
    m_bDeleteOnClose = FALSE;
    return TRUE;
}

BOOL CQlyDoc::OnSaveDocument(LPCSTR path) {
    if (!path || !*path || !SaveInto(CString(path))) {
        ReportSaveLoadException(path, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    SetPathName(path);
    return TRUE;
}
