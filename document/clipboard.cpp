// Copy, Cut, Delete, Paste and Paste Special of objects. A copy places two formats: CF_QLYOBJECTS,
// which stands for a chain of copied nodes that the copying document keeps, and CF_DIB, their picture
// for other programs. The objects block holds only a copy number: the nodes never leave the document,
// and a block whose number no live copy answers to (another program's, or one whose document closed)
// is passed over like an unknown format.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "images/clipboard_dib.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "objects/group_node.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

// The document's own record of the objects block it placed.
struct CObjectsClip {
    uint64_t number = 0;
    CObjectNode* chain = nullptr;
};

namespace {

constexpr SIZE_T kObjectsBlockSize = sizeof(uint64_t);

uint64_t g_lastCopyNumber = 0;

// The documents holding a copy, so that a paste finds the one a block names without believing
// anything the block says beyond a number.
std::vector<CQlyDoc*>& CopyHolders() {
    static std::vector<CQlyDoc*> holders;
    return holders;
}

// The copy number an objects block holds; 0 for a block of any other size or one that cannot be read.
uint64_t ObjectsBlockNumber(HANDLE block) {
    if (!block || GlobalSize(block) != kObjectsBlockSize) return 0;
    const void* p = GlobalLock(block);
    if (!p) return 0;
    uint64_t number = 0;
    std::memcpy(&number, p, sizeof number);
    GlobalUnlock(block);
    return number;
}

// Calls visit with every imported image of the chain, inside groups too.
template <class Visit>
void ForEachImportedImage(CObjectNode* first, Visit visit) {
    for (CObjectNode* node = first; node; node = node->GetNext()) {
        if (auto* group = dynamic_cast<CGroupNode*>(node); group && group->GetFirstChild()) {
            ForEachImportedImage(group->GetFirstChild(), visit);
            continue;
        }
        auto* image = dynamic_cast<CImageGraphic*>(node->GetGraphic());
        if (image && !image->IsFromLibrary()) visit(image);
    }
}

void DeleteChain(CObjectNode* first) {
    if (!first) return;
    first->DeleteFollowing();
    delete first;
}

// Closes the clipboard and ends the wait cursor when it goes out of scope.
class CClipboardSession {
public:
    explicit CClipboardSession(CWnd* view) : m_bOpen(view && OpenClipboard(view->GetSafeHwnd())) {
        if (m_bOpen) QyBeginWaitCursor();
    }
    ~CClipboardSession() {
        if (!m_bOpen) return;
        CloseClipboard();
        QyEndWaitCursor();
    }
    CClipboardSession(const CClipboardSession&) = delete;
    CClipboardSession& operator=(const CClipboardSession&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

}  // namespace

BOOL CQlyDoc::HasSelection() { return m_pHead->CountSelected(0) > 0; }

CQlyDoc* CQlyDoc::FindObjectsClipOwner(HANDLE block) {
    const uint64_t number = ObjectsBlockNumber(block);
    if (number == 0) return nullptr;
    for (CQlyDoc* doc : CopyHolders())
        if (doc->m_hObjectsClip == block && doc->m_pClipCopy && doc->m_pClipCopy->number == number) return doc;
    return nullptr;
}

BOOL CQlyDoc::CanPaste() {
    CView* view = GetFirstView();
    if (!view || !OpenClipboard(view->GetSafeHwnd())) return FALSE;
    const BOOL editingText = m_nMode == MODE_TEXT_EDIT && m_pInPlaceEdit;
    BOOL can = FALSE;
    for (UINT format = EnumClipboardFormats(0); format && !can; format = EnumClipboardFormats(format)) {
        if (editingText) {
            can = format == CF_TEXT;
        } else if (format == CF_DIB) {
            // Paste passes over what it cannot use, so the item offers only what it would paste.
            can = IsReadableGlobalBlock(GetClipboardData(format));
        } else if (format == CF_QLYIMAGE) {
            can = QyDocHost()->GetLibraryClipImage(GetClipboardData(format)) != nullptr;
        } else if (format == CF_QLYOBJECTS) {
            can = FindObjectsClipOwner(GetClipboardData(format)) != nullptr;
        }
    }
    CloseClipboard();
    return can;
}

// ---- copy

void CQlyDoc::CopySelection() {
    CView* view = GetFirstView();
    CClipboardSession clipboard(view);
    if (!clipboard.IsOpen()) return;
    EmptyClipboard();
    // The blocks went with the emptying; a holder whose window never heard of it lets go here.
    for (CQlyDoc* holder : std::vector<CQlyDoc*>(CopyHolders())) holder->ReleaseClipboardData();
    RenderSelection(view);
}

void CQlyDoc::RenderSelection(CWnd* view) {
    if (m_hObjectsClip) return;
    CObjectNode* chain = m_pHead->CloneSelected();
    if (!chain) return;

    auto* copy = new CObjectsClip{++g_lastCopyNumber, chain};
    HGLOBAL objects =
        QyNewClipboardBlock(kObjectsBlockSize, [&](BYTE* p) { std::memcpy(p, &copy->number, sizeof copy->number); });
    if (objects && SetClipboardData(CF_QLYOBJECTS, objects)) {
        m_hObjectsClip = objects;
        m_pClipCopy = copy;
        CopyHolders().push_back(this);
    } else {
        if (objects) GlobalFree(objects);
        delete copy;
    }

    CRect united;
    chain->UnionSelectedRects(&united);
    chain->OffsetAll(-united.left, -united.top);
    CDibSurface picture;
    if (!united.IsRectEmpty() && picture.Create(united.Width(), united.Height(), 32, FALSE) == 0) {
        picture.Fill(m_crBackground);
        std::unique_ptr<CClientDC> viewDC(view ? new CClientDC(view) : nullptr);
        if (CDC* dc = picture.GetDC(viewDC.get())) {
            chain->GetTail()->PaintBackward(dc);
            picture.ReleaseDC();
        }
        const size_t bytes = picture.GetPackedSize();
        HGLOBAL dib = bytes ? QyNewClipboardBlock(bytes, [&](BYTE* p) { picture.WritePacked(p); }) : nullptr;
        if (dib && SetClipboardData(CF_DIB, dib)) m_hDibClip = dib;
        else if (dib) GlobalFree(dib);
    }
    chain->OffsetAll(united.left, united.top);

    // Without the objects block nothing stands for the chain.
    if (m_pClipCopy == nullptr || m_pClipCopy->chain != chain) DeleteChain(chain);
}

void CQlyDoc::ReleaseClipboardData() {
    if (m_pClipCopy) {
        DeleteChain(m_pClipCopy->chain);
        delete m_pClipCopy;
        m_pClipCopy = nullptr;
    }
    std::vector<CQlyDoc*>& holders = CopyHolders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    // The clipboard owns and frees the blocks themselves.
    m_hObjectsClip = nullptr;
    m_hDibClip = nullptr;
}

// ---- delete

void CQlyDoc::DeleteSelection() {
    if (!HasSelection()) return;
    CView* view = GetFirstView();
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
    m_pUndoManager->RecordDelete(this);
    CObjectNode* front = m_pHead->GetNext();
    if (front && front->IsObject()) {
        front->SetSelected(TRUE);
        if (view) {
            CClientDC dc(view);
            front->DrawHandles(&dc, CurrentTool());
        }
    }
    QyDocHost()->UpdateActionControl(this);
}

// ---- paste

BOOL CQlyDoc::PasteImage(CDibSurface* surface, LONG* refused) {
    if (!m_pResFile || !surface) return FALSE;
    const LONG id = m_pResFile->GetUnusedId(RT_IMAGEBITS);
    // An object without its record would show whatever picture a later paste puts under that id.
    if (WriteImageRecord(surface, id, refused) == 0) return FALSE;
    return AddImportedImage(id, 1) != nullptr;
}

BOOL CQlyDoc::PasteObjects(HANDLE block) {
    CQlyDoc* source = FindObjectsClipOwner(block);
    if (!source) return FALSE;
    CObjectNode* pasted = source->m_pClipCopy->chain->CloneSelected();
    if (!pasted) return FALSE;
    if (source != this) {
        pasted->MoveSelectedCells(source->m_pResFile, m_pResFile);
        // An image whose cells did not come over would still draw from the other document's file,
        // which goes when that document closes.
        bool allCame = true;
        ForEachImportedImage(pasted, [&](CImageGraphic* image) { allCame = allCame && image->GetContainer() == m_pResFile; });
        if (!allCame) {
            // A refused paste leaves no records behind either.
            ForEachImportedImage(pasted, [&](CImageGraphic* image) {
                if (image->GetContainer() != m_pResFile) return;
                for (int k = 0; k < image->GetCellCount(); ++k)
                    QyGuardedChange([&] { return m_pResFile->DeleteRecord(RT_IMAGEBITS, image->GetImageId() + k); });
            });
            DeleteChain(pasted);
            return FALSE;
        }
        const CRect frame = GetAppletFrame();
        pasted->BringSelectedInside(&frame);
    }
    CView* view = GetFirstView();
    DeselectAllIn(view);
    m_nNextId = pasted->RenumberSelected(m_nNextId);
    CObjectNode* last = pasted->GetTail();
    CObjectNode* front = m_pHead->GetNext();
    m_pHead->SetNext(pasted);
    pasted->SetPrev(m_pHead);
    last->SetNext(front);
    front->SetPrev(last);
    m_pHead->InvalidateSelected(view);
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
    QyDocHost()->UpdateActionControl(this);
    return TRUE;
}

void CQlyDoc::Paste() {
    BOOL pasted = FALSE;
    LONG refused = RESFILE_OK;
    {
        CClipboardSession clipboard(GetFirstView());
        if (!clipboard.IsOpen()) return;
        for (UINT format = EnumClipboardFormats(0); format && !pasted; format = EnumClipboardFormats(format)) {
            if (format == CF_DIB) {
                std::unique_ptr<CDibSurface> picture(DibSurfaceFromGlobalBlock(GetClipboardData(CF_DIB)));
                pasted = picture && PasteImage(picture.get(), &refused);
            } else if (format == CF_QLYIMAGE) {
                pasted = PasteImage(QyDocHost()->GetLibraryClipImage(GetClipboardData(CF_QLYIMAGE)), &refused);
            } else if (format == CF_QLYOBJECTS) {
                pasted = PasteObjects(GetClipboardData(CF_QLYOBJECTS));
            }
        }
        QyDocHost()->UpdateActionControl(this);
    }
    // Told once the clipboard is free again, and once for the whole paste: a format tried after a
    // refused one is refused for the same reason.
    if (!pasted && refused != RESFILE_OK) ReportRefusedRecord(refused, IDS_PICTURE_NOT_WRITTEN);
}

// ---- paste special

namespace {

// Groups are left out: their children would go with the replaced graphic, past what Undo restores.
bool TakesPastedPicture(const CObjectNode* node) {
    return node && node->GetKind() != NODE_KIND_GROUP && node->GetCellCount() > 0 && node->GetAnimatedCellCount() <= 1;
}

}  // namespace

void CQlyDoc::OnEditPasteReplace() {
    QyDocHost()->ResetToSelectTool();
    CObjectNode* node = m_pHead->FirstSelected();
    CView* view = GetFirstView();
    if (!TakesPastedPicture(node) || !view || !m_pResFile) return;
    std::unique_ptr<CDibSurface> picture(ReadClipboardDibFor(view->GetSafeHwnd()));
    if (!picture) return;
    // The record first: a picture that cannot be written changes nothing.
    const LONG id = m_pResFile->GetUnusedId(RT_IMAGEBITS);
    LONG status = RESFILE_OK;
    if (WriteImageRecord(picture.get(), id, &status) == 0) {
        ReportRefusedRecord(status, IDS_PICTURE_NOT_WRITTEN);
        return;
    }
    picture.reset();
    node->Invalidate(view);
    m_pUndoManager->RecordObjectChange(this, "Paste Special");
    node->ReplaceGraphic(NewImportedImage(id, 1));
    node->Invalidate(view);
    m_bFrameDirty = TRUE;
    SetModifiedFlag(TRUE);
}

void CQlyDoc::OnUpdateEditPasteReplace(CCmdUI* ui) {
    CView* view = GetFirstView();
    BOOL offered = FALSE;
    if (TakesPastedPicture(m_pHead->FirstSelected()) && view && OpenClipboard(view->GetSafeHwnd())) {
        offered = IsReadableGlobalBlock(GetClipboardData(CF_DIB));
        CloseClipboard();
    }
    ui->Enable(offered);
}
