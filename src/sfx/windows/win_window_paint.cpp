// The wizard window's messages: painting of the pages and the progress bar, the engine's reports,
// and the frame that will not be resized.
#include "sfx/wizard/page_layout.h"
#include "win_engine_side.h"
#include "win_text.h"
#include "win_window.h"

namespace corvalen::sfx::windows {

using namespace wizard;

namespace {

// Must match the value posted by removeControls in win_window.cpp.
constexpr UINT kDestroyRemoved = WM_APP + 1;

// HTLEFT to HTBOTTOMRIGHT covers the four edges and four corners of the frame.
bool isSizingHit(LRESULT hit) {
    return hit == HTSIZE || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
}

} // namespace

LRESULT CALLBACK WizardWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // WM_NCCREATE is where the creation parameter is first available. Messages before it find
        // no pointer and go to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WizardWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // m_window is set here, during creation, so handlers that run before CreateWindowExW returns
    // can already use it.
    if (!self->m_window)
        self->m_window = window;
    return self->handle(message, wParam, lParam);
}

LRESULT WizardWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcW(m_window, message, wParam, lParam);
        // Reporting the edges and corners as HTNOWHERE removes the sizing cursor and
        // drag-resizing, while the thick frame keeps its look.
        return isSizingHit(hit) ? HTNOWHERE : hit;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(m_window, &ps);
        paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == kProgressFrame) {
            paintProgress(*item);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        // An id of 0 comes from removed controls, whose id removeControls has cleared, so those
        // clicks are skipped.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != 0) {
            m_flow.command(LOWORD(wParam));
            return 0;
        }
        break;
    case kProgressMessage: {
        const int value = int(wParam);
        // The bar repaints only when the value changes. Background erase is off because
        // paintProgress fills every pixel of the control.
        if (value != m_progress) {
            m_progress = value;
            if (const auto frame = m_controls.find(kProgressFrame); frame != m_controls.end())
                InvalidateRect(frame->second, nullptr, FALSE);
        }
        // lParam is a wide string owned by the sender for the length of SendMessageW; 0 leaves the
        // status line unchanged.
        if (lParam != 0)
            if (const auto status = m_controls.find(kStatusLine); status != m_controls.end())
                SetWindowTextW(status->second, reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    }
    case kFinishedMessage:
        // Only wParam 1 counts as a finished extraction; any other value is ignored.
        if (wParam == 1)
            m_flow.extractionFinished();
        return 0;
    case kDestroyRemoved:
        // By now the handler that hid these controls has returned, so they can be destroyed.
        for (HWND control : m_removed)
            DestroyWindow(control);
        m_removed.clear();
        return 0;
    case WM_CLOSE:
        // The extraction loop is running inside this window's own call: closing asks as Cancel does.
        if (m_flow.extracting()) {
            m_flow.command(kCancel);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Windows destroys the child controls along with this window. Clearing m_window stops
        // run's loop, and keeps the destructor and closeWindow from touching the dying window.
        m_window = nullptr;
        m_controls.clear();
        m_removed.clear();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void WizardWindow::paint(HDC dc) {
    const PagePainting painting =
        paintingFor(m_flow.page(), m_heights, {narrow(m_setup.title), narrow(m_setup.summary)});
    for (const EtchedLine& line : painting.etched) {
        // The rectangle is 2 pixels tall, and BF_TOP draws the etched line along its top edge.
        RECT r{line.fromX, line.y, line.toX, line.y + 2};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (const TextLine& line : painting.lines) {
        const HGDIOBJ old = SelectObject(dc, fontFor(line.font));
        const std::wstring text = widen(line.text);
        // Each line's rectangle runs to the client's right and bottom edges. A centred line starts
        // at x = 0, so DT_CENTER centres it across the whole width.
        RECT r{line.x, line.y, kClientWidth, kClientHeight};
        UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_TOP;
        if (line.centred) {
            r.left = 0;
            format |= DT_CENTER;
        }
        DrawTextW(dc, text.c_str(), int(text.size()), &r, format);
        SelectObject(dc, old);
    }
}

void WizardWindow::paintProgress(const DRAWITEMSTRUCT& item) const {
    RECT frame = item.rcItem;
    FrameRect(item.hDC, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    // Clamps the value to the range 0 to 1000.
    const int value = m_progress < 0 ? 0 : (m_progress > 1000 ? 1000 : m_progress);
    // Multiplication comes before division, to keep integer precision. For example, an inner width
    // of 300 and a value of 500 fill 150 pixels.
    const int filled = (inner.right - inner.left) * value / 1000;
    RECT blue{inner.left, inner.top, inner.left + filled, inner.bottom};
    RECT white{inner.left + filled, inner.top, inner.right, inner.bottom};
    const HBRUSH blueBrush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(item.hDC, &blue, blueBrush);
    DeleteObject(blueBrush);
    FillRect(item.hDC, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

} // namespace corvalen::sfx::windows
