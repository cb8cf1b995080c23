// One request to the desktop's secret store, through the program's module, in a process of its
// own so the test can give it a D-Bus session of its choosing:
//   secret_store_probe MODULE read|write|remove NAME [VALUE]
// prints the answer's kind on the first line and its value or reason on the second.
#include "platform/lazy_secret_store.h"

#include <cstdio>
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        return 2;
    corvalen::platform::LazySecretStore store({args.at(1)}, QStringLiteral("Qtx"));
    const auto print = [](const corvalen::platform::SecretAnswer& a) {
        using Kind = corvalen::platform::SecretAnswer::Kind;
        const char* kind = a.kind == Kind::Done       ? "Done"
                           : a.kind == Kind::NotFound ? "NotFound"
                           : a.kind == Kind::NoStore  ? "NoStore"
                                                      : "Refused";
        std::printf("%s\n%s\n", kind, (a.kind == Kind::Done ? a.value : a.reason).toUtf8().constData());
        // After the job that answered has gone (it deletes itself from the event loop).
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    const QString what = args.at(2);
    if (what == QLatin1String("read"))
        store.read(args.at(3), &app, print);
    else if (what == QLatin1String("write") && args.size() > 4)
        store.write(args.at(3), args.at(4), &app, print);
    else if (what == QLatin1String("remove"))
        store.remove(args.at(3), &app, print);
    else
        return 2;
    return QCoreApplication::exec();
}
