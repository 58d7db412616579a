#pragma once

// TFSELECT: the modal list in which the user picks one stored drawing of the
// current project. A click on a column title sorts by that column (first
// ascending, then descending, then ascending again); the list then stands
// on the drawing last clicked (SelectedSupportKey). Every move of the
// cursor makes its drawing the program's current support key
// (CurrentSupportKeyText); OK or a double click confirms it.
//
// The owner keeps one instance, shows it modally and, on OK, loads the
// support of CurrentSupportKeyText; RowKeys() gives the drawings in the
// order shown (the review pages through them).
//
// The rows come from a statement with the project id bound; a sort is one
// of a fixed set of orderings chosen by the clicked column, so no text from
// outside ever reaches the statement.

#include "common/gui/TemplateFormMultiLang.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;

class TFSELECT : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFSELECT(QWidget *owner = nullptr);

    QTableWidget *DBGrid1;
    QStatusBar *StatusBar1;
    QWidget *Panel1;
    QPushButton *Weiter;
    QCheckBox *Selktion;

    /// The index field list of the current sort ("K_NR:A;K_LFD_NR:A"),
    /// empty when none matched.
    QString orderfields;
    /// Per column: its title at creation and its sort flag ("U", "D", " ").
    QList<QPair<QString, QString>> titleCaptionsAndSort;

    /// Sorts by the column of that field (see the flag table in the .cpp),
    /// reads the rows again and stands on SelectedSupportKey.
    void SetOrder(const QString &FieldName);
    /// OK when the list stands on a row (whose key becomes
    /// CurrentSupportKeyText), else Cancel.
    void ConfirmSelection();

    /// The keys of all rows, in the order shown.
    QList<std::int64_t> RowKeys() const;
    /// The row the cursor stands on (0-based), -1 for none.
    int CurrentRow() const;
    int RecordCount() const { return static_cast<int>(fRows.size()); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TRow
    {
        std::int64_t Key = 0;
        QString LfdNr;
        QString Nr;
        QString Anl;
        QString Pos;
    };

    void FormResize();
    void ReadRows();
    void Scrolled(int row);

    QList<TRow> fRows;
    /// The sort in force (kept when a call names no column).
    QString fIndexFieldNames;
    bool fFilling = false;
};
