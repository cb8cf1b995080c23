// The Snapcrate program run as Qtx's picture update runs it, over bundles made to do harm: only the
// pictures and PixDate.txt reach the forced folder, and nothing else under the scratch HOME is
// written, replaced or run. The window system cannot start, so any attempt at a window fails the run.
#include "sfx/engine/exit_status.h"
#include "sfx/pack/bundle_writer.h"

#include <gmock/gmock.h>
#include <map>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifndef SNAPCRATE_PATH
#error "SNAPCRATE_PATH must name the Snapcrate program"
#endif

namespace {

using corvalen::sfx::ExitStatus;
namespace pack = corvalen::sfx::pack;

const QString kSnapcrate = QStringLiteral(SNAPCRATE_PATH);

// What the picture stage passes, the bundle's path last.
QStringList pictureStageArguments(const QString& systemFolder, const QString& bundle) {
    // The fourth case expects AD7GW.PNG and N0CALL.Jpeg to pass these patterns, so
    // case-insensitive matching is expected; setup.exe, qtx.dat and pics/readme.txt are expected
    // to stay out.
    return {QStringLiteral("--force-destination=") + systemFolder,
            QStringLiteral("--allow=*.jpg"),
            QStringLiteral("--allow=*.jpeg"),
            QStringLiteral("--allow=*.png"),
            QStringLiteral("--allow=*.bmp"),
            QStringLiteral("--allow=*.gif"),
            QStringLiteral("--allow=PixDate.txt"),
            QStringLiteral("--no-command"),
            bundle};
}

pack::Bytes bytes(const QByteArray& data) {
    return pack::Bytes(data.begin(), data.end());
}

// The name is kept exactly as given, including ".." and backslashes, which the climbing case
// relies on.
pack::PackEntry file(const char* name, const QByteArray& data) {
    pack::PackEntry entry;
    entry.name = name;
    entry.data = bytes(data);
    return entry;
}

// Every file, folder and link under `root` by its relative path: a file by its content's hash, a
// link by its target (never followed).
std::map<std::string, std::string> treeOf(const QString& root) {
    std::map<std::string, std::string> tree;
    // Hidden and System entries are listed too, so a new dot-file also shows up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString what;
        if (info.isSymLink()) {
            // A link is recorded by its target, so a link that is retargeted or replaced by a file
            // changes its entry.
            what = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isDir()) {
            what = QStringLiteral("folder");
        } else {
            QFile f(path);
            (void)f.open(QIODevice::ReadOnly);
            what = QString::fromLatin1(
                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        // Keys are relative to root, so two snapshots of the same HOME compare entry by entry.
        tree[QDir(root).relativeFilePath(path).toStdString()] = what.toStdString();
    }
    return tree;
}

// One hostile case. `written` holds paths relative to the System folder; a name that equals an
// entry's name expects that entry's content there, and any other name expects a folder.
struct HostileBundle {
    const char* why;
    pack::PackOptions options;
    std::vector<pack::PackEntry> entries;
    ExitStatus status;
    std::vector<const char*> written; // under the System folder
};

class ConfinedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // HOME gets a station database (qtx.dat, 72 * 3 = 216 bytes), the System folder, a TMPDIR
        // and a bin folder for the opener.
        QDir().mkpath(home() + QStringLiteral("/Corvalen Net/Version 5"));
        QDir().mkpath(system());
        QDir().mkpath(home() + QStringLiteral("/tmp"));
        QDir().mkpath(path("bin"));
        write(home() + QStringLiteral("/Corvalen Net/Version 5/qtx.dat"), QByteArray(72 * 3, 'S'));
        write(system() + QStringLiteral("/W1AW.jpg"), "a picture installed before");
        // A stand-in for the desktop's opener that leaves a mark in HOME when anything is opened.
        write(path("bin/xdg-open"), "#!/bin/sh\necho \"$1\" > \"$HOME/opened\"\n");
        // Owner read, write and execute let the script run. It writes its first argument to
        // $HOME/opened, a new file that treeOf would report.
        QFile::setPermissions(path("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const char* relative) const {
        return dir.path() + QLatin1Char('/') + QLatin1String(relative);
    }
    QString home() const { return path("home"); }
    QString system() const { return home() + QStringLiteral("/Corvalen Net/System"); }

    static void write(const QString& name, const QByteArray& data) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(data);
    }

    // Runs Snapcrate where no window system can start, in HOME, with the opener on its PATH.
    std::pair<int, QString> run(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME, TMPDIR and the working directory all lie in the temporary folder, so any write the
        // program makes there shows up in treeOf(home()).
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("TMPDIR"), home() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("PATH"),
                   path("bin") + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        // An unknown Qt platform name, with no X11 or Wayland display set, leaves the program no
        // window system to reach.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home());
        process.start(kSnapcrate, args);
        // A time-out or a crash returns -1 together with its reason, so the failed expectation
        // says which one happened.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return {-1, QStringLiteral("timed out")};
        }
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        if (process.exitStatus() != QProcess::NormalExit)
            return {-1, QStringLiteral("crashed: ") + errors};
        return {process.exitCode(), errors};
    }

    QTemporaryDir dir;
};

