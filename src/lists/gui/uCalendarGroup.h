#pragma once

// The date chooser of the windows that write a date into many drawings: a
// month calendar (weeks from Sunday) with "<" and ">" for the month, the
// month's English name and year, a year spin box, the chosen date as text
// and "Done".

#include <QDate>
#include <QObject>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

class TCalendarGroup : public QObject
{
    Q_OBJECT
public:
    /// The controls go onto `panel` (the date panel); `LSelectedDate` onto
    /// `datePlace`.
    TCalendarGroup(QWidget *panel, QWidget *datePlace);

    QCalendarWidget *Calendar1;
    QLabel *Label8; ///< "<": previous month
    QLabel *Label5; ///< month name and year
    QLabel *Label9; ///< ">": next month
    QSpinBox *SpinEdit1;
    QLabel *LSelectedDate;
    QPushButton *Button1; ///< "Done"

    QDate Date() const;
    /// The window's activation: the spin box to this year, labels refreshed.
    void FormActivate();
    /// Month label, year and the date text from the calendar.
    void Refresh();

    static QString MonthName(int month);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
