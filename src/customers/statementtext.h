#pragma once

#include "data/payments.h"

#include <QDateTime>
#include <QString>
#include <vector>

// "VERESİYE SATIŞ", "TAHSİLAT NAKİT", "TAHSİLAT KART", "İADE 1-000043" (a return without a
// number: "İADE"): what a statement line records.
QString movementText(const AccountMovement &movement);

// The printed statement of a customer's account: the customer, every sale on the account and
// every payment received and return credited with the balance after each, and what is owed now. Columns are
// separated by tabs, lines by CR LF, as the receipts are.
QString statementText(const QDateTime &printedAt, const Customer &customer,
                      const std::vector<AccountMovement> &movements);
