// The least a Qt program with something to say costs to start: a main window holding one label,
// shown and left running. The yardstick the program's own start is measured against.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MINIMAL"));
    window.setCentralWidget(new QLabel(QStringLiteral("CORVALEN SECTION NET")));
    window.resize(800, 600);
    window.show();
    return application.exec();
}
