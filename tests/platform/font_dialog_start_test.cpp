// OK in a font dialog without a change gives back the font it was opened with: the family, the
// size, bold and italic, whatever the family calls its styles.
#include "platform/font_dialog_start.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

namespace corvalen {
namespace {

TEST(FontDialogStart, TheDialogStartsOnTheFontsOwnStyleInEveryFamilyPresent) {
    // DejaVu names its regular style "Book", Liberation "Regular", URW's Nimbus "Regular" too;
    // whichever a machine has is checked.
    int checked = 0;
    for (const char* family :
         {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Nimbus Sans", "Nimbus Roman"}) {
        if (!QFontDatabase::hasFamily(QLatin1String(family)))
            continue;
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << family << (bold ? " bold" : "") << (italic ? " italic" : ""));
                QFont stored(QLatin1String(family), 13);
                stored.setBold(bold);
                stored.setItalic(italic);
                QFontDialog dialog;
                dialog.setCurrentFont(platform::fontDialogStart(stored));
                const QFont ok = dialog.currentFont();
                EXPECT_EQ(QFontInfo(ok).family(), QFontInfo(stored).family());
                EXPECT_EQ(ok.pointSize(), 13);
                EXPECT_EQ(ok.bold(), bold);
                EXPECT_EQ(ok.italic(), italic);
                ++checked;
            }
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "none of the common families is installed";
}

TEST(FontDialogStart, AGenericFamilyStartsOnTheFamilyItIsDrawnIn) {
    QFont stored(QStringLiteral("Sans Serif"), 11);
    const QFont start = platform::fontDialogStart(stored);
    EXPECT_EQ(start.family(), QFontInfo(stored).family());
    EXPECT_TRUE(QFontDatabase::styles(start.family()).contains(start.styleName()));
}

} // namespace
} // namespace corvalen
