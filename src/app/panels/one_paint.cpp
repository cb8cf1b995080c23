#include "one_paint.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

namespace corvalen::app {

namespace {

class AlikeActivationFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
            return false;
        const QWidget* view = static_cast<QWidget*>(watched)->parentWidget();
        return view && view->palette().isEqual(QPalette::Active, QPalette::Inactive);
    }
};

} // namespace

void skipAlikeActivationRepaints(QWidget& window) {
    auto* filter = new AlikeActivationFilter(&window);
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        view->viewport()->installEventFilter(filter);
}

void showInOnePaint(QWidget& window) {
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

} // namespace corvalen::app
