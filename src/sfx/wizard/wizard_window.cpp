/*
 * Implements the wizard's Qt window. The window owns a WizardFlow and serves as its view. It
 * builds each page's child controls from the layout's placements and paints the page's texts and
 * etched lines itself. Button clicks and the Enter and Escape keys reach the flow as ids and keys.
 * The flow calls back to show pages, read or set the edit text, ask questions through the shared
 * prompts and close the window. Engine progress arrives through ProgressSink and reaches the
 * current page's progress frame and status line.
 */
#include "wizard_window.h"

#include "abort_dialog.h"
#include "progress_frame.h"
#include "qt_extractor_prompts.h"
#include "sfx/engine/prompt_texts.h"
#include "texts.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace corvalen::sfx::wizard {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QFont makeTitleFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

QFont makeBodyFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    // QFontInfo reports the family actually matched. If the system substituted another family, a
    // fixed fallback family at the same point size is used instead.
    if (QFontInfo(font).family() != font.family())
        font = QFont(QStringLiteral("Arial"), 8);
    return font;
}

int heightOfXj(const QFont& font) {
    // The height of one line holding a capital and a descender. This height is passed to the page
    // layout as the font's line height.
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("Xj")).height();
}

const char* objectNameFor(const ControlPlacement& placement) {
    switch (placement.id) {
    case kBack:
        return "cmdBack";
    case kNext:
        return "cmdNext";
    case kCancel:
        return "cmdCancel";
    case kEdit:
        // The edit id is shared by the welcome box and the path edit, so the control kind chooses
        // the name. An id not listed gets an empty name.
        return placement.kind == ControlKind::WelcomeBox ? "txtWelcome" : "txtDestination";
    case kProgressFrame:
        return "fraProgress";
    case kStatusLine:
        return "lblStatus";
    case kBrowse:
        return "cmdBrowse";
    }
    return "";
}

// A small crate with an arrow out of it: the program's icon.
QIcon programIcon() {
    QPixmap pixmap(32, 32);
    // Filled transparent first, because a new QPixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 55, 20), 2));
    p.setBrush(QColor(196, 140, 70));
    p.drawRect(4, 14, 24, 15);
    p.drawLine(4, 21, 28, 21);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(QPolygon({QPoint(16, 2), QPoint(24, 10), QPoint(19, 10), QPoint(19, 16), QPoint(13, 16),
                            QPoint(13, 10), QPoint(8, 10)}));
    return QIcon(pixmap);
}

} // namespace

WizardWindow::WizardWindow(Setup setup, WizardFlow::Options options, ExtractionSide& side,
                           QtExtractorPrompts& prompts)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_setup(std::move(setup)), m_prompts(prompts), m_titleFont(makeTitleFont()),
      m_bodyFont(makeBodyFont()), m_heights{heightOfXj(m_titleFont), heightOfXj(m_bodyFont)},
      m_flow(*this, side, std::move(options)) {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(
        QString::fromUtf8(sfx::texts::kProgramTitle.data(), qsizetype(sfx::texts::kProgramTitle.size())));
    setWindowIcon(programIcon());
    setCursor(Qt::ArrowCursor);
    setFont(m_bodyFont);
    setWindowFlag(Qt::WindowStaysOnTopHint, m_setup.topmost);
    setFixedSize(kClientWidth, kClientHeight);
    // Centred on the primary screen's available area. With no screen, the window keeps its default
    // position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The destructor clears the prompts' owner only while it is still this window, so an owner set
    // later is left alone.
    m_prompts.setOwner(this);
    // start() calls back into showPage and setEditText, so it runs only after the fonts, flags and
    // size are set.
    m_flow.start();
}

WizardWindow::~WizardWindow() {
    if (m_prompts.owner() == this)
        m_prompts.setOwner(nullptr);
}

void WizardWindow::removeControls() {
    // The control that asked for the change may still be on the call stack: hide it now, delete it later.
    for (const QPointer<QWidget>& w : std::as_const(m_controls)) {
        // QPointer entries become null when a control was already deleted, so those entries are
        // skipped.
        if (!w)
            continue;
        w->hide();
        // The name is cleared at once, so a search by object name no longer finds the hidden
        // control before deleteLater removes it.
        w->setObjectName(QString());
        w->deleteLater();
    }
    m_controls.clear();
    // The progress frame was one of m_controls. Dropping this raw pointer keeps setProgress away
    // from a control that is waiting for deletion.
    m_progress = nullptr;
}

