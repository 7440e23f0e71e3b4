#pragma once

#include "data/database.h"

#include <QWidget>

class DataGrid;
class GradientButton;
class QLabel;

// The statement of one customer's account (hesap ekstresi): every sale on the account and every
// payment received, oldest first, with the balance after each; printed as it is shown.
class ekstre : public QWidget {
    Q_OBJECT
public:
    explicit ekstre(QWidget *parent = nullptr);

    // Reads the customer's account and shows it in front; says so when it cannot be read.
    void openFor(qint64 customerNo);

private:
    void onPrint();

    Database m_connection;
    Customer m_customer;
    std::vector<AccountMovement> m_movements;
    QLabel *m_heading;
    DataGrid *m_statementGrid;
    GradientButton *yazdir;
    GradientButton *kapat;
};
