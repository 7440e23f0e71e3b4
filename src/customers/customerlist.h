#pragma once

#include "data/payments.h"

#include <QWidget>
#include <optional>

class Database;
class DataGrid;

// The customers with what each owes, under the red filter label with its keyboard picture: the
// list both account windows choose a customer from. A tap chooses the row.
class CustomerList : public QWidget {
    Q_OBJECT
public:
    // `filterKeyboardCode`: the holding window's target code for the filter row.
    CustomerList(Database &connection, int filterKeyboardCode, QWidget *parent);

    // Reads the customers again, keeping the filter texts and the chosen customer; false when
    // the database could not be read (the list keeps what it showed).
    bool reload();
    // The customer of the row touched last, as read last; nothing when none is chosen or shown.
    std::optional<Customer> chosen() const;
    void setTypedFilter(const QString &text);
    DataGrid &grid() { return *m_grid; }

Q_SIGNALS:
    void chosenChanged();

private:
    Database &m_connection;
    DataGrid *m_grid;
    std::vector<Customer> m_customers;
};
