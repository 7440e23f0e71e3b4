/*
 * Keeps a table's cells in typed vectors, one set per column, and answers the views through two
 * lists of loaded row numbers: m_order holds every row in sort order, m_shown the ones that pass
 * the filter. A load fills m_values, resets m_order to 0, 1, 2 and so on, and filters; a sort
 * rewrites m_order and filters again. Views read through m_shown, so a shown row has to be mapped
 * before it indexes a column's values. Changes to the rows are made between beginResetModel and
 * endResetModel.
 */
#include "grids/datagridmodel.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "common/turkish.h"

#include <QDateTime>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// Equal as a user sees them: the same number up to the 15 significant digits a number text
// shows (0.1 + 0.2 is 0,3), so the cheap comparison decides almost every row.
bool sameNumber(double stored, double typed)
{
    if (stored == typed)
        return true;
    // Written as a negated <= so that a NaN, such as an empty cell, leaves here and matches
    // nothing. For 0.1 + 0.2 against 0.3 the gap is about 5.6e-17, below the limit of about 3e-15,
    // so the texts decide.
    if (!(std::fabs(stored - typed) <= 1e-14 * std::max(std::fabs(stored), std::fabs(typed))))
        return false;
    return NumberText::plain(stored) == NumberText::plain(typed);
}

