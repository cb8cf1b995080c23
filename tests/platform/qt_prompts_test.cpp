#include "platform/qt_prompts.h"
#include "support/wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace corvalen::platform {
namespace {

// Calls are typed with Caps Lock on; a file name typed into a file dialog must not turn into
// capitals (on Linux "240305.TXT" is another file).
TEST(QtPromptsTest, CapsLockIsOffWhileAFileDialogIsOpenAndBackOnAfter) {
    QTemporaryDir dir;
    MemoryKeyboardLocks keys;
    keys.caps = true;
    QtPrompts prompts(nullptr, &keys);
    for (const bool save : {true, false}) {
        bool capsWhileOpen = true;
        // Looks whenever the event loop runs until the dialog is up, inside the dialog's own loop.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            look.stop();
            capsWhileOpen = keys.caps;
            static_cast<QDialog*>(dialog)->reject();
        });
        look.start(0);
        const FileDialog d{QStringLiteral("Save As"), dir.path() + QStringLiteral("/"),
                           QStringLiteral("x.txt"), QStringLiteral("Text files (*.txt)")};
        const QString chosen = save ? prompts.chooseSaveFile(d) : prompts.chooseOpenFile(d);
        EXPECT_TRUE(chosen.isEmpty()) << save;
        EXPECT_FALSE(capsWhileOpen) << save;
        EXPECT_TRUE(keys.caps) << save;
    }
}

// A question or a file dialog asked from a window beside the owner (the month's report beside the
// main window) stands over that window and gives the keyboard back to it, not to the owner.
TEST(QtPromptsTest, TheWindowThatAskedHasTheKeyboardAgainAfter) {
    QTemporaryDir dir;
    QWidget owner;
    owner.show();
    QWidget report;
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    QtPrompts prompts(&owner);
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"question",
         [&] {
             (void)prompts.ask({QStringLiteral("PDF"), QStringLiteral("WRITTEN"), Buttons::Ok, Answer::Ok,
                                Icon::Information});
         }},
        {"file", [&] {
             (void)prompts.chooseSaveFile({QStringLiteral("Export to PDF"), dir.path() + QStringLiteral("/"),
                                           QStringLiteral("r.pdf"), QStringLiteral("PDF (*.pdf)")});
         }}};
    for (const auto& [name, ask] : asks) {
        QWidget* over = nullptr;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            look.stop();
            over = dialog->parentWidget();
            static_cast<QDialog*>(dialog)->reject();
        });
        look.start(0);
        ask();
        EXPECT_EQ(over, &report) << name;
        EXPECT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == &report; })) << name;
    }
}

} // namespace
} // namespace corvalen::platform
