#include "error_routine.h"

#include "print_font.h"
#include "report/report_totals.h"
#include "settings/catalogue.h"

namespace corvalen::app {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

AfterFailure runErrorRoutine(const ErrorRoutineServices& s, const QString& failure) {
    s.prompts.ask({QStringLiteral("ERROR"), failure, Buttons::Ok, Answer::Ok, Icon::Critical});
    const Answer a =
        s.prompts.ask({QStringLiteral("ERROR"),
                       QStringLiteral("Do you want to save this Session's data to the monthly report?"),
                       Buttons::YesNoCancel, Answer::Cancel, Icon::Exclamation});
    if (a == Answer::Cancel)
        return AfterFailure::GoOn;
    if (a == Answer::Yes) {
        platform::Result kept = report::addSessionToTotals(s.settings, s.checkIns, s.traffic);
        kept.keepFirstFailure(
            settings::write(s.settings, settings::kBirthdaySoundDisabledCopy, s.birthdaySoundDisabled));
        if (s.appearance)
            kept.keepFirstFailure(appearance::storeShownAppearance(s.settings, *s.appearance));
        if (s.printerFont)
            kept.keepFirstFailure(storePrintFont(s.settings, *s.printerFont));
        if (!kept) // the program ends anyway: the operator should know what the report lacks
            s.prompts.ask(
                {QStringLiteral("REPORT NOT SAVED"), kept.error(), Buttons::Ok, Answer::Ok, Icon::Critical});
    }
    // A cancelled or failed save was shown by the command itself; the program ends either way,
    // and the session journal still holds the check-ins for the next start.
    (void)s.saveAs();
    return AfterFailure::EndProgram;
}

} // namespace corvalen::app