// Empty values sort before every number.
int compareNumbers(double a, double b)
{
    const bool aEmpty = std::isnan(a), bEmpty = std::isnan(b);
    // With a empty and b = 5 this gives 0 - 1 = -1; two empty values give 0. Without this step a
    // NaN would count as equal to every number, which breaks the consistent order std::sort needs.
    if (aEmpty || bEmpty)
        return int(bEmpty) - int(aEmpty);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Sorting compares a small picture of each value, kept beside the row number, before it reads
// the value itself. Numbers: an order-keeping 64-bit picture of the double, empty values first.
quint64 numberPicture(double value)
{
    constexpr quint64 sign = quint64(1) << 63;
    // No other value maps to 0: even minus infinity becomes 0x000FFFFFFFFFFFFF.
    if (std::isnan(value))
        return 0;
    // 0.0 and -0.0 are equal but differ in the sign bit; folding them into one makes them tie here
    // as they do in compareNumbers.
    const quint64 bits = std::bit_cast<quint64>(value == 0 ? 0.0 : value);
    // Negative numbers are inverted, so a larger magnitude gives a smaller picture, and the others
    // move to the upper half. -2.0 becomes 0x3FFFFFFFFFFFFFFF, -1.0 becomes 0x400FFFFFFFFFFFFF and
    // 1.0 becomes 0xBFF0000000000000.
    return (bits & sign) ? ~bits : bits | sign;
}

// Texts: alphabet positions of the quick key, eight to a number (product names often share
// their first word, so two numbers' worth decide most pairs).
quint64 textPicture(const QByteArray &quickKey, qsizetype from)
{
    quint64 picture = 0;
    // The first byte lands in the highest place, so comparing two pictures compares their bytes
    // from left to right. Places past the end count as 0: the bytes 1, 2 alone give
    // 0x0102000000000000.
    for (qsizetype i = from; i < from + 8; ++i)
        picture = (picture << 8) | (i < quickKey.size() ? quint8(quickKey.at(i)) : 0);
    return picture;
}

// "dd.MM.yyyy HH:mm:ss", digit by digit: QDate::toString parses its format on every call, which
// took most of the loading time of a month of sale lines.
QString dateTimeText(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The fixed layout below has room for exactly four year digits.
    if (date.year() < 1000 || date.year() > 9999)
        return DateTimes::shortDate(date) + QLatin1Char(' ') + DateTimes::longTime(time);
    // 2+1+2+1+4+1+2+1+2+1+2 makes 19. The characters start uninitialized, so the calls below must
    // write every one of them and none beyond.
    QString text(19, Qt::Uninitialized);
    QChar *out = text.data();
    // Fills its places from the last digit back, which gives leading zeros: put(7, 2) writes 7,
    // then 0 before it, and moves out on by two.
    const auto put = [&out](int value, int digits) {
        for (int place = digits - 1; place >= 0; --place) {
            out[place] = QChar(u'0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    const auto separator = [&out](char16_t c) { *out++ = QChar(c); };
    put(date.day(), 2);
    separator(u'.');
    put(date.month(), 2);
    separator(u'.');
    put(date.year(), 4);
    separator(u' ');
    put(time.hour(), 2);
    separator(u':');
    put(time.minute(), 2);
    separator(u':');
    put(time.second(), 2);
    return text;
}

}  // namespace

// One filled filter cell, prepared once per filtering so that isShown does not lower or parse the
// typed text again for each row.
struct DataGridModel::Condition {
    int column = 0;
    DataGridColumn::Filter filter = DataGridColumn::Filter::Contains;
    QString needle;                // Contains: Turkish-lowered, blanks kept
    QString pointNeedle;           // ContainsCommaAsPoint: the needle with points for commas
    std::optional<double> number;  // SameNumber: empty when the text is not a number
};

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataGridModel::setColumns(std::vector<DataGridColumn> columns)
{
    // Drops the rows, the sort and the filter texts along with the former columns. The key
    // column's number stays as it was, so a new layout with its key elsewhere needs setKeyColumn
    // too.
    beginResetModel();
    m_columns = std::move(columns);
    m_values.assign(m_columns.size(), {});
    m_filterTexts = QStringList(qsizetype(m_columns.size()));
    m_loadedRows = 0;
    m_order.clear();
    m_shown.clear();
    endResetModel();
}

void DataGridModel::setRows(std::vector<QVariantList> rows)
{
    // Turns the rows into one typed list per column and leaves the reset and the filtering to
    // setColumnValues. QVariant does the converting, so a text "12" in a Number column loads as
    // 12.
    std::vector<DataGridColumnValues> columns;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // Past the end of a short row value() gives an invalid QVariant, which loads as an empty
        // cell.
        const auto cell = [c](const QVariantList &row) { return row.value(qsizetype(c)); };
        switch (m_columns[c].kind) {
        case DataGridColumn::Kind::Text: {
            std::vector<QString> texts;
            texts.reserve(rows.size());
            for (const QVariantList &row : rows)
                texts.push_back(cell(row).toString());
            columns.emplace_back(std::move(texts));
            break;
        }
        case DataGridColumn::Kind::Number: {
            std::vector<double> numbers;
            numbers.reserve(rows.size());
            for (const QVariantList &row : rows) {
                const QVariant value = cell(row);
                bool isNumber = false;
                const double number = value.toDouble(&isNumber);
                // A null QVariant of a number type converts to 0 with success, so without the null
                // check an empty cell would show as 0.
                numbers.push_back(isNumber && !value.isNull() ? number : noValue);
            }
            columns.emplace_back(std::move(numbers));
            break;
        }
        case DataGridColumn::Kind::DateTime: {
            std::vector<QDateTime> moments;
            moments.reserve(rows.size());
            for (const QVariantList &row : rows)
                moments.push_back(cell(row).toDateTime());
            columns.emplace_back(std::move(moments));
            break;
        }
        }
    }
    setColumnValues(std::move(columns));
}

void DataGridModel::setColumnValues(std::vector<DataGridColumnValues> columns)
{
    // The shortest list sets the number of rows: lists of 5 and 3 values load 3 rows. The maximum
    // is only a start value for std::min, which is why having no lists is handled apart.
    size_t count = columns.empty() ? 0 : std::numeric_limits<size_t>::max();
    for (const DataGridColumnValues &given : columns)
        count = std::min(count, std::visit([](const auto &list) { return list.size(); }, given));
    std::vector<ColumnValues> values(m_columns.size());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const DataGridColumn &column = m_columns[c];
        ColumnValues &into = values[c];
        // A column without a list gets an empty one here, and the resize below fills it with empty
        // cells.
        DataGridColumnValues given =
            c < columns.size() ? std::move(columns[c]) : DataGridColumnValues();
        // Values of another kind than the column's read as empty.
        switch (column.kind) {
        case DataGridColumn::Kind::Text:
            if (auto *texts = std::get_if<std::vector<QString>>(&given))
                into.texts = std::move(*texts);
            into.texts.resize(count);
            break;
        case DataGridColumn::Kind::Number:
            if (auto *numbers = std::get_if<std::vector<double>>(&given))
                into.numbers = std::move(*numbers);
            // resize cuts a longer list and pads a missing one. The fill value must be named,
            // since the default would be 0, a real number.
            into.numbers.resize(count, noValue);
            break;
        case DataGridColumn::Kind::DateTime:
            if (auto *moments = std::get_if<std::vector<QDateTime>>(&given))
                into.moments = std::move(*moments);
            into.moments.resize(count);
            // Runs parallel to moments: sorting compares these milliseconds while the shown text
            // comes from the moment. An invalid moment becomes NaN and so sorts with the empty
            // values.
            into.numbers.reserve(count);
            for (const QDateTime &moment : into.moments)
                into.numbers.push_back(moment.isValid() ? double(moment.toMSecsSinceEpoch())
                                                        : noValue);
            break;
        }
    }
    // The new values replace the old ones whole, so their compare keys start out empty. Values and
    // row count must be in place before filterRows, because prepareSearchKeys measures its keys
    // against m_loadedRows.
    beginResetModel();
    m_values = std::move(values);
    m_loadedRows = count;
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), 0);
    filterRows(m_order);
    endResetModel();
}

