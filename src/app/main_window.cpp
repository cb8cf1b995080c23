#include "main_window.h"

#include "program_values.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/top_anchored_list.h"
#include "stations/station_loader.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalen::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The check-in box shows a block caret, easy to find on a busy screen.
class BlockCaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 5;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

template <typename W> W* named(W* widget, const char* objectName) {
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

QFont sized(QFont f, int points, bool bold = true) {
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QLabel* caption(const char* text, QWidget* parent, const char* objectName = nullptr) {
    auto* l = new QLabel(QLatin1String(text), parent);
    if (objectName)
        l->setObjectName(QLatin1String(objectName));
    l->setFont(sized(l->font(), 10));
    return l;
}

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), m_s(std::move(services)), m_file(m_s.folders.stationFile()) {
    setObjectName(QStringLiteral("frmMain"));
    buildMenus();
    buildControls();
    session::CheckInServices cs{m_table,   m_file,      m_s.clock,           m_s.folders,
                                m_s.sound, m_s.prompts, m_s.screenPx.width()};
    m_checkIn = new session::CheckInController(m_w, cs, this);
    resize(std::min(1200, std::max(900, m_s.screenPx.width() - 40)),
           std::min(760, std::max(600, m_s.screenPx.height() - 80)));
    // No saved position: the window is centred on every start.
    move(std::max(0, (m_s.screenPx.width() - width()) / 2),
         std::max(0, (m_s.screenPx.height() - height()) / 2));
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::optionAction(Option option) const {
    return m_optionActions[static_cast<std::size_t>(option)];
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    for (const OptionEntry& e : kOptionEntries) {
        QAction* a = options->addAction(QLatin1String(e.caption));
        a->setObjectName(QLatin1String(e.objectName));
        a->setCheckable(true);
        const Option o = e.option;
        connect(a, &QAction::triggered, this, [this, o] { toggleOption(o); });
        m_optionActions[static_cast<std::size_t>(o)] = a;
    }
}

void MainWindow::toggleOption(Option option) {
    // The menu has already flipped the check mark; the store follows the check mark.
    saveOption(m_s.settings, option, optionAction(option)->isChecked());
}

void MainWindow::buildControls() {
    session::CheckInWidgets& w = m_w;
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QHBoxLayout(central);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);

    // Left column: the check-in box with its status line, the net figures and the picture.
    auto* left = new QVBoxLayout;
    auto* fra1 = named(new QGroupBox(central), "Fra1");
    auto* fra1Layout = new QVBoxLayout(fra1);
    fra1Layout->addWidget(caption("CALL", fra1, "Label3"));
    w.TxtChkin = named(new QLineEdit(fra1), "TxtChkin");
    w.TxtChkin->setFont(sized(w.TxtChkin->font(), 28));
    auto* caret = new BlockCaretStyle;
    caret->setParent(w.TxtChkin);
    w.TxtChkin->setStyle(caret);
    fra1Layout->addWidget(w.TxtChkin);
    w.lblStatus = named(new QLabel(fra1), "lblStatus");
    w.lblStatus->setFont(sized(w.lblStatus->font(), 18));
    w.lblStatus->setMinimumHeight(64);
    w.lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fra1Layout->addWidget(w.lblStatus);
    left->addWidget(fra1);

    auto* fraFormData = named(new QGroupBox(QStringLiteral("NET INFO"), central), "fraFormData");
    auto* info = new QGridLayout(fraFormData);
    info->addWidget(caption("NET CONTROL", fraFormData, "Label4"), 0, 0);
    w.lblNetCtl = named(new QLabel(fraFormData), "lblNetCtl");
    info->addWidget(w.lblNetCtl, 0, 1, 1, 3);
    info->addWidget(caption("NET MANAGER", fraFormData), 1, 0);
    m_lblNetMgr = named(new QLabel(fraFormData), "lblNetMgr");
    info->addWidget(m_lblNetMgr, 1, 1, 1, 3);
    info->addWidget(caption("CHECK INS", fraFormData), 2, 0);
    w.lblChkins = named(new QLabel(QStringLiteral("0"), fraFormData), "lblChkins");
    w.lblChkins->setFont(sized(w.lblChkins->font(), 20));
    info->addWidget(w.lblChkins, 2, 1);
    info->addWidget(caption("TRAFFIC", fraFormData), 2, 2);
    w.lblTraffic = named(new QLabel(fraFormData), "lblTraffic");
    w.lblTraffic->setFont(sized(w.lblTraffic->font(), 20));
    w.lblTraffic->setToolTip(QStringLiteral("Left click: one more message. Right click: one less."));
    w.lblTraffic->setCursor(Qt::PointingHandCursor);
    info->addWidget(w.lblTraffic, 2, 3);
    left->addWidget(fraFormData);

    w.Image1 = named(new QLabel(central), "Image1");
    w.Image1->setMinimumSize(240, 240);
    w.Image1->setAlignment(Qt::AlignCenter);
    w.Image1->hide();
    left->addWidget(w.Image1, 1);
    left->addStretch(0);
    grid->addLayout(left, 36);

    // Middle: the stations in the net.
    auto* fraStations = named(new QGroupBox(QStringLiteral("STATIONS IN THE NET"), central), "FraStations");
    auto* stationsLayout = new QVBoxLayout(fraStations);
    w.lst1 = named(new session::TopAnchoredList(fraStations), "lst1");
    w.lst1->setFont(sized(w.lst1->font(), 13));
    stationsLayout->addWidget(w.lst1);
    grid->addWidget(fraStations, 37);

    // Right column: search results, members, deleted stations.
    auto* right = new QVBoxLayout;
    w.FraSearch = named(new QGroupBox(QStringLiteral("SEARCH RESULTS"), central), "FraSearch");
    auto* search = new QGridLayout(w.FraSearch);
    search->addWidget(caption("UNKNOWN", w.FraSearch, "LblNF1"), 0, 0);
    search->addWidget(caption("SUGGEST", w.FraSearch, "lblSG"), 0, 1);
    w.lstNF = named(new QListWidget(w.FraSearch), "lstNF");
    w.lstSG = named(new QListWidget(w.FraSearch), "lstSG");
    search->addWidget(w.lstNF, 1, 0);
    search->addWidget(w.lstSG, 1, 1);
    w.cmdHide = named(new QPushButton(QStringLiteral("CLEAR"), w.FraSearch), "cmdHide");
    w.cmdHide->setFocusPolicy(Qt::NoFocus);
    search->addWidget(w.cmdHide, 2, 0, 1, 2);
    right->addWidget(w.FraSearch, 3);

    auto* members = new QHBoxLayout;
    m_lblMembers = named(new QLabel(QStringLiteral("0"), central), "lblMembers");
    m_lblMembers->setFont(sized(m_lblMembers->font(), 14));
    members->addWidget(m_lblMembers);
    members->addWidget(caption(" TOTAL MEMBERS", central));
    members->addStretch(1);
    right->addLayout(members);

    auto* fraDeleted = named(new QGroupBox(QStringLiteral("DELETED STATIONS"), central), "fraDS");
    auto* deletedLayout = new QVBoxLayout(fraDeleted);
    m_lstDS = named(new QListWidget(fraDeleted), "lstDS");
    deletedLayout->addWidget(m_lstDS);
    right->addWidget(fraDeleted, 2);
    grid->addLayout(right, 27);

    w.Timer1 = named(new QTimer(this), "Timer1");
    w.Timer1->setInterval(200);
    w.disableAutoInsert = optionAction(Option::DisableAutoInsert);
    w.disableWindowFlash = optionAction(Option::DisableWindowFlash);
    w.disableEnterKeyDing = optionAction(Option::DisableEnterKeyDing);
}

void MainWindow::load() {
    const QDate today = m_s.clock.today();
    // Calls are typed in capitals; the number pad is not needed for them.
    m_s.keyboard.set(platform::LockKey::CapsLock, true);
    m_s.keyboard.set(platform::LockKey::NumLock, false);
    setWindowTitle(mainWindowCaption(today, m_s.dbDate));

    if (!m_s.settings.read(QStringLiteral("First"), QStringLiteral("Firstime")).isEmpty()) {
        removeLegacyKeys(m_s.settings);
        const LoadedOptions loaded = loadOptions(m_s.settings);
        for (const OptionEntry& e : kOptionEntries)
            optionAction(e.option)->setChecked(loaded.isChecked(e.option));
        if (!loaded.invalidKeys.isEmpty())
            m_w.lblStatus->setText(kCrLf + QStringLiteral("OPTION NOT TRUE OR FALSE: ") +
                                   loaded.invalidKeys.join(QStringLiteral(", ")));
    }

    const NetRoles roles = readNetRoles(m_s.settings, today);
    m_lblNetMgr->setText(roles.managerName + QStringLiteral("   ") + roles.managerCall);
    m_w.lblNetCtl->setText(roles.netControlName + QStringLiteral("   ") + roles.netControlCall);
    m_w.lblTraffic->setText(QStringLiteral("0"));

    loadStationDatabase();

    if (!optionAction(Option::DisableAutoInsert)->isChecked()) {
        const QString call = m_checkIn->todayNetControlCall();
        if (!call.isEmpty()) {
            m_w.TxtChkin->setText(call);
            m_checkIn->txtChkin_KeyDown();
        }
    }
}

void MainWindow::loadStationDatabase() {
    const stations::LoadReport report =
        stations::loadStations(m_table, m_file, m_s.clock.today(), m_s.folders.systemFolder);
    m_lblMembers->setText(QString::number(m_table.memberCount()));
    switch (stations::memberCountColour(m_table.memberCount())) {
    case stations::MemberCountColour::Yellow:
        m_lblMembers->setStyleSheet(QStringLiteral("color: yellow;"));
        break;
    case stations::MemberCountColour::Red:
        m_lblMembers->setStyleSheet(QStringLiteral("color: red;"));
        break;
    case stations::MemberCountColour::Unchanged:
        break;
    }
    m_lstDS->addItems(report.purged);
    if (!report.statusText.isEmpty()) {
        m_w.lblStatus->setText(report.statusText);
        m_w.lblStatus->show();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // From the next start on, the stored options are read back.
    m_s.settings.save(QStringLiteral("First"), QStringLiteral("Firstime"), QStringLiteral("FALSE"));
    event->accept();
}

} // namespace corvalen::app
