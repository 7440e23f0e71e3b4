#pragma once

#include "common/money.h"

#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>

class Database;
class GradientButton;
class KdvRateChoice;

// "ÜRÜN BULUNAMADI": a barcode that is not in the catalogue gets a name, a price and a KDV rate
// (the shop's rate chosen at the opening), is stored as a product and sold at once.
class NotFoundPanel : public QFrame {
    Q_OBJECT
public:
    // sales: the sales screen's connection, where the new product is stored.
    NotFoundPanel(Database &sales, QWidget *parent);
    // `quantity` is what the product is sold in once it is stored (a scale's weight, a typed
    // number or 1).
    void open(const QString &barcode, Quantity quantity);

    QPushButton *urunbuunamadibeklet;
    QLineEdit *bulunulamayaurun;
    QLineEdit *urunadi;
    QLineEdit *urunsatisi;
    QList<GradientButton *> bununamayanurunfiyat;  // indices 12 to 23
    KdvRateChoice *m_kdvChoice;
    GradientButton *urunbuunamadikaydet;
    GradientButton *urunbulunamadikapat;

Q_SIGNALS:
    // The product is in the catalogue now; the screen sells it in `quantity` (the one it was
    // scanned with), unless another was typed while the panel was open.
    void stored(const QString &barcode, Quantity quantity);
    // Escape on the title: the entry is dropped, the panel stays open.
    void abandoned();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSave();
    void onClose();
    void onTitle();
    void onKey(const QString &caption);
    void keepPriceANumber();
    void upperCaseName();
    Database &m_sales;
    Quantity m_quantity;
};