void DataGridModel::setFilterTexts(const QStringList &texts)
{
    // A text typed on at the end of a contains-filter can only hide rows: only the shown rows
    // need a look.
    const bool narrowing = narrows(m_filterTexts, texts);
    beginResetModel();
    m_filterTexts = texts;
    // m_shown still holds the result of the former texts. Rows missing from it are not looked at
    // again, so narrows may answer true only when none of them could come back.
    filterRows(narrowing ? m_shown : m_order);
    endResetModel();
}

bool DataGridModel::narrows(const QStringList &before, const QStringList &after) const
{
    // Looks at the changed columns only. One that had no condition before can only lose rows by
    // gaining one, so it does not stand in the way.
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const QString was = before.value(c), now = after.value(c);
        if (was == now || was.trimmed().isEmpty())
            continue;
        // Going from "su" to "sut" narrows, from "sut" to "su" does not. A number filter never
        // narrows by typing on: 12 matches rows that 1 had hidden.
        if (!m_columns[c].filtersByText() || now.trimmed().isEmpty()
            || !turkishSearchKey(now).contains(turkishSearchKey(was)))
            return false;
    }
    return true;
}

void DataGridModel::sortRows(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    const bool text = m_columns[column].kind == DataGridColumn::Kind::Text;
    if (text)
        prepareQuickKeys(column);
    const ColumnValues &values = m_values[column];
    // Holds the pictures beside the row number, so most comparisons need no jump into the column's
    // vectors.
    struct Item {
        std::pair<quint64, quint64> picture;
        int row;
        bool pictured;  // whether different pictures decide the order
    };
    std::vector<Item> items;
    items.reserve(m_loadedRows);
    for (int row = 0; row < int(m_loadedRows); ++row) {
        // Bytes 1 to 8 and 9 to 16 of the quick key form the pair; byte 0 stays out of it. An
        // empty quick key leaves the row unpictured, and its comparisons go to compareRows.
        if (text)
            items.push_back({{textPicture(values.quickKeys[row], 1),
                              textPicture(values.quickKeys[row], 9)},
                             row,
                             !values.quickKeys[row].isEmpty()});
        else
            items.push_back({{numberPicture(values.numbers[row]), 0}, row, true});
    }
    const bool ascending = order == Qt::AscendingOrder;
    // Pictures decide first, then the full values, then the key, then the loaded position.
    // Pictures and compareRows must agree on the order, or std::sort gets a comparison that
    // contradicts itself.
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.pictured && b.pictured && a.picture != b.picture)
            return (a.picture < b.picture) == ascending;
        // Only the column's order is turned round for a descending sort. Ties keep ascending keys
        // in both directions, and empty numbers, first when ascending, come last.
        const int byColumn = (ascending ? 1 : -1) * compareRows(column, a.row, b.row);
        if (byColumn != 0)
            return byColumn < 0;
        const int byKey = compareKeys(a.row, b.row);
        // std::sort does not keep equal items in place; the row number makes the result the same
        // on each run.
        return byKey != 0 ? byKey < 0 : a.row < b.row;
    });
    beginResetModel();
    std::transform(items.begin(), items.end(), m_order.begin(),
                   [](const Item &item) { return item.row; });
    filterRows(m_order);
    endResetModel();
}

