/*
 * Keeps a month calendar, two arrow labels, a year spin box and a date text in step. The
 * calendar's selected date is the only state: arrows, spin box and paging each compute a new date
 * and set it there, and Refresh() copies it back into the labels and the spin box. Handlers that
 * set both date and page set the date first. Date() therefore answers the calendar's selection and
 * never parses the text shown.
 */
#include "lists/gui/uCalendarGroup.h"

#include "common/FormatSettings.h"
#include "common/MultiLang.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

TCalendarGroup::TCalendarGroup(QWidget *panel, QWidget *datePlace)
    : QObject(panel)
{
    Calendar1 = new QCalendarWidget(panel);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    // Month and day names in the user's language.
    Calendar1->setLocale(InterfaceLanguageLocale());
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setSelectedDate(QDate::currentDate());
    Label8 = new QLabel(QStringLiteral("<"), panel);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label9 = new QLabel(QStringLiteral(">"), panel);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label5 = new QLabel(panel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    for (QLabel *arrow : {Label8, Label9}) {
        arrow->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter() turns the mouse release on an arrow
        // into a change of month.
        arrow->installEventFilter(this);
        QFont bold = arrow->font();
        bold.setBold(true);
        arrow->setFont(bold);
    }
    SpinEdit1 = new QSpinBox(panel);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1900, 2999);
    SpinEdit1->setValue(QDate::currentDate().year());
    Button1 = new QPushButton(QStringLiteral("Done"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Otherwise Enter in a dialog could press this button and hide the panel.
    Button1->setAutoDefault(false);
    LSelectedDate = new QLabel(datePlace);
    LSelectedDate->setObjectName(QStringLiteral("LSelectedDate"));
    LSelectedDate->setFrameShape(QFrame::Panel);
    LSelectedDate->setFrameShadow(QFrame::Sunken);
    // Room for the longest date the program writes, chosen later.
    LSelectedDate->setMinimumWidth(LSelectedDate->fontMetrics().horizontalAdvance(FormatShortDate(QDate(2088, 12, 28)))
                                   + 2 * LSelectedDate->frameWidth() + 8);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(Label9, 0, 2);
    grid->addWidget(SpinEdit1, 0, 3);
    grid->addWidget(Calendar1, 1, 0, 1, 4);
    grid->addWidget(Button1, 2, 3);
    grid->setColumnStretch(1, 1);

    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] { Refresh(); });
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Paging keeps the day where the month has it.
        const QDate day = Calendar1->selectedDate();
        // The day is cut to the length of the new month, because a QDate such as 31 February is
        // invalid: from 31 January, paging to February 2023 gives min(31, 28), the 28th.
        const QDate paged(year, month, std::min(day.day(), QDate(year, month, 1).daysInMonth()));
        // Equal when the page was turned by code that had already set the date; the selection then
        // stays as it is.
        if (paged != day)
            Calendar1->setSelectedDate(paged);
        Refresh();
    });
    // A click shows the date in the default date-time format (a date alone:
    // the short date).
    connect(Calendar1, &QCalendarWidget::clicked, this,
            [this](const QDate &date) { LSelectedDate->setText(FormatShortDate(date)); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int year) {
        const QDate day = Calendar1->selectedDate();
        if (year == day.year())
            return;
        // 29 February 2024 with the year set to 2023 becomes 28 February 2023. The date goes
        // first, so that the page change that follows finds the selected day already in the shown
        // month and leaves it alone.
        Calendar1->setSelectedDate(QDate(year, day.month(), std::min(day.day(), QDate(year, day.month(), 1).daysInMonth())));
        Calendar1->setCurrentPage(year, day.month());
    });
    connect(Button1, &QPushButton::clicked, panel, &QWidget::hide);
}

// A month outside 1 to 12 gives an empty string.
QString TCalendarGroup::MonthName(int month)
{
    // "January" to "December" in an English session, the session's own names
    // in any other.
    return month >= 1 && month <= 12 ? InterfaceLanguageLocale().standaloneMonthName(month, QLocale::LongFormat)
                                     : QString();
}

QDate TCalendarGroup::Date() const
{
    return Calendar1->selectedDate();
}

void TCalendarGroup::FormActivate()
{
    // Without the blocker the spin box's handler would move the selected date into the current
    // year. Refresh() below then sets the box from the selected date.
    const QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(QDate::currentDate().year());
    Calendar1->setLocale(InterfaceLanguageLocale());
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Refresh();
}

void TCalendarGroup::Refresh()
{
    const QDate date = Calendar1->selectedDate();
    Label5->setText(MonthName(date.month()) + u' ' + QString::number(date.year()));
    {
        // Blocked so that a year the box has to clamp to its range, such as 1899 to 1900, cannot
        // come back through the handler as a change of the date.
        const QSignalBlocker block(SpinEdit1);
        SpinEdit1->setValue(date.year());
    }
    LSelectedDate->setText(FormatShortDate(date));
}

bool TCalendarGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label8 || watched == Label9)) {
        // addMonths() cuts the day to the month's length: "<" on 31 March 2023 gives 28 February,
        // and ">" from there gives 28 March, not the 31st again.
        const QDate date = Calendar1->selectedDate().addMonths(watched == Label8 ? -1 : 1);
        Calendar1->setSelectedDate(date);
        Calendar1->setCurrentPage(date.year(), date.month());
        Refresh();
        // The release is used up here; other events go on to the base class.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_uCalendarGroup.cpp"
