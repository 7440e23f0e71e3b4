#include "customers/customergrid.h"

#include "common/numbertext.h"

namespace CustomerGrid {

std::vector<DataGridColumn> columns()
{
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 50).hiddenColumn(),
        DataGridColumn::text(QStringLiteral("MÜŞTERİ ADI"), QStringLiteral("name"), 330)
            .givingWay(),
        DataGridColumn::text(QStringLiteral("TELEFON"), QStringLiteral("phone"), 190),
        DataGridColumn::text(QStringLiteral("LİMİT"), QStringLiteral("limit"), 150),
        DataGridColumn::number(QStringLiteral("BAKİYE"), QStringLiteral("balance"), 170,
                               DataGridColumn::NumberForm::Grouped, QStringLiteral(" ")),
    };
}

QString limitText(const std::optional<Money> &limit)
{
    return limit ? NumberText::grouped(*limit) : QStringLiteral("YOK");
}

std::vector<QVariantList> rows(const std::vector<Customer> &customers)
{
    std::vector<QVariantList> rows;
    rows.reserve(customers.size());
    for (const Customer &customer : customers)
        rows.push_back({double(customer.no), customer.name, customer.phone,
                        limitText(customer.limit), customer.balance.toNumber()});
    return rows;
}

}  // namespace CustomerGrid
