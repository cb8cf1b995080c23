/*
 * Builds the Qt confirmation shown when the operator cancels during extraction: two labels above a
 * right-aligned row of Continue and Cancel, in a modal dialog of fixed size. Continue, the
 * default, rejects the dialog, and Cancel accepts it. Because Escape also rejects, confirm returns
 * true only for Cancel.
 */
#include "abort_dialog.h"

#include "texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::sfx::wizard {

AbortDialog::AbortDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAbort"));
    setWindowTitle(QString::fromUtf8(texts::kAbortTitle));
    setModal(true);
    if (parent)
        setFont(parent->font());

    auto* first = new QLabel(QString::fromUtf8(texts::kAbortLine1), this);
    auto* second = new QLabel(QString::fromUtf8(texts::kAbortLine2), this);
    second->setWordWrap(true);
    // The fixed width makes the second line wrap, and the layout's fixed size then fits around it.
    second->setFixedWidth(300);

    auto* continueButton = new QPushButton(QString::fromUtf8(texts::kAbortContinue), this);
    continueButton->setObjectName(QStringLiteral("cmdContinue"));
    continueButton->setDefault(true);
    auto* cancelButton = new QPushButton(QString::fromUtf8(texts::kAbortCancel), this);
    cancelButton->setObjectName(QStringLiteral("cmdAbort"));
    connect(continueButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(continueButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool AbortDialog::confirm(QWidget* parent) {
    AbortDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace corvalen::sfx::wizard

#include "moc_abort_dialog.cpp"
