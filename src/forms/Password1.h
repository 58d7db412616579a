#pragma once

// The two password dialogs of the options lock: TFPassword1 sets a password
// (entered twice), TFPassword2 asks for it. Entries are masked and hold at
// most 10 characters; Escape closes without changing anything.

#include <QDialog>

class QLineEdit;
class QPushButton;

/// Longest options password.
inline constexpr int OptionsPasswordMaxLength = 10;

class TFPassword1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFPassword1(QWidget *owner = nullptr);

    QLineEdit *Edit_Password1a;
    QLineEdit *Edit_Password1b;
    QPushButton *OKAY;

    /// Equal entries: OptionsPassword := the entry, closed (accepted).
    /// Otherwise "2. Password not identical !", OptionsPassword := empty,
    /// the dialog stays.
    void OKAYClick();
};

class TFPassword2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFPassword2(QWidget *owner = nullptr);

    QLineEdit *Edit_Password2;
    QPushButton *OKAY;

    /// OptionsPassword := the entry; closed (accepted).
    void OKAYClick();
};

/// Centres a dialog over a window: top = its top + its height div 2 - own
/// height div 2, left likewise.
void CenterDialogOver(QWidget *dialog, const QWidget *window);
