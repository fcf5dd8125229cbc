/*
 * Shows start-up's progress in a white window and plays the opening movie over it. The constructor
 * creates the window at once, and the caller then plays the movie and calls SetStep before each
 * piece of work. No ordinary message loop runs meanwhile, so the code forces its own painting.
 */
#include "app/splash_dlg.h"

#include "images/utilities.h"
#include "platform/media/movie.h"
#include "platform/framework/afx_text.h"
#include "resources/resource_ids.h"

namespace {

QySplashStepObserver g_stepObserver;

}  // namespace

void QySetSplashStepObserver(QySplashStepObserver observer) { g_stepObserver = std::move(observer); }

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg(CString text1, CString text2, CWnd* parent)
    : CDialog(IDD_SPLASH, parent), m_strText1(text1), m_strText2(text2) {
    // Made before Create, which runs OnCreate and OnInitDialog inside this constructor and may
    // already ask OnCtlColor for the brush.
    m_hbrBackground = CreateSolidBrush(0x00FFFFFF);
    Create(IDD_SPLASH, parent);
}

CSplashDlg::~CSplashDlg() {
    if (m_hbrBackground) DeleteObject(m_hbrBackground);
}

int CSplashDlg::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    ShowWindow(SW_SHOW);
    SetWindowText("Quillory.exe");
    return 0;
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_SPLASH_TEXT1, m_strText1);
    SetDlgItemText(IDC_SPLASH_TEXT2, m_strText2);
    m_strStep.Empty();
    UpdateData(FALSE);
    return TRUE;
}

void CSplashDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPLASH_TEXT2, m_strCtl192);
    DDX_Text(pDX, IDC_SPLASH_TEXT1, m_strCtl1078);
    DDX_Text(pDX, IDC_SPLASH_STEP, m_strStep);
    DDX_Text(pDX, IDC_SPLASH_HIDDEN, m_strCtl194);
}

HBRUSH CSplashDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC) return m_hbrBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CSplashDlg::OnPaint() {
    CPaintDC dc(this);
    // Larger than it need be: the paint DC clips the fill to the area being repainted.
    RECT all{0, 0, 2500, 2500};
    FillRect(dc.GetSafeHdc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void CSplashDlg::SetStep(const char* text) {
    m_strStep = text;
    // The earlier text stays up during this wait. A full start-up makes 11 calls, so the waits add
    // at least 11 * 200 ms = 2.2 seconds.
    DelayMilliseconds(200, m_hWnd);
    UpdateData(FALSE);
    // The step's work takes no messages either: its text is on the screen while it runs.
    QyPaintWhileWaiting(m_hWnd);
    if (g_stepObserver) g_stepObserver(*this);
}

void CSplashDlg::PlayStartupMovie(const CString& programDir) {
    std::unique_ptr<MovieEngine> engine = MovieEngine::Load(programDir);
    if (!engine) {
        AfxMessageBox(IDS_MOVIE_ENGINE_MISSING, MB_OK);
        return;
    }
    CString name;
    QyLoadString(IDS_STARTUP_MOVIE, name);
    const CString path = PathWithSeparator(programDir) + name;
    MovieEngine::Failure failure = MovieEngine::Failure::kNone;
    std::unique_ptr<Movie> movie = engine->Open(path, &failure);
    if (!movie) {
        if (failure == MovieEngine::Failure::kFileNotOpened) {
            CString text;
            AfxFormatString1(text, IDS_PLACE_FILE, path);
            AfxMessageBox(text, MB_OK);
            Invalidate(TRUE);
            UpdateWindow();
        }
        return;
    }
    CRect client;
    GetClientRect(&client);
    const SIZE size = movie->Size();
    // Centred: a 320-pixel movie in a 500-pixel client starts at 90. A wider movie gives a
    // negative offset and is cut equally on both sides.
    const int left = (client.Width() - size.cx) / 2;
    const int top = (client.Height() - size.cy) / 2;
    // The movie plays in a window of its own over the box: the splash picture is a control that
    // shows above anything drawn on the splash itself.
    CWnd screen;
    if (!screen.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                         CRect(left, top, left + size.cx, top + size.cy), this, 0))
        return;
    ::SetWindowPos(screen.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const RECT box{0, 0, size.cx, size.cy};
    movie->Start();
    while (movie->IsPlaying()) {
        // Keyboard messages are not fetched in this loop, so the key itself is read; the high bit
        // means it is down now.
        if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
            movie->Stop();
            break;
        }
        const BOOL newFrame = movie->Idle();
        MSG message;
        // PeekMessage does not take a WM_PAINT off the queue even with PM_REMOVE. UpdateWindow has
        // the window paint, or the same message would turn up on every pass.
        const BOOL paint = PeekMessage(&message, m_hWnd, WM_PAINT, WM_PAINT, PM_REMOVE);
        if (paint) ::UpdateWindow(message.hwnd);
        // A repaint may have covered the picture, so the current frame is drawn again even when it
        // is not new.
        if (newFrame || paint) {
            CClientDC dc(&screen);
            movie->Draw(dc.GetSafeHdc(), box);
        }
        IdleWaitStep();
    }
    screen.DestroyWindow();
    Invalidate(TRUE);
    UpdateWindow();
}