void DataGridModel::unsort()
{
    beginResetModel();
    // Loaded row numbers count in the given order, so 0, 1, 2 and so on restores it. The filter
    // stays in force.
    std::iota(m_order.begin(), m_order.end(), 0);
    filterRows(m_order);
    endResetModel();
}

std::optional<int> DataGridModel::shownRowOf(int loadedRow) const
{
    // A linear search, since m_shown follows the sort order and not the row numbers. A row hidden
    // by the filter gives no result.
    const auto found = std::find(m_shown.begin(), m_shown.end(), loadedRow);
    if (found == m_shown.end())
        return std::nullopt;
    return int(found - m_shown.begin());
}

std::optional<int> DataGridModel::loadedRowWithKey(const QVariant &key) const
{
    if (m_keyColumn < 0 || m_keyColumn >= int(m_columns.size()) || !key.isValid())
        return std::nullopt;
    const ColumnValues &keys = m_values[m_keyColumn];
    if (m_columns[m_keyColumn].kind == DataGridColumn::Kind::Text) {
        // Keys match exactly, letter case included, and the first of several equal keys wins.
        const auto found = std::find(keys.texts.begin(), keys.texts.end(), key.toString());
        if (found != keys.texts.end())
            return int(found - keys.texts.begin());
        return std::nullopt;
    }
    const double wanted = key.toDouble();
    const auto found = std::find(keys.numbers.begin(), keys.numbers.end(), wanted);
    if (found != keys.numbers.end())
        return int(found - keys.numbers.begin());
    return std::nullopt;
}

QVariant DataGridModel::value(int loadedRow, int column) const
{
    // Takes a loaded row, not a shown one; out of range gives an invalid QVariant, the same answer
    // as for an empty number or moment.
    if (loadedRow < 0 || size_t(loadedRow) >= m_loadedRows || column < 0
        || column >= int(m_columns.size()))
        return {};
    const ColumnValues &values = m_values[column];
    switch (m_columns[column].kind) {
    case DataGridColumn::Kind::Text:
        return values.texts[loadedRow];
    case DataGridColumn::Kind::Number:
        if (std::isnan(values.numbers[loadedRow]))
            return {};
        return values.numbers[loadedRow];
    case DataGridColumn::Kind::DateTime:
        if (!values.moments[loadedRow].isValid())
            return {};
        return values.moments[loadedRow];
    }
    return {};
}

QString DataGridModel::text(int loadedRow, int column) const
{
    if (loadedRow < 0 || size_t(loadedRow) >= m_loadedRows || column < 0
        || column >= int(m_columns.size()))
        return {};
    return cellText(m_columns[column], m_values[column], loadedRow);
}

QString DataGridModel::cellText(const DataGridColumn &column, const ColumnValues &values, int row)
{
    // Callers check the row first. Both the view and the search keys take their text from here, so
    // a filter matches what the cell shows, suffix included.
    if (column.kind == DataGridColumn::Kind::Text)
        return values.texts[row];
    if (column.kind == DataGridColumn::Kind::DateTime)
        return values.moments[row].isValid() ? dateTimeText(values.moments[row]) : QString();
    const double number = values.numbers[row];
    if (std::isnan(number))
        return {};
    const QString digits = column.numberForm == DataGridColumn::NumberForm::Grouped
                               ? NumberText::grouped(number)
                               : NumberText::plain(number);
    return digits + column.suffix;
}

std::vector<DataGridModel::Condition> DataGridModel::conditions() const
{
    std::vector<Condition> found;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const QString typed = m_filterTexts.value(c);
        // Blanks alone set no condition, but blanks around a text stay in the needle and have to
        // match. A number is trimmed before it is parsed.
        if (typed.trimmed().isEmpty())
            continue;
        Condition condition;
        condition.column = c;
        condition.filter = m_columns[c].filter;
        if (m_columns[c].filtersByText()) {
            condition.needle = turkishSearchKey(typed);
            if (condition.filter == DataGridColumn::Filter::ContainsCommaAsPoint)
                condition.pointNeedle = QString(condition.needle).replace(u',', u'.');
        } else {
            condition.number = NumberText::parseTyped(typed.trimmed());
        }
        found.push_back(condition);
    }
    return found;
}

