#include "customers/customerlist.h"

#include "customers/customergrid.h"
#include "data/database.h"
#include "grids/datagrid.h"
#include "keyboards/filterkeyboard.h"
#include "widgets/fonts.h"

#include <QLabel>
#include <QVBoxLayout>

CustomerList::CustomerList(Database &connection, int filterKeyboardCode, QWidget *parent)
    : QWidget(parent), m_connection(connection), m_grid(new DataGrid(this))
{
    auto *label = new QLabel(QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: red;"));
    label->setFont(sizedFont(label->font(), 13, true));
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setFont(sizedFont(m_grid->font(), 14));
    m_grid->setColumns(CustomerGrid::columns());
    m_grid->setFilterRowShown(true);
    m_grid->setHighlightIsTheTouchedRow(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(
        besideFilterLabel(label, filterKeyboardPicture(*m_grid, filterKeyboardCode, this)));
    layout->addWidget(m_grid, 1);
    connect(m_grid, &DataGrid::rowTouched, this, &CustomerList::chosenChanged);
}

bool CustomerList::reload()
{
    DbResult<std::vector<Customer>> customers = m_connection.customerList();
    if (!customers.ok)
        return false;
    m_customers = std::move(customers.value);
    m_grid->setRows(CustomerGrid::rows(m_customers));
    return true;
}

std::optional<Customer> CustomerList::chosen() const
{
    if (!m_grid->recordedKey().isValid() || !m_grid->recordedRowShown())
        return std::nullopt;
    const qint64 no = qint64(m_grid->recordedKey().toDouble());
    for (const Customer &customer : m_customers)
        if (customer.no == no)
            return customer;
    return std::nullopt;
}

void CustomerList::setTypedFilter(const QString &text)
{
    m_grid->typeIntoFilter(m_grid->keyboardFilterColumn(), text);
}
