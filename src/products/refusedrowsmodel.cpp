/*
 * Shows the refused rows of an import plan straight from the shared sheet and plan, without
 * copying them. show() swaps both inside a model reset; the row count then comes from the plan,
 * and data() joins a plan entry with the sheet's cells.
 */
#include "products/refusedrowsmodel.h"

#include "common/numbertext.h"

void RefusedRowsModel::show(std::shared_ptr<const SheetRows> sheet,
                            std::shared_ptr<const CatalogueImport::Plan> plan)
{
    beginResetModel();
    m_sheet = std::move(sheet);
    // A plan without its sheet is dropped, so data() can rely on having both.
    m_plan = m_sheet ? std::move(plan) : nullptr;
    endResetModel();
}

int RefusedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_plan ? 0 : int(m_plan->refused.size());
}

int RefusedRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RefusedRowsModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() refuses rows past rowCount(), which is 0 without a plan, so m_plan is not null
    // below.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CatalogueImport::RefusedRow &refused = m_plan->refused[size_t(index.row())];
    switch (index.column()) {
    case Row:
        return NumberText::count(refused.row);
    case Reason:
        return refused.reason;
    case Cells:
        // refused.row counts from 1 and the sheet from 0: refused row 5 is rows.row(4).
        return m_sheet->rows.row(refused.row - 1).join(QStringLiteral(" | "));
    }
    return {};
}

QVariant RefusedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case Row:
        return QStringLiteral("SATIR");  // the file's row, as its spreadsheet numbers it
    case Reason:
        return QStringLiteral("NEDEN");
    case Cells:
        return QStringLiteral("DOSYADAKİ HÜCRELER");
    }
    return {};
}
