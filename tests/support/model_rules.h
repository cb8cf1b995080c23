#pragma once

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

namespace corvalen::testing {

namespace detail {

inline QtMessageHandler g_handlerBeforeModelRules = nullptr;

// QAbstractItemModelTester tells of a broken rule as a warning of its category; here that warning
// is also a failure of the test that made the change.
inline void failOnBrokenModelRule(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && context.category &&
        qstrcmp(context.category, "qt.modeltest") == 0)
        ADD_FAILURE() << "the model breaks a rule of Qt's views: " << text.toStdString();
    g_handlerBeforeModelRules(type, context, text);
}

} // namespace detail

// Checks `model` as Qt's views rely on it (QAbstractItemModelTester): at once, and after each of its
// changes for as long as it lives. A rule broken fails the running test.
inline void checkModelRules(QAbstractItemModel& model) {
    static const bool handlerInstalled = [] {
        detail::g_handlerBeforeModelRules = qInstallMessageHandler(detail::failOnBrokenModelRule);
        return true;
    }();
    (void)handlerInstalled;
    new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::Warning, &model);
}

} // namespace corvalen::testing
