#include "app/object_dialogs.h"

#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kNameChars = NODE_NAME_BUFFER - 1;
constexpr int kPreviewSide = 60;

CString NameOf(const CObjectNode* node) {
    char name[NODE_NAME_BUFFER];
    node->GetNameBuffer(name);
    return CString(name);
}

}  // namespace

// ---- Object Details

BEGIN_MESSAGE_MAP(CObjectDetailsDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_OBJECT_APPLY, OnApply)
    ON_LBN_SELCHANGE(IDC_OBJECT_LIST, OnSelchangeList)
END_MESSAGE_MAP()

CObjectDetailsDlg::CObjectDetailsDlg(CWnd* parent) : CDialog(IDD_OBJECT_DETAILS, parent) {}

CObjectDetailsDlg::~CObjectDetailsDlg() { delete m_pPreviewImage; }

void CObjectDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OBJECT_LIST, m_listObjects);
    DDX_Text(pDX, IDC_OBJECT_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameChars);
}

BOOL CObjectDetailsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    delete m_pPreviewImage;
    m_pPreviewImage = new CDibSurface;
    if (m_pPreviewImage->Create(kPreviewSide, kPreviewSide, 32, TRUE) != 0) {
        delete m_pPreviewImage;
        m_pPreviewImage = nullptr;
    }
    m_listObjects.ResetContent();
    int line = -1;
    m_strName.Empty();
    if (m_pFirstNode) {
        // Line i stands for object i + 1 counted from the head, front to back.
        for (CObjectNode* node = m_pFirstNode->GetNext(); node && node->IsObject(); node = node->GetNext())
            m_listObjects.AddString(NameOf(node));
        CObjectNode* current = m_pFirstNode->FirstSelected();
        if (!current) current = m_pFirstNode->GetNext();
        if (current && current->IsObject()) {
            line = m_pFirstNode->PositionOfId(current->GetId(), 0) - 1;
            m_strName = NameOf(current);
        }
    }
    m_listObjects.SetCurSel(line);
    UpdateData(FALSE);
    return TRUE;
}

CObjectNode* CObjectDetailsDlg::SelectedObject() const {
    const int line = m_listObjects.GetCurSel();
    if (!m_pFirstNode || line < 0) return nullptr;
    return m_pFirstNode->GetNthObject(line + 1);
}

void CObjectDetailsDlg::OnSelchangeList() {
    if (CObjectNode* node = SelectedObject()) m_strName = NameOf(node);
    UpdateData(FALSE);
    InvalidateRect(&m_rcPreviewPos, FALSE);
}

BOOL CObjectDetailsDlg::ApplyName() {
    if (!UpdateData(TRUE)) return FALSE;
    const int line = m_listObjects.GetCurSel();
    CObjectNode* node = SelectedObject();
    if (!node) return TRUE;
    const BOOL renamed = NameOf(node) != m_strName;
    node->SetName(m_strName);
    m_listObjects.DeleteString(static_cast<UINT>(line));
    m_listObjects.InsertString(line, m_strName);
    m_listObjects.SetCurSel(line);
    // The name is saved with the document: without the flag a close would drop it unasked.
    if (renamed && m_pDocument) m_pDocument->SetModifiedFlag(TRUE);
    return TRUE;
}

void CObjectDetailsDlg::OnApply() { ApplyName(); }

void CObjectDetailsDlg::OnOK() {
    if (!ApplyName()) return;
    EndDialog(IDOK);
}

void CObjectDetailsDlg::OnPaint() {
    CPaintDC dc(this);
    if (!m_pPreviewImage) return;
    CDC* surface = m_pPreviewImage->GetDC(&dc);
    if (!surface) return;
    CGdiObject* oldPen = surface->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = surface->SelectStockObject(WHITE_BRUSH);
    surface->Rectangle(&m_rcPreviewImage);
    if (m_pFirstNode) {
        CRect inner(m_rcPreviewImage);
        inner.DeflateRect(2, 2);
        if (CObjectNode* node = SelectedObject()) node->DrawInRect(&inner, surface);
        else surface->Rectangle(&inner);
    }
    surface->SelectObject(oldPen);
    surface->SelectObject(oldBrush);
    dc.BitBlt(m_rcPreviewPos.left, m_rcPreviewPos.top, kPreviewSide, kPreviewSide, surface, 0, 0, SRCCOPY);
    m_pPreviewImage->ReleaseDC();
}

void QyRunObjectDetails(CQlyDoc* doc, CWnd* parent) {
    if (!doc) return;
    CObjectDetailsDlg dialog(parent);
    dialog.SetObjectList(doc->GetHead());
    dialog.SetDocument(doc);
    dialog.DoModal();
}
