#pragma once

#include <QDialog>

namespace corvalen::sfx::wizard {

// "Abort Extraction": asked when the operator cancels while files are being written.
class AbortDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AbortDialog(QWidget* parent);

    // true when the operator chose "Cancel"; "Continue" (the default) and Escape go on extracting.
    static bool confirm(QWidget* parent);
};

} // namespace corvalen::sfx::wizard
