#include "widgets/touchcalendar.h"

#include "widgets/fonts.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QToolButton>

namespace {
constexpr int dayPixels = 48;
constexpr int weeksShown = 6;
constexpr int daysShown = 7;
}  // namespace

void makeCalendarTouchSized(QDateEdit &picker)
{
    QCalendarWidget *calendar = picker.calendarWidget();
    calendar->setFont(sizedFont(calendar->font(), 16, true));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day names' row and the month's navigation bar above the weeks take about two more.
    calendar->setMinimumSize(dayPixels * daysShown, dayPixels * (weeksShown + 2));
    // The month's arrows as large as a day.
    for (const char *arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto *button = calendar->findChild<QToolButton *>(QLatin1String(arrow))) {
            button->setIconSize(QSize(dayPixels - 12, dayPixels - 12));
            button->setMinimumSize(dayPixels, dayPixels);
        }
    }
}
