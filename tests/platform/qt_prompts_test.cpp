#include "platform/qt_prompts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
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

} // namespace
} // namespace corvalen::platform
