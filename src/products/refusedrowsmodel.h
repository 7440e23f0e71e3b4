#pragma once

#include "products/catalogueimport.h"

#include <QAbstractTableModel>
#include <memory>

// The rows an import plan refused, for the import window's list: the file's row number, the
// reason and the row's cells. Texts are made as the view asks for them: a list of a million
// refused rows (0 in every barcode cell) would take gigabytes as table items.
class RefusedRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Row, Reason, Cells, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // An empty list without a plan.
    void show(std::shared_ptr<const SheetRows> sheet, std::shared_ptr<const CatalogueImport::Plan> plan);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const SheetRows> m_sheet;
    std::shared_ptr<const CatalogueImport::Plan> m_plan;
};
