#pragma once
// A real Chromium for the tests, driven through its chromedriver by tests/web/browser_driver.py:
// one JSON command a line, one answer a line. The browser waits for conditions itself (op "wait"),
// so the test's own event loop runs meanwhile (the positions and the broker go on).
#include "support/wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace corvalen::testing {

class BrowserPage {
public:
    // Set by the build: Debian's Python (with python3-selenium) and the driver script.
    explicit BrowserPage(const QString& python, const QString& driverScript) {
        m_driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Chromium leaves folders of its own in the temporary folder when it ends: in one of the
        // test's, removed with it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), m_temporary.path());
        m_driver.setProcessEnvironment(env);
        m_driver.start(python, {driverScript});
        m_ready = answer(std::chrono::seconds(90)).toString() == QStringLiteral("ready");
    }
    ~BrowserPage() {
        m_driver.closeWriteChannel(); // the driver quits the browser at the end of its input
        if (!waitForExit(m_driver))
            m_driver.kill();
        m_driver.waitForFinished();
    }
    bool ready() const { return m_ready; }
    // The last error the driver answered with ("" when the last command went well).
    const QString& error() const { return m_error; }

    QJsonValue command(QJsonObject c) {
        m_driver.write(QJsonDocument(c).toJson(QJsonDocument::Compact) + '\n');
        return answer(std::chrono::seconds(120));
    }
    bool open(const QString& url) {
        command({{QStringLiteral("op"), QStringLiteral("open")}, {QStringLiteral("url"), url}});
        return m_error.isEmpty();
    }
    QJsonValue eval(const QString& js) {
        return command({{QStringLiteral("op"), QStringLiteral("eval")}, {QStringLiteral("js"), js}});
    }
    // Whether the expression came true within `ms`.
    bool waitFor(const QString& js, int ms = 30'000) {
        const QJsonValue v = command({{QStringLiteral("op"), QStringLiteral("wait")},
                                      {QStringLiteral("js"), js},
                                      {QStringLiteral("ms"), ms}});
        return m_error.isEmpty() && v.toBool();
    }

private:
    QJsonValue answer(std::chrono::milliseconds limit) {
        m_error = QStringLiteral("the browser did not answer");
        if (!waitForLine(m_driver, limit))
            return {};
        const QJsonObject a = QJsonDocument::fromJson(m_driver.readLine()).object();
        m_error = a[QStringLiteral("error")].toString();
        return a[QStringLiteral("value")];
    }

    QTemporaryDir m_temporary; // declared before the driver, so removed after it has ended
    QProcess m_driver;
    QString m_error;
    bool m_ready = false;
};

} // namespace corvalen::testing
