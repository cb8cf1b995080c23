// The program's printers through the print module: loaded only when there is a print system to
// count printers on or something to print; and what a missing module leaves.
#include "platform/lazy_printers.h"
#include "platform/print_system.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <unistd.h>

namespace corvalen::testing {
namespace {

using platform::LazyPrinters;
using platform::PrintModule;
using platform::PrintSystemPlaces;

const QString kModule = QStringLiteral(CORVALEN_PRINT_MODULE);
const QString kNoModule = QStringLiteral("/nonexistent/libcorvalen_print.so");

// A loopback port with a listener (`listening`) or with none, for as long as it lives.
struct LoopbackPort {
    explicit LoopbackPort(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        if (listening)
            ::listen(fd, 1);
    }
    ~LoopbackPort() { ::close(fd); }
    int fd = -1;
    quint16 port = 0;
};

TEST(PrintSystem, IsFoundWhereverCupsWouldLook) {
    QTemporaryDir here;
    ASSERT_TRUE(here.isValid());
    const QString file = here.filePath(QStringLiteral("client.conf"));
    const QString socket = here.filePath(QStringLiteral("cups.sock"));
    QFile(file).open(QIODevice::WriteOnly);
    QFile(socket).open(QIODevice::WriteOnly);
    const LoopbackPort silent(false);
    const LoopbackPort listening(true);
    ASSERT_NE(silent.port, 0);
    ASSERT_NE(listening.port, 0);

    PrintSystemPlaces nothing;
    nothing.clientFiles = {here.filePath(QStringLiteral("none.conf"))};
    nothing.sockets = {here.filePath(QStringLiteral("none.sock"))};
    nothing.loopbackPort = silent.port;
    EXPECT_FALSE(platform::printSystemReachable(nothing));

    PrintSystemPlaces server = nothing;
    server.serverVariable = QStringLiteral("printhost:631");
    PrintSystemPlaces client = nothing;
    client.clientFiles.append(file);
    PrintSystemPlaces scheduler = nothing;
    scheduler.sockets.append(socket);
    PrintSystemPlaces port = nothing;
    port.loopbackPort = listening.port;
    for (const PrintSystemPlaces* places : {&server, &client, &scheduler, &port})
        EXPECT_TRUE(platform::printSystemReachable(*places)) << places - &server;
}

TEST(LazyPrinters, WithoutAPrintSystemNoPrinterIsCountedAndNothingLoaded) {
    PrintModule module({kModule});
    int asked = 0;
    LazyPrinters printers(module, [&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(printers.count(), 0);
    EXPECT_EQ(printers.count(), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(module.loaded());
}

TEST(LazyPrinters, APdfIsWrittenThroughTheModuleWithThisRunsFont) {
    QTemporaryDir here;
    ASSERT_TRUE(here.isValid());
    PrintModule module({kNoModule, kModule});
    LazyPrinters printers(module, [] { return true; });
    EXPECT_GE(printers.count(), 0);
    ASSERT_TRUE(module.loaded());

    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(14);
    printers.setFont(font);
    const QString path = here.filePath(QStringLiteral("net.pdf"));
    const auto job = printers.startPdf(path, {QStringLiteral("NET LOG"), QDate(2026, 12, 14)});
    job->printAt(1, QStringLiteral("K7ABE"));
    job->newLine();
    const platform::Result ended = job->endDocument();
    ASSERT_TRUE(ended.ok()) << ended.error().toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("LiberationSerif")) << "the job was not set in this run's print font";
}

// The printer chosen at page set-up is where the module's job goes; one that has since been removed
// is a failure that names it, not a printout on another printer.
TEST(LazyPrinters, AJobOnAChosenPrinterThatHasGoneFailsNamingIt) {
    PrintModule module({kModule});
    LazyPrinters printers(module, [] { return true; });
    printers.setPrinterName(QStringLiteral("Gone Printer"));
    const auto job = printers.startOnPrinter({QStringLiteral("NET LOG"), QDate(2026, 12, 14)});
    job->printAt(1, QStringLiteral("K7ABE"));
    const platform::Result ended = job->endDocument();
    ASSERT_FALSE(ended.ok());
    EXPECT_EQ(ended.error(), QStringLiteral("the printer Gone Printer is no longer installed"));
}

TEST(LazyPrinters, WithoutTheModuleJobsAndDialogsFailSayingWhy) {
    PrintModule module({kNoModule});
    LazyPrinters printers(module, [] { return true; });
    platform::LazyPrintSetupDialogs dialogs(module);

    EXPECT_EQ(printers.count(), 0);
    const auto job = printers.startOnPrinter({QStringLiteral("NET LOG"), QDate(2026, 12, 14)});
    job->printAt(1, QStringLiteral("K7ABE"));
    const platform::Result ended = job->endDocument();
    EXPECT_FALSE(ended.ok());
    EXPECT_TRUE(ended.error().startsWith(QStringLiteral("the print system cannot be loaded (")));
    EXPECT_TRUE(ended.error().contains(kNoModule)) << ended.error().toStdString();
    EXPECT_FALSE(dialogs.choosePrintFont(QFont()).ok());
    EXPECT_FALSE(dialogs.choosePrintSetup({QString(), platform::defaultPageLayout()}).ok());
}

} // namespace
} // namespace corvalen::testing
