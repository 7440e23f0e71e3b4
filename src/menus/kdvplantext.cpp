#include "menus/kdvplantext.h"

#include "common/datetimes.h"

namespace {

// "-den" after a year, as its last spoken word wants it: the vowel of the word picks "e" or
// "a", a hard last consonant makes "d" a "t". Indexed by the last digit, then by the tens for a
// year ending in 0; a round hundred or thousand ends in "yüz" or "bin".
const char16_t *const afterDigit[10] = {nullptr, u"den", u"den", u"ten", u"ten",
                                        u"ten",  u"dan", u"den", u"den", u"dan"};
const char16_t *const afterTens[10] = {u"den", u"dan", u"den", u"dan", u"tan",
                                       u"den", u"tan", u"ten", u"den", u"dan"};

QString ablativeOfYear(int year)
{
    const int digit = year % 10;
    return QString::fromUtf16(digit != 0 ? afterDigit[digit] : afterTens[year / 10 % 10]);
}

}  // namespace

namespace KdvPlanText {

QString line(const KdvPlan &plan, const QDate &today)
{
    QString text = QStringLiteral("%1'%2 itibaren %%3 → %%4")
                       .arg(DateTimes::shortDate(plan.from),
                            ablativeOfYear(plan.from.year()), QString::number(plan.fromRate),
                            QString::number(plan.toRate));
    if (plan.from <= today)
        text += QStringLiteral("  (yürürlükte)");
    return text;
}

}  // namespace KdvPlanText
