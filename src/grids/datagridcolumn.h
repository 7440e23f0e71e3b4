#pragma once

#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

// One column of a data grid: what it shows, how its cells read as text, how its filter cell
// matches and how wide it was designed.
struct DataGridColumn {
    enum class Kind {
        Text,      // QString values, shown as stored
        Number,    // double values, shown in the column's number form
        DateTime,  // QDateTime values, shown as dd.MM.yyyy HH:mm:ss
    };
    enum class NumberForm {
        Plain,    // 1,5
        Grouped,  // 1.234,50
    };
    enum class Filter {
        Contains,    // the shown text contains the typed text, letter case ignored
        // As Contains, or the shown text contains the typed text with its commas read as
        // points: "1,5" finds "1,5 LT" and "1.5 LT".
        ContainsCommaAsPoint,
        SameNumber,  // the value equals the typed number
    };

    QString header;
    QString field;
    Kind kind = Kind::Text;
    NumberForm numberForm = NumberForm::Plain;
    QString suffix;  // after a number's text: " " gives "1.234,50 ", " TL." gives "1.234,50 TL."
    Filter filter = Filter::Contains;
    bool hidden = false;
    int width = 100;  // design width in pixels
    // A text the column always shows whole, however narrow the window (a 13-digit barcode);
    // the column that gives way pays for it.
    QString widestText;
    bool givesWay = false;
    // A column of long texts (a note): when the grid is wider than designed it takes all the
    // room beyond the design widths, which the other columns keep; narrower, it shares the
    // loss with them.
    bool takesRoom = false;

    static DataGridColumn text(const QString &header, const QString &field, int width)
    {
        return {header, field, Kind::Text, NumberForm::Plain, {}, Filter::Contains, false, width, {}, false};
    }
    static DataGridColumn number(const QString &header, const QString &field, int width,
                                 NumberForm form = NumberForm::Plain, const QString &suffix = {})
    {
        return {header, field, Kind::Number, form, suffix, Filter::SameNumber, false, width, {}, false};
    }
    static DataGridColumn dateTime(const QString &header, const QString &field, int width)
    {
        return {header, field, Kind::DateTime, NumberForm::Plain, {}, Filter::Contains, false, width, {}, false};
    }

    DataGridColumn hiddenColumn() const
    {
        DataGridColumn copy = *this;
        copy.hidden = true;
        return copy;
    }
    DataGridColumn filteredBy(Filter matching) const
    {
        DataGridColumn copy = *this;
        copy.filter = matching;
        return copy;
    }
    DataGridColumn filteredByText() const { return filteredBy(Filter::Contains); }
    DataGridColumn wideEnoughFor(const QString &sample) const
    {
        DataGridColumn copy = *this;
        copy.widestText = sample;
        return copy;
    }
    DataGridColumn takingRoom() const
    {
        DataGridColumn copy = *this;
        copy.takesRoom = true;
        return copy;
    }
    DataGridColumn givingWay() const
    {
        DataGridColumn copy = *this;
        copy.givesWay = true;
        return copy;
    }
    bool filtersByText() const { return filter != Filter::SameNumber; }
};

// The values of one column for every loaded row, of the column's kind: texts for a Text column,
// numbers for a Number column (NaN for an empty cell), moments for a DateTime column.
using DataGridColumnValues =
    std::variant<std::vector<QString>, std::vector<double>, std::vector<QDateTime>>;
