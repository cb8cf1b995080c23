#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen::stations {

// The member panel "MEMBER INFO" (fraAdd): the boxes of one station and their typing rules.
// What a save or a cancel does is its controller's; the panel only keeps each box to what it
// may hold and tells when a typed call is refused.
class MemberPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MemberPanel(QWidget* parent = nullptr);

    QLabel* modeCaption = nullptr;    // lblMode
    QLabel* callCaption = nullptr;    // lblCall
    QLineEdit* call = nullptr;        // txtCall
    QLabel* newCallCaption = nullptr; // LblNew
    QLineEdit* newCall = nullptr;     // TxtNew
    QLabel* nameCaption = nullptr;    // lblName
    QLineEdit* name = nullptr;        // txtName
    QLabel* birthdayCaption = nullptr;
    QLineEdit* birthday = nullptr; // txtBDay
    QLabel* statusCaption = nullptr;
    QLineEdit* status = nullptr; // txtStatus
    QLabel* cityCaption = nullptr;
    QLineEdit* city = nullptr; // txtCS
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;

    // The block caret of the new call box, while it has the focus.
    static constexpr int kNewCallCaretHeightPx = 35;

    // The boxes of a station's details (name, birthday, status, city) with their captions.
    void showDetails(bool shown);
    // NEW CALL and its caption.
    void showNewCall(bool shown);

    // While off, moving the focus or hiding the panel changes no box: the controller moves the
    // focus itself when the panel opens and closes.
    void setRulesActive(bool active) { m_rulesActive = active; }

    // Every box in upper case, as leaving it would have made it: a click on Save or Cancel leaves
    // the focus where it was.
    void upperCaseBoxes();

    // The birthday box holds an accepted birthday; otherwise it is emptied and birthdayRefused
    // says what it held.
    bool checkBirthday();

signals:
    // A call box lost the focus holding a call the callsign rule refuses (already emptied).
    void callRefused(const QString& text);
    // The birthday box held a birthday its rule refuses (already emptied).
    void birthdayRefused(const QString& text);
    // A click on the frame itself, outside its boxes.
    void frameClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void gainedFocus(QLineEdit* box, Qt::FocusReason reason);
    void lostFocus(QLineEdit* box);
    void enterPressed(QLineEdit* box);
    void refuseCall(QLineEdit* box);

    bool m_rulesActive = true;
};

} // namespace corvalen::stations
