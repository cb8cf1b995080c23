#include "error_routine.h"

#include "print_font.h"
#include "settings/catalogue.h"

namespace corvalen::app {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

AfterFailure runErrorRoutine(const ErrorRoutineServices& s, const QString& failure) {
    s.prompts.ask({QStringLiteral("ERROR"), failure, Buttons::Ok, Answer::Ok, Icon::Critical});
    const report::ReportAnswer reported =
        report::offerToReport(s.prompts, s.settings, QStringLiteral("ERROR"), s.session);
    if (reported.answer == Answer::Cancel)
        return AfterFailure::GoOn;
    if (reported.answer == Answer::Yes) {
        // The program ends anyway: the operator should know what was not kept.
        if (!reported.added)
            s.prompts.ask(report::reportNotSaved(reported.added.error()));
        platform::Result kept =
            settings::write(s.settings, settings::kBirthdaySoundDisabledCopy, s.birthdaySoundDisabled);
        if (s.appearance)
            kept.keepFirstFailure(appearance::storeShownAppearance(s.settings, *s.appearance));
        if (s.printerFont)
            kept.keepFirstFailure(storePrintFont(s.settings, *s.printerFont));
        if (!kept)
            s.prompts.ask({QStringLiteral("SETTINGS NOT SAVED"), kept.error(), Buttons::Ok, Answer::Ok,
                           Icon::Critical});
    }
    // A cancelled or failed save was shown by the command itself; the program ends either way,
    // and the session journal still holds the check-ins for the next start.
    (void)s.saveAs();
    return AfterFailure::EndProgram;
}

} // namespace corvalen::app
