#pragma once

#include "data/database.h"
#include "users/passwordgate.h"

#include <QWidget>

class CustomerList;
class GradientButton;
class musterikarti;
class tahsilatpaneli;

// The customers who buy on account, with what each owes: managers add and change them behind
// the manager password gate, take payments on their accounts and open their statements. Opened
// from the main menu, which offers it to managers only.
class musteriler : public QWidget, private GatedActions {
    Q_OBJECT
public:
    explicit musteriler(QWidget *parent = nullptr);

    // Texts from the on-screen keyboards.
    void setTypedFilter(const QString &text);
    void setTypedPaymentAmount(const QString &text);
    void setTypedName(const QString &text);
    void setTypedPhone(const QString &text);
    void setTypedLimit(const QString &text);

    static constexpr int filterKeyboardCode = 44;
    static constexpr int amountKeyboardCode = 26;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onAdd();
    void onEdit();
    void onTakePayment();
    void onStatement();
    void reload();
    // Runs `action` now, or after the manager's password when the gate applies.
    void throughGate(PendingAction action);
    bool addAfterPassword() override;
    bool editAfterPassword() override;
    bool deleteAfterPassword() override { return true; }  // customers are not deleted
    std::optional<Customer> chosenOrSay(const QString &message);
    void placeOverlays();

    Database m_connection;
    CustomerList *m_list;
    GradientButton *yenimusteri;
    GradientButton *duzenle;
    GradientButton *tahsilat;
    GradientButton *ekstreac;
    GradientButton *kapat;
    musterikarti *m_card;
    tahsilatpaneli *m_payment;
    bool m_lastReadWorked = true;
};
