#include "message_number.h"

#include "settings/catalogue.h"

#include <algorithm>

namespace corvalen::report {

namespace {

// Nine digits at most, so every number kept is an int.
constexpr qsizetype kMostDigits = 9;

bool isWholeNumber(const QString& text) {
    return !text.isEmpty() && text.size() <= kMostDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString nextMessageNumber(const platform::SettingsStore& store) {
    // A hand-edited negative number counts as none; the sum is taken wide so the largest int
    // cannot wrap.
    const int last = std::max(0, settings::read(store, settings::kReportLastMessageNumber));
    return QString::number(static_cast<qint64>(last) + 1);
}

platform::Result rememberMessageNumber(platform::SettingsStore& store, const QString& number) {
    const QString typed = number.trimmed();
    if (!isWholeNumber(typed))
        return platform::Result::success();
    return settings::write(store, settings::kReportLastMessageNumber, typed.toInt());
}

} // namespace corvalen::report
