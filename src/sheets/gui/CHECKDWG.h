#pragma once

// TFCHECKDWG: the "Checked by" mark of the current drawing (K_PRUEF,
// K_DAT_PRUEF), edited in its KONSTR10 row of the project data module and
// posted at once. "Checked" stores name and date (a date in the user's
// short date format) and closes; "Remove" empties both and the dialog stays
// open. A date that is not one leaves the row as it was, with a message.

#include "common/gui/TemplateFormMultiLang.h"

#include <QDate>

#include <optional>

class QLineEdit;
class QPushButton;

namespace zapra::db {
class Dataset;
}

/// A date typed in a short date format ("dd.mm.yyyy", "yy-mm-dd" ...);
/// none when the text does not follow the format or names no day.
std::optional<QDate> ParseShortDate(const QString &text, const QString &shortDateFormat);

class TFCHECKDWG : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    /// The row of the current support (KFields.K_F_NR_AUS) in `konstr`, by
    /// default the project data module's KONSTR.
    explicit TFCHECKDWG(QWidget *owner = nullptr, zapra::db::Dataset *konstr = nullptr);

    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPushButton *Button1;
    QPushButton *Button2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool RowInEdit() const;
    void Checked();
    void Remove();

    zapra::db::Dataset *fKonstr;
};
