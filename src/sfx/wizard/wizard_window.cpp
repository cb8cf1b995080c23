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
    if (QFontInfo(font).family() != font.family())
        font = QFont(QStringLiteral("Arial"), 8);
    return font;
}

int heightOfXj(const QFont& font) {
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
      setup_(std::move(setup)), prompts_(prompts), titleFont_(makeTitleFont()),
      bodyFont_(makeBodyFont()), heights_{heightOfXj(titleFont_), heightOfXj(bodyFont_)},
      flow_(*this, side, std::move(options)) {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(
        QString::fromUtf8(sfx::texts::kProgramTitle.data(), qsizetype(sfx::texts::kProgramTitle.size())));
    setWindowIcon(programIcon());
    setCursor(Qt::ArrowCursor);
    setFont(bodyFont_);
    setWindowFlag(Qt::WindowStaysOnTopHint, setup_.topmost);
    setFixedSize(kClientWidth, kClientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    prompts_.setOwner(this);
    flow_.start();
}

WizardWindow::~WizardWindow() {
    if (prompts_.owner() == this)
        prompts_.setOwner(nullptr);
}

void WizardWindow::removeControls() {
    // The control that asked for the change may still be on the call stack: hide it now, delete it later.
    for (const QPointer<QWidget>& w : std::as_const(controls_)) {
        if (!w)
            continue;
        w->hide();
        w->setObjectName(QString());
        w->deleteLater();
    }
    controls_.clear();
    progress_ = nullptr;
}

QWidget* WizardWindow::makeControl(const ControlPlacement& placement) {
    QWidget* widget = nullptr;
    switch (placement.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(qs(placement.caption), this);
        button->setDefault(placement.isDefault);
        const int id = placement.id;
        connect(button, &QPushButton::clicked, this, [this, id] { flow_.command(id); });
        widget = button;
        break;
    }
    case ControlKind::WelcomeBox: {
        auto* box = new QPlainTextEdit(this);
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        QString text = setup_.welcome;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setPlainText(text);
        widget = box;
        break;
    }
    case ControlKind::PathEdit: {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(259);
        widget = edit;
        break;
    }
    case ControlKind::ProgressFrame:
        progress_ = new ProgressFrame(this);
        widget = progress_;
        break;
    case ControlKind::StatusLine: {
        auto* status = new QLabel(this);
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        status->setTextFormat(Qt::PlainText);
        widget = status;
        break;
    }
    }
    widget->setObjectName(QString::fromLatin1(objectNameFor(placement)));
    widget->setProperty("controlId", placement.id);
    widget->setFont(bodyFont_);
    widget->setGeometry(placement.rect.x, placement.rect.y, placement.rect.width, placement.rect.height);
    widget->show();
    return widget;
}

void WizardWindow::showPage(Page page) {
    removeControls();
    QWidget* focus = nullptr;
    for (const ControlPlacement& placement : controlsFor(page, heights_, flow_.backHidden())) {
        QWidget* widget = makeControl(placement);
        controls_.insert(placement.id, widget);
        if (placement.isDefault || (!focus && placement.id == kCancel))
            focus = widget;
    }
    if (focus)
        focus->setFocus();
    update();
}

std::string WizardWindow::editText() const {
    if (auto* edit = qobject_cast<QLineEdit*>(control(kEdit)))
        return edit->text().toStdString();
    return flow_.destination();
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
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

bool WizardWindow::askCreateFolder(const std::string& folder) {
    return prompts_.createFolder(folder);
}

void WizardWindow::showFolderCreationError(const std::string& folder) {
    prompts_.folderCreationError(folder);
}

bool WizardWindow::confirmAbort() {
    return AbortDialog::confirm(this);
}

void WizardWindow::setProgress(int permille, const QString& status) {
    if (progress_)
        progress_->setValue(permille);
    if (auto* line = qobject_cast<QLabel*>(control(kStatusLine)); line && !status.isEmpty())
        line->setText(status);
}

void WizardWindow::extractionFinished() {
    flow_.extractionFinished();
}

void WizardWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Button));

    const WelcomeTexts welcome{setup_.title.toStdString(), setup_.summary.toStdString()};
    const PagePainting painting = paintingFor(flow_.page(), heights_, welcome);
    for (const EtchedLine& line : painting.etched) {
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(line.fromX, line.y, line.toX, line.y);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(line.fromX, line.y + 1, line.toX, line.y + 1);
    }
    painter.setPen(pal.color(QPalette::ButtonText));
    for (const TextLine& line : painting.lines) {
        const QFont& font = line.font == FontRole::Title ? titleFont_ : bodyFont_;
        const QFontMetrics metrics(font);
        const QString text = qs(line.text);
        const int x = line.centred ? (width() - metrics.horizontalAdvance(text)) / 2 : line.x;
        painter.setFont(font);
        painter.drawText(x, line.y + metrics.ascent(), text);
    }
}

void WizardWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        flow_.key(Key::Enter);
        return;
    case Qt::Key_Escape:
        flow_.key(Key::Escape);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // Closing while files are being written is a Cancel: the operator confirms, and the window goes
    // when the extraction loop has stopped.
    if (flow_.extracting()) {
        event->ignore();
        flow_.command(kCancel);
        return;
    }
    event->accept();
    emit closed();
}

} // namespace corvalen::sfx::wizard
