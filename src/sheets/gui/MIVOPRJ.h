#pragma once

// TFMIVOPRJ: the title-block data of the current drawing, edited directly in
// its KONSTR10 row of the project data module (located by the support's key,
// kept in edit state): order and plant data, registered names, offer
// number, free field, hanger mark, customer drawing number, calculation
// point, editor and date, and the "Checked by" mark with its buttons. Save
// posts the row; ENDE asks "Update modifications?" when something changed;
// Escape closes without saving (the opener decides about the pending row);
// Enter moves to the next field; F10 prints the window's image. Texts are
// cut to their columns; an offer-number part or a date that is not one is
// refused with a message and the field shows the row's value again.

#include "common/gui/TravikFormTemplate.h"

#include <QMap>

class QLineEdit;
class QPushButton;

namespace zapra::db {
class Dataset;
}

class TFMIVOPRJ : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIVOPRJ(QWidget *owner = nullptr, zapra::db::Dataset *konstr = nullptr);

    /// The edit of a column ("K_BEST", "K_KD_KOM_NR_2", "K_CALC_NR" ...).
    QLineEdit *FieldEdit(const QString &column) const { return fEdits.value(column); }
    QLineEdit *DrawingNumber;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPushButton *CHK_SET;
    QPushButton *CHK_UNSET;
    QPushButton *Speichern;
    QPushButton *ENDE;

    /// Whether the row holds changes not yet posted.
    bool Modified() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *AddField(const QString &column, const QString &caption, int maxLength, int x, int y, int width);
    void Load();
    void FieldEdited(const QString &column);
    bool RowInEdit() const;
    void Checked();
    void Remove();
    void Save();
    void Ende();

    zapra::db::Dataset *fKonstr;
    QMap<QString, QLineEdit *> fEdits;
};
