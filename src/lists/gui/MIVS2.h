#pragma once

// "Delete drawing": chosen drawings of the current project deleted one by
// one after a question (or all at once), drawings of the other edition of
// the program kept unless the user's setting allows them.

#include "common/gui/TravikFormTemplate.h"
#include "forms/FtemplateSelGrids.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QStatusBar;
class QToolButton;

class TFMIVS2 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIVS2(QWidget *owner = nullptr);

    QFrame *Panel4;
    QToolButton *ENDE;
    QPushButton *Loeschen;
    QCheckBox *Selktion;
    QFrame *Panel1;
    TTravikGrid *StringGrid1;
    QFrame *Panel2;
    QPushButton *SingelRechts;
    QPushButton *SingleLinks;
    QPushButton *NachRechts;
    QPushButton *NACHLINKS;
    QFrame *Panel3;
    TTravikGrid *StringGrid2;
    QStatusBar *StatusBar1;
    TSelektQuery SelektQuery;

    /// Runs once before the window is first shown (tests call it directly).
    void FormCreate();
    /// "Delete".
    void LoeschenClick();
    void SelktionClick();

    /// The text after the last drawing was deleted.
    static QString FinishedText() { return QStringLiteral("Finished") + QString(13, u' '); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void ListeAufbauen();
    void FormResize();
    /// After every change of the lists: "Delete" only with drawings chosen.
    void AfterMove();
    void Move(TTravikGrid *from, TTravikGrid *to, bool all);
    /// Moves one row of the right list back to the left.
    void MoveBack(int row);
    bool fCreated = false;
};
