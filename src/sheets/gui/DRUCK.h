#pragma once

// TFDRUCKINFO: "Print job in progress", the small window a print of many
// pages or jobs shows while it sends them to the printer. The opener
// places it (PlaceOn), sets the bar's range (SetTotal), shows it without a
// modal loop and calls StepTo before each page or job; StepTo lets pending
// events run, so a click on Abort or Escape takes effect there: the
// printer's running job is aborted at once (the print layer drops it) and
// the opener sees Printer().Aborted(). Destroying the window aborts a job
// that is still running (a failure left the opener's loop).
//
//   TFDRUCKINFO info;
//   info.PlaceOn(window);
//   info.SetTotal(pages);
//   info.show();
//   for (int page = 1; page <= pages && !Printer().Aborted(); ++page) {
//       info.StepTo(page);
//       ... draw the page
//   }

#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QPushButton;
class TProgressStepBar;

class TFDRUCKINFO : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFDRUCKINFO(QWidget *owner = nullptr);
    ~TFDRUCKINFO() override;

    QLabel *Label1;
    TProgressStepBar *ProgressBar1;
    QPushButton *Button1;

    /// Centred across `opener`, its top a third of the opener's height below
    /// the opener's top.
    void PlaceOn(const QWidget *opener);
    /// The bar runs from 0 to `total` in steps of 1.
    void SetTotal(int total);
    /// Label1 "<current> / <total>", the bar one step on, pending events
    /// run and the window shown again (it may have been covered).
    void StepTo(int current);

    /// Aborts the printer's running job (Abort and Escape).
    void AbortPrintJob();
    /// Abort or Escape was pressed (also between two jobs, when no job ran
    /// to be aborted): the opener prints nothing more.
    bool AbortRequested() const { return fAbortRequested; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int fTotal = 0;
    bool fAbortRequested = false;
};