TEST_F(ConfinedProgram, OnlyPicturesAndTheDateFileReachTheSystemFolderAndNothingRuns) {
    const QByteArray picture = QByteArray("\xFF\xD8\xFF\xE0", 4) + " a station picture";
    pack::PackOptions toVersion5;
    toVersion5.header.unattended = true;
    toVersion5.header.destination = "C:\\Corvalen Net\\Version 5";
    pack::PackOptions climbing;
    climbing.header.unattended = true;
    climbing.header.destination = "C:\\Corvalen Net\\System";
    // The command names an extracted picture. If it were opened, the opener on PATH would leave
    // HOME/opened behind, and the tree comparison would catch it.
    pack::PackOptions withCommand = climbing;
    withCommand.header.command = "K7MHL.jpg";
    // Not unattended and asking before replacing: the wizard and the question would hold the start.
    pack::PackOptions attended;
    attended.header.overwritePrompt = true;
    attended.header.destination = "C:\\";
    attended.header.command = "setup.exe";

    const HostileBundle cases[] = {
        {"aimed at the database folder, holding a station file",
         toVersion5,
         {file("K7MHL.jpg", picture), file("qtx.dat", "56 bytes of text in place of the station database"),
          file("PixDate.txt", "09/02/2024")},
         ExitStatus::Extracted,
         {"K7MHL.jpg", "PixDate.txt"}},
        {"names that climb out of the folder",
         climbing,
         {file("../Version 5/qtx.dat", "overwritten"), file("../../K7MHL.jpg", picture),
          file("pics/../../evil.png", picture), file("..\\..\\evil.gif", picture),
          file("K7MHL.jpg", picture)},
         ExitStatus::Failed,
         {"K7MHL.jpg"}},
        {"a post-extraction command",
         withCommand,
         {file("K7MHL.jpg", picture)},
         ExitStatus::Extracted,
         {"K7MHL.jpg"}},
        {"a program and data among the pictures, in a wizard bundle",
         attended,
         {file("W1AW.jpg", picture), file("setup.exe", "MZ"), file("qtx.dat", "data"),
          file("AD7GW.PNG", picture), file("N0CALL.Jpeg", picture), file("pics/KD7XYZ.gif", picture),
          file("pics/readme.txt", "text"), file("PixDate.txt", "09/02/2024")},
         ExitStatus::Extracted,
         {"W1AW.jpg", "AD7GW.PNG", "N0CALL.Jpeg", "pics", "pics/KD7XYZ.gif", "PixDate.txt"}},
    };
    // Each case starts from an empty System folder. The expected tree is taken after the bundle is
    // written, and the bundle lies outside HOME, so neither it nor earlier cases count.
    for (const HostileBundle& c : cases) {
        SCOPED_TRACE(c.why);
        QDir(system()).removeRecursively();
        QDir().mkpath(system());
        const QString bundle = path("Snapcrate.exe");
        pack::writeBundle(bundle.toStdString(), bytes(QByteArray("MZ") + QByteArray(3000, '\x90')), c.entries,
                          c.options);
        std::map<std::string, std::string> expected = treeOf(home());

        const auto [status, errors] = run(pictureStageArguments(system(), bundle));
        EXPECT_EQ(status, int(c.status)) << errors.toStdString();
        // Each listed name is expected as a folder unless an entry has exactly that name, in which
        // case it is expected as that entry's SHA-256 in hex, the form treeOf uses. "pics" becomes
        // a folder, while "pics/KD7XYZ.gif" gets the picture's hash.
        for (const char* name : c.written) {
            const std::string relative = std::string("Corvalen Net/System/") + name;
            expected[relative] = "folder";
            for (const pack::PackEntry& entry : c.entries)
                if (entry.name == name)
                    expected[relative] =
                        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(entry.data.data()),
                                                            qsizetype(entry.data.size())),
                                                 QCryptographicHash::Sha256)
                            .toHex()
                            .toStdString();
        }
        // Equality means nothing else under HOME changed: qtx.dat is untouched, no opened mark
        // exists and nothing is left in tmp.
        EXPECT_EQ(treeOf(home()), expected);
    }
}

TEST_F(ConfinedProgram, TheSameBundleWithoutTheOptionsStillGoesWhereItsHeaderSays) {
    // The wizard's and the unattended bundle's own behaviour is unchanged without the options.
    pack::PackOptions options;
    options.header.unattended = true;
    options.header.destination = "C:\\Corvalen Net\\Version 5";
    options.header.command = "K7MHL.jpg";
    pack::writeBundle(path("Snapcrate.exe").toStdString(), bytes(QByteArray("MZ") + QByteArray(3000, '\x90')),
                      {file("K7MHL.jpg", "picture"), file("notes.txt", "text")}, options);
    // Without the options, the header's own destination and allow-everything behaviour apply.
    // notes.txt is checked because the picture stage's list would refuse it.
    const auto [status, errors] = run({path("Snapcrate.exe")});
    EXPECT_EQ(status, int(ExitStatus::Extracted)) << errors.toStdString();
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/Corvalen Net/Version 5/notes.txt")));
}

TEST_F(ConfinedProgram, AWrongCommandLineIsRefusedWithItsReasonBeforeAnythingIsOpened) {
    // The lines are malformed in different ways: --allow without '=', an empty forced folder, an
    // unknown option, and two bundles that do not even exist. Each must exit with
    // kCommandLineExitStatus and print the usage.
    const QStringList lines[] = {{QStringLiteral("--allow"), path("Snapcrate.exe")},
                                 {QStringLiteral("--force-destination="), path("Snapcrate.exe")},
                                 {QStringLiteral("--no-such-option")},
                                 {path("a.exe"), path("b.exe")}};
    for (const QStringList& args : lines) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const auto [status, errors] = run(args);
        EXPECT_EQ(status, corvalen::sfx::kCommandLineExitStatus);
        EXPECT_THAT(errors.toStdString(), ::testing::HasSubstr("--force-destination=FOLDER"));
    }
    // --help is the one request that exits with 0 without a bundle.
    const auto [status, errors] = run({QStringLiteral("--help")});
    EXPECT_EQ(status, 0) << errors.toStdString();
}

} // namespace
