// How long a check-in takes from Enter at a position to its line on the net's page in a browser:
// two positions keep the net's view on a Mosquitto broker on loopback, which serves the page over
// WebSockets to a real Chromium (driven through Selenium, as the page's tests do). The page stamps
// each line as it appears in its list (a MutationObserver, by the same wall clock); the check-ins
// alternate between the positions. Prints the median, the 90th percentile and the longest.
// Usage: netview_latency_bench [check-ins]
#include "app/workspace/net_view_publisher.h"
#include "bench_position.h"
#include "support/browser_page.h"
#include "support/mosquitto_broker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <vector>

namespace {

using namespace corvalen;

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int checkIns = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 900) : 50;
    testing::BrokerSecurity web;
    web.webDir = QStringLiteral(CORVALEN_NETVIEW_DIR);
    web.webAcl = QStringLiteral("topic read corvalen/+/@view/#\n");
    testing::MosquittoBroker broker(web);
    if (const QString problem = broker.start(); !problem.isEmpty()) {
        std::fprintf(stderr, "no broker: %s\n", qPrintable(problem));
        return 1;
    }
    bench::BenchPosition a(broker.port(), QStringLiteral("A"));
    bench::BenchPosition b(broker.port(), QStringLiteral("B"));
    app::NetViewPublisher viewA(a.ws, *a.shared, a.clock);
    app::NetViewPublisher viewB(b.ws, *b.shared, b.clock);

    testing::BrowserPage page(QStringLiteral(CORVALEN_TEST_PYTHON), QStringLiteral(CORVALEN_BROWSER_DRIVER));
    if (!page.ready() || !page.open(QStringLiteral("http://127.0.0.1:%1/?net=BENCH").arg(broker.webPort())) ||
        !page.waitFor(QStringLiteral("document.getElementById('connection').textContent === 'LIVE'"))) {
        std::fprintf(stderr, "no page: %s\n", qPrintable(page.error()));
        return 1;
    }
    page.eval(
        QStringLiteral("(() => { window.seenAt = {}; new MutationObserver(() => {"
                       " for (const e of document.querySelectorAll('#lines > li .call'))"
                       "  if (!(e.textContent in window.seenAt)) window.seenAt[e.textContent] = "
                       "performance.timeOrigin + performance.now();"
                       "}).observe(document.getElementById('lines'), {childList: true}); return true; })()"));

    std::vector<double> ms;
    for (int i = 1; i <= checkIns; ++i) {
        bench::BenchPosition& at = i % 2 ? a : b;
        const QString call = bench::callOf(i);
        const double entered = wallMs();
        at.ws.checkIn(call);
        const QString seen = QStringLiteral("window.seenAt['%1']").arg(call);
        if (!page.waitFor(seen + QStringLiteral(" !== undefined"))) {
            std::fprintf(stderr, "%s never showed on the page: %s\n", qPrintable(call),
                         qPrintable(page.error()));
            return 1;
        }
        ms.push_back(page.eval(seen).toDouble() - entered);
    }
    std::printf(
        "Enter to the line on the page, %d check-ins: median %.1f ms, 90th percentile %.1f ms, longest "
        "%.1f ms\n",
        checkIns, percentile(ms, 0.5), percentile(ms, 0.9), *std::max_element(ms.begin(), ms.end()));
    return percentile(ms, 0.5) <= 1000 ? 0 : 2;
}