bool DataGridModel::isShown(int loadedRow, const std::vector<Condition> &conditions) const
{
    // A row has to meet every condition; the first one that fails hides it.
    for (const Condition &condition : conditions) {
        const ColumnValues &values = m_values[condition.column];
        // Text filters read keys, which filterRows must have prepared. SameNumber reads numbers,
        // which a load fills for Number and DateTime columns; a typed text that is no number hides
        // all rows.
        if (condition.filter != DataGridColumn::Filter::SameNumber) {
            const QString &key = values.keys[loadedRow];
            // Each text contains an empty needle, so without the isEmpty test a plain Contains
            // filter would let every row through.
            if (!key.contains(condition.needle)
                && (condition.pointNeedle.isEmpty() || !key.contains(condition.pointNeedle)))
                return false;
        } else if (!condition.number || !sameNumber(values.numbers[loadedRow], *condition.number)) {
            return false;
        }
    }
    return true;
}

void DataGridModel::filterRows(const std::vector<int> &candidates)
{
    const std::vector<Condition> wanted = conditions();
    if (wanted.empty()) {
        m_shown = candidates;
        return;
    }
    // isShown is const and cannot build the keys itself, so they are made here, for the filtered
    // columns only.
    for (const Condition &condition : wanted)
        if (condition.filter != DataGridColumn::Filter::SameNumber)
            prepareSearchKeys(condition.column);
    // candidates may be m_shown itself, so the result is gathered apart and moved in once the loop
    // is done.
    std::vector<int> shown;
    for (const int row : candidates)
        if (isShown(row, wanted))
            shown.push_back(row);
    m_shown = std::move(shown);
}

int DataGridModel::compareRows(int column, int a, int b) const
{
    const ColumnValues &values = m_values[column];
    // Needs the quick keys of both rows, which sortRows prepares before its first comparison.
    if (m_columns[column].kind == DataGridColumn::Kind::Text)
        return m_turkishOrder.compare(values.texts[a], values.quickKeys[a], values.texts[b],
                                      values.quickKeys[b]);
    return compareNumbers(values.numbers[a], values.numbers[b]);
}

int DataGridModel::compareKeys(int a, int b) const
{
    // Without a valid key column all rows tie, and sortRows falls back on the loaded position.
    if (m_keyColumn < 0 || m_keyColumn >= int(m_columns.size()))
        return 0;
    const ColumnValues &values = m_values[m_keyColumn];
    // Compares plain character codes, not the Turkish alphabet: a tie-break needs a fixed order,
    // not a readable one.
    if (m_columns[m_keyColumn].kind == DataGridColumn::Kind::Text)
        return values.texts[a].compare(values.texts[b]);
    return compareNumbers(values.numbers[a], values.numbers[b]);
}

void DataGridModel::prepareSearchKeys(int column)
{
    ColumnValues &values = m_values[column];
    // One key per loaded row means the work is done. A load installs values without keys, which
    // makes the next filter build them afresh.
    if (values.keys.size() == m_loadedRows)
        return;
    values.keys.clear();
    values.keys.reserve(m_loadedRows);
    for (size_t row = 0; row < m_loadedRows; ++row)
        values.keys.push_back(turkishSearchKey(cellText(m_columns[column], values, int(row))));
}

void DataGridModel::prepareQuickKeys(int column)
{
    ColumnValues &values = m_values[column];
    if (values.quickKeys.size() == m_loadedRows)
        return;
    // Quick keys are made from the lowered texts, so sorting a text column also readies it for
    // filtering.
    prepareSearchKeys(column);
    values.quickKeys.clear();
    values.quickKeys.reserve(m_loadedRows);
    for (const QString &key : values.keys)
        values.quickKeys.push_back(TurkishOrder::quickKey(key));
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has to report none.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    // The one step from the view's row to the loaded row; text() expects the latter.
    if (role == Qt::DisplayRole)
        return text(m_shown[index.row()], index.column());
    if (role == Qt::TextAlignmentRole)
        return m_columns[index.column()].kind == DataGridColumn::Kind::Number
                   ? int(Qt::AlignRight | Qt::AlignVCenter)
                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].header;
    return {};
}
