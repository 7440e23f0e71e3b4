#pragma once

#include "data/payments.h"
#include "grids/datagridcolumn.h"

#include <QVariantList>
#include <vector>

// The customers as the account windows list them: name, phone, limit and what each owes, with
// a red filter cell over every column. The key is hidden in the first column.
namespace CustomerGrid {
enum Column { No, Name, Phone, Limit, Balance };

std::vector<DataGridColumn> columns();
std::vector<QVariantList> rows(const std::vector<Customer> &customers);
// "500,00" for a limit, "YOK" for none.
QString limitText(const std::optional<Money> &limit);
}  // namespace CustomerGrid
