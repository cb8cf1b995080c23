#pragma once

#include "app/startup/easter_rise.h"
#include "app/startup/startup_sequence.h"

#include <QSize>
#include <QWidget>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QTimer;

namespace corvalen::app {

// frmsplash: the net's name, today's net control and a saying while the start-up finishes; on
// Easter Sunday the greeting of EasterRise. Its hand-over timer tells the program to go on to the
// main window; a key or a click on the splash ends that wait at once. No key typed on it is lost: a
// letter or a digit ends the wait (the Easter greeting too) and is passed on as the first of a
// call, as is every key that comes after the hand-over was asked, until the main window has the
// keyboard; Space, Escape, Enter and the other keys only end the wait.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandOverMs = 5000;
    static constexpr int kTypingMs = 200;
    // The classic window timer ticked every millisecond in name and about every 16 in fact; the
    // rise keeps that pace so it lasts as long as it always did.
    static constexpr int kRiseMs = 16;
    static constexpr int kEasterPauseMs = 2000;

    // `screenPx` is the screen the splash is centred on; it also chooses the font sizes.
    explicit SplashWindow(QSize screenPx, QWidget* parent = nullptr);

    // Shows what the start-up found and starts the timers: the Easter greeting on Easter Sunday,
    // otherwise the hand-over.
    void present(const StartupOutcome& outcome);

    const EasterRise& easterRise() const { return m_rise; }
    // The hand-over has been asked for, by the timer or by the operator.
    bool handOverAsked() const { return m_handOverAsked; }

    // The timers' work, one tick each; public so the greeting can be stepped through.
    void typeNextLetter(); // Timer5
    void riseOneStep();    // Timer3
    void endEasterPause(); // Timer4

signals:
    // Timer1, or the operator not waiting for it: time to leave the splash for the main window.
    // Emitted once.
    void handOver();
    // A key typed on the splash that belongs to the main window's call box, in the order typed.
    void keyForTheCallBox(const QKeyEvent& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void endWaitEarly();
    void askHandOver();
    void buildTexts(QSize screenPx);
    void buildEasterLabels(QSize screenPx);
    void buildTimers();

    EasterRise m_rise;
    QGroupBox* m_frame = nullptr;       // fraSplash
    QLabel* m_netControlName = nullptr; // lblNetCtlName
    QLabel* m_netControlCall = nullptr; // lblNetCtlCall
    QLabel* m_userName = nullptr;       // lblName
    QLabel* m_goodMorning = nullptr;    // lblGM
    QLabel* m_greeting = nullptr;       // Label4
    QLabel* m_risen = nullptr;          // Label8
    QTimer* m_handOver = nullptr;       // Timer1
    QTimer* m_rising = nullptr;         // Timer3
    QTimer* m_pause = nullptr;          // Timer4
    QTimer* m_typing = nullptr;         // Timer5
    bool m_handOverAsked = false;
};

} // namespace corvalen::app
