// The filter row of the data grids: any typed texts filter and sort without failing, a text
// typed on at the end of a filter shows exactly what the longer text shows from scratch, and
// every shown row passes each filter on its own.
#include "fuzzinput.h"
#include "grids/datagridmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
std::vector<DataGridColumn> columns()
{
    return {DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 40),
            DataGridColumn::text(QStringLiteral("ÜRÜN"), QStringLiteral("urun"), 100)
                .filteredBy(DataGridColumn::Filter::ContainsCommaAsPoint),
            DataGridColumn::number(QStringLiteral("SATIŞ"), QStringLiteral("satis"), 60,
                                   DataGridColumn::NumberForm::Grouped),
            DataGridColumn::dateTime(QStringLiteral("TARİH"), QStringLiteral("tarih"), 80)};
}

// Builds 24 fixed rows by stepping through ten names and eight prices at different lengths, so no
// pair of name and price repeats. Every fifth row (i = 4, 9, 14, 19) has no moment.
std::vector<QVariantList> rows()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QStringList names{QStringLiteral("İSTANBUL ÇAYI"), QStringLiteral("ıspanak"),
                            QStringLiteral("Şeker 1 KG"), QString(), QStringLiteral("  "),
                            QStringLiteral("su %_'\""), QStringLiteral("ﬁ ß ǅ 𝔸 😀"),
                            QStringLiteral("\u200Fمرحبا"), QStringLiteral("KOLA 1,5 LT"),
                            QStringLiteral("kola 1.5 lt")};
    // NaN is neither less than, greater than nor equal to any number, and 0.1 + 0.2 is not exactly
    // 0.3, so sorting and filtering meet both here.
    const std::vector<double> prices{0, 0.1 + 0.2, -1.5, 1e308, nan, 1234.5, 2.675, 1e-300};
    std::vector<QVariantList> loaded;
    for (int i = 0; i < 24; ++i) {
        // The times run from 02:30 to 14:00 in half hours and never pass midnight, where QTime
        // would wrap while the date stayed the same.
        const QDateTime moment(QDate(2024, 3, 31), QTime(2, 30).addSecs(i * 1800));
        loaded.push_back({double(i), names[i % names.size()],
                          prices[size_t(i) % prices.size()],
                          i % 5 == 4 ? QVariant() : QVariant(moment)});
    }
    return loaded;
}

// Gives loaded row numbers in shown order, so comparing two results checks the sort as well as the
// filter.
std::vector<int> shownRows(const DataGridModel &model)
{
    std::vector<int> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.push_back(model.loadedRowAt(row));
    return shown;
}

void load(DataGridModel &model)
{
    model.setColumns(columns());
    model.setRows(rows());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList texts = FuzzInput::parts(data, size);
    // A first byte of 7 gives 7 % 5 - 1 = 1, the name column. Empty input has no byte to read.
    const int sortColumn = size > 0 ? data[0] % 5 - 1 : -1;  // -1: the given order
    // Pads or cuts to one text per column, which the indexing below relies on.
    texts.resize(4);

    DataGridModel stepwise;
    load(stepwise);
    if (sortColumn >= 0)
        stepwise.sortRows(sortColumn, size % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The name filter typed one character at a time, as into a filter cell (its last 64).
    QStringList typing = texts;
    // A text of 100 characters is set at lengths 36 to 100. The end is inclusive, so the last step
    // holds the whole text, and an empty name still runs once, applying the other columns'
    // filters.
    for (qsizetype length = std::max<qsizetype>(0, texts[1].size() - 64);
         length <= texts[1].size(); ++length) {
        typing[1] = texts[1].left(length);
        stepwise.setFilterTexts(typing);
    }

    DataGridModel fresh;
    load(fresh);
    if (sortColumn >= 0)
        fresh.sortRows(sortColumn, size % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    fresh.setFilterTexts(texts);
    if (shownRows(stepwise) != shownRows(fresh))
        FuzzInput::fail("typing on shows what the whole text shows", texts.join(u'|'));

    // The single model is unsorted, so rows are looked up by loaded number, not by position.
    for (int column = 0; column < 4; ++column) {
        DataGridModel single;
        load(single);
        QStringList one(4);
        one[column] = texts[column];
        single.setFilterTexts(one);
        const std::vector<int> passing = shownRows(single);
        for (const int row : shownRows(fresh))
            if (std::find(passing.begin(), passing.end(), row) == passing.end())
                FuzzInput::fail("every shown row passes each filter", texts.join(u'|'));
        // The values are dropped: this only exercises reading each cell that passes the filter.
        for (int row = 0; row < single.rowCount(); ++row)
            for (int c = 0; c < 4; ++c)
                single.data(single.index(row, c));
    }
    return 0;
}
