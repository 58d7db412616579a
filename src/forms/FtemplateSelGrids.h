#pragma once

// The window every batch operation on drawings starts from: two lists of
// the current project's drawings, "available" on the left and "selected" on
// the right, with buttons, double-clicks and drag and drop to move drawings
// between them, and an optional drawing filter (the program's
// DrawingSelectionSql, switched by "Selektion").
//
// Forms derive from it and are made with CreateForm<T>(owner): the
// constructor builds the controls, FormCreate (virtual) then fills the
// lists. A derived FormCreate sets its sub-title and, when it lists other
// drawings, its DefaultQuery, then calls the base FormCreate; its own work
// follows.

#include "TRAVIK_PACKAGE/TravikGrid.h"
#include "common/gui/TravikFormTemplate.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QWidget;

namespace zapra::db {
class Connection;
}

/// The widths and titles of a drawing list's six columns: running number,
/// user number, hanger mark, customer drawing number, calculation number
/// and the hidden support key.
void InitSelGridColumns(TTravikGrid *grid);

/// A push button of the selection windows (the move buttons between the
/// lists, a tool bar's Start and Abort): `width` pixels wide, never the
/// default button of its dialog.
QPushButton *NewListButton(QWidget *parent, const char *name, const char *caption, int width = 30);

/// The two lists side by side: each grid fills its panel, the move buttons
/// stand centred in `buttonPanel` in the order given, and `stretched` (one
/// of the two list panels; none: both) takes the spare width. Returns the
/// row of the three panels for the window's layout.
QHBoxLayout *LayOutDrawingLists(QFrame *leftPanel, TTravikGrid *left, QFrame *buttonPanel,
                                std::initializer_list<QPushButton *> buttons, QFrame *rightPanel, TTravikGrid *right,
                                QFrame *stretched = nullptr);

/// Binds each value of `parameters` (names without the colon) whose
/// placeholder `sql` holds.
void BindNamedParameters(QSqlQuery &query, const QString &sql, const QVariantMap &parameters);

/// The query behind the left list: its SQL with the parameter
/// :CurrentProjectId, run on the project database; rows are read at once.
class TSelektQuery
{
public:
    QString SQL;
    /// Runs SQL with CurrentProjectId bound, and when SQL is the drawing
    /// filter's (DrawingSelectionSql), the filter's values too
    /// (DrawingSelectionParameters): so every list that shows the filter
    /// lists exactly its drawings. Throws zapra::db::DbError.
    void Open(zapra::db::Connection &connection, qint32 currentProjectId);
    /// The same with the given values bound.
    void Open(zapra::db::Connection &connection, qint32 currentProjectId, const QVariantMap &parameters);
    void Close() { fRecords.clear(); }
    int RecordCount() const { return int(fRecords.size()); }
    const QList<QSqlRecord> &Records() const { return fRecords; }

private:
    QList<QSqlRecord> fRecords;
};

class T_TemplateFormSelGrids : public TTravikForm
{
    Q_OBJECT
public:
    explicit T_TemplateFormSelGrids(QWidget *owner = nullptr);

    /// Makes a form and runs its FormCreate.
    template <class T, class... Args>
    static T *CreateForm(Args &&...args)
    {
        auto *form = new T(std::forward<Args>(args)...);
        form->EnsureFormCreated();
        return form;
    }
    /// Runs FormCreate once (also when the form is first shown).
    void EnsureFormCreated();

    QFrame *Panel5;
    QFrame *Panel2;
    TTravikGrid *StringGrid1;
    QFrame *Panel3;
    QPushButton *NachRechts;
    QPushButton *NachLinks;
    QPushButton *SingelRechts;
    QPushButton *SingleLinks;
    QFrame *Panel4;
    TTravikGrid *StringGrid2;
    TSelektQuery SelektQuery;
    QFrame *Panel1;
    QCheckBox *Selktion;

    QString DefaultQuery() const { return fDefaultQuery; }
    void SetDefaultQuery(const QString &value) { fDefaultQuery = value; }
    /// The query of the left list when the filter is switched off; empty:
    /// DefaultQuery.
    QString FilterOffQuery() const { return fFilterOffQuery; }
    void SetFilterOffQuery(const QString &value) { fFilterOffQuery = value; }
    qint64 ProjectId() const { return GetProjectId(); }

    /// Fills the left list (both lists cleared first, or only the left one
    /// when KeepsChosenOnRebuild).
    void ListeAufbauen();
    /// The texts of a column of the grid's data rows, joined with commas.
    QString GetDelimitedColumnsTextFromStringGrid(const TTravikGrid *sg, int ColNum) const;

    /// The project whose drawings are listed: the current project.
    virtual qint64 GetProjectId() const;
    /// After every change of the lists by the user: column widths restored.
    virtual void ToDoAfterNewSelction(QObject *Sender);

protected:
    virtual void FormCreate();
    /// The window closes, however: the filter switch is remembered.
    virtual void FormClose();
    virtual void FormResize() {}
    /// A drop on either list, raised before the rows move.
    virtual void StringGridsDragDrop(TTravikGrid *Sender, TTravikGrid *Source);

    virtual void SingelRechtsClick();
    virtual void NachRechtsClick();
    virtual void NachLinksClick();
    virtual void SingleLinksClick();
    void SelktionClick();

    void done(int result) override;
    /// A list's visible width changed: FormResize fits the columns.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    /// The window's layout: Panel1 (filter strip) over the body, which
    /// holds Panel5 (the lists); derived forms add their tool bar above,
    /// their work area beside Panel5 and their status bar below.
    QVBoxLayout *FormLayout() const { return fFormLayout; }
    QHBoxLayout *BodyLayout() const { return fBodyLayout; }

    bool InFormCreate = false;
    /// Fills the cells beyond the six drawing columns of a new row of the
    /// left list from its record (windows with more columns).
    virtual void FillExtraCells(const QSqlRecord &record, int row)
    {
        Q_UNUSED(record);
        Q_UNUSED(row);
    }
    /// Rebuilding the left list leaves the chosen drawings on the right.
    bool KeepsChosenOnRebuild = false;
    /// The filter switch starts as it was left (ShowSelectionFlag) and is
    /// remembered at close; false: it starts off and is not remembered.
    bool RemembersSelection = true;

private:
    /// Runs a move; refusals are reported, never thrown into the event loop.
    void Move(const std::function<void()> &move, QObject *sender);

    QString fDefaultQuery;
    QString fFilterOffQuery;
    QVBoxLayout *fFormLayout;
    QHBoxLayout *fBodyLayout;
    bool fFormCreated = false;
};