QWidget* WizardWindow::makeControl(const ControlPlacement& placement) {
    QWidget* widget = nullptr;
    switch (placement.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(qs(placement.caption), this);
        button->setDefault(placement.isDefault);
        const int id = placement.id;
        // The id is captured by value, and the flow interprets it according to the page current at
        // click time.
        connect(button, &QPushButton::clicked, this, [this, id] { m_flow.command(id); });
        widget = button;
        break;
    }
    case ControlKind::WelcomeBox: {
        auto* box = new QPlainTextEdit(this);
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        QString text = m_setup.welcome;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setPlainText(text);
        box->setAccessibleName(QStringLiteral("Archive description"));
        widget = box;
        break;
    }
    case ControlKind::PathEdit: {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(259);
        edit->setAccessibleName(QStringLiteral("Destination folder"));
        widget = edit;
        break;
    }
    case ControlKind::ProgressFrame:
        m_progress = new ProgressFrame(this);
        m_progress->setAccessibleName(QStringLiteral("Extraction progress"));
        widget = m_progress;
        break;
    case ControlKind::StatusLine: {
        auto* status = new QLabel(this);
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        status->setTextFormat(Qt::PlainText);
        status->setAccessibleDescription(QStringLiteral("Extraction status"));
        widget = status;
        break;
    }
    }
    widget->setObjectName(QString::fromLatin1(objectNameFor(placement)));
    widget->setProperty("controlId", placement.id);
    widget->setFont(m_bodyFont);
    widget->setGeometry(placement.rect.x, placement.rect.y, placement.rect.width, placement.rect.height);
    widget->show();
    return widget;
}

void WizardWindow::showPage(Page page) {
    removeControls();
    QWidget* focus = nullptr;
    // The controls depend on the page, on the measured font heights and on whether Back is hidden.
    for (const ControlPlacement& placement : controlsFor(page, m_heights, m_flow.backHidden())) {
        QWidget* widget = makeControl(placement);
        m_controls.insert(placement.id, widget);
        // Focus goes to the last default control. Cancel gets focus only if it comes before any
        // default.
        if (placement.isDefault || (!focus && placement.id == kCancel))
            focus = widget;
    }
    if (focus)
        focus->setFocus();
    // Repaints the texts and etched lines of the new page, which are drawn by paintEvent and are
    // not child widgets.
    update();
}

std::string WizardWindow::editText() const {
    if (auto* edit = qobject_cast<QLineEdit*>(control(kEdit)))
        return edit->text().toStdString();
    // When the page has no path edit, the flow's remembered destination is returned instead.
    return m_flow.destination();
}

void WizardWindow::setEditText(const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control(kEdit)))
        edit->setText(qs(text));
}

void WizardWindow::closeWindow() {
    close();
}

std::optional<std::string> WizardWindow::pickFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QString::fromUtf8(texts::kBrowseTitle),
                                                             qs(editText()), QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled, and the flow then leaves the edit text as it
    // was.
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

bool WizardWindow::askCreateFolder(const std::string& folder) {
    return m_prompts.createFolder(folder);
}

void WizardWindow::showFolderCreationError(const std::string& folder) {
    m_prompts.folderCreationError(folder);
}

bool WizardWindow::confirmAbort() {
    return AbortDialog::confirm(this);
}

void WizardWindow::setProgress(int permille, const QString& status) {
    if (m_progress)
        m_progress->setValue(permille);
    // An empty status keeps the previous status line. The progress value is still updated.
    if (auto* line = qobject_cast<QLabel*>(control(kStatusLine)); line && !status.isEmpty())
        line->setText(status);
}

void WizardWindow::extractionFinished() {
    m_flow.extractionFinished();
}

void WizardWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The whole window is filled with the button colour, because the page's texts and lines are
    // drawn directly onto it.
    painter.fillRect(rect(), pal.color(QPalette::Button));

    // Rebuilt on each paint, so the painting always follows the flow's current page.
    const WelcomeTexts welcome{m_setup.title.toStdString(), m_setup.summary.toStdString()};
    const PagePainting painting = paintingFor(m_flow.page(), m_heights, welcome);
    for (const EtchedLine& line : painting.etched) {
        // Each etched line is a dark line with a light line one pixel below it.
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(line.fromX, line.y, line.toX, line.y);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(line.fromX, line.y + 1, line.toX, line.y + 1);
    }
    painter.setPen(pal.color(QPalette::ButtonText));
    for (const TextLine& line : painting.lines) {
        const QFont& font = line.font == FontRole::Title ? m_titleFont : m_bodyFont;
        const QFontMetrics metrics(font);
        const QString text = qs(line.text);
        // Example: a text 200 pixels wide in a window 500 pixels wide starts at x 150.
        const int x = line.centred ? (width() - metrics.horizontalAdvance(text)) / 2 : line.x;
        painter.setFont(font);
        // drawText places the text by its baseline, so adding the ascent puts the text's top at
        // line.y.
        painter.drawText(x, line.y + metrics.ascent(), text);
    }
}

void WizardWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_flow.key(Key::Enter);
        return;
    case Qt::Key_Escape:
        m_flow.key(Key::Escape);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // Closing while files are being written is a Cancel: the operator confirms, and the window goes
    // when the extraction loop has stopped.
    if (m_flow.extracting()) {
        // Ignoring the event keeps the window open. If the abort is confirmed, extract returns
        // Aborted and the flow closes the window.
        event->ignore();
        m_flow.command(kCancel);
        return;
    }
    event->accept();
    // closed is emitted only when the close is accepted, never while an extraction is running.
    emit closed();
}

} // namespace corvalen::sfx::wizard

#include "moc_wizard_window.cpp"
