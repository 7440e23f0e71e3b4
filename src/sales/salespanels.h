#pragma once

#include "data/records.h"
#include "widgets/titledpanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <optional>

class Database;
class GradientButton;
class SaleCart;

// "ÜRÜN BULUNAMADI": a barcode that is not in the catalogue gets a name and a price, is stored
// as a product and sold at once.
class NotFoundPanel : public QFrame {
    Q_OBJECT
public:
    // sales: the sales screen's connection, where the new product is stored.
    NotFoundPanel(Database &sales, QWidget *parent);
    // `quantity` is what the product is sold in once it is stored (a scale's weight, a typed
    // number or 1).
    void open(const QString &barcode, const QString &quantity);

    QPushButton *urunbuunamadibeklet;
    QLineEdit *bulunulamayaurun;
    QLineEdit *urunadi;
    QLineEdit *urunsatisi;
    QList<GradientButton *> bununamayanurunfiyat;  // indices 12 to 23
    GradientButton *urunbuunamadikaydet;
    GradientButton *urunbulunamadikapat;

Q_SIGNALS:
    // The product is in the catalogue now; the screen sells it in `quantity` (the one it was
    // scanned with), unless another was typed while the panel was open.
    void stored(const QString &barcode, const QString &quantity);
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
    QString m_quantity;
};

// "SATIŞ DÜZENLE": the quantity and unit price of a cart line are changed, or the line removed.
class LineEditPanel : public TitledPanel {
    Q_OBJECT
public:
    LineEditPanel(SaleCart &cart, QWidget *parent);
    // row: the cart row whose quantity or price cell was tapped.
    void open(int row);
    // Closes the editor without a change and forgets the line (the sale was cleared).
    void abandon();
    // A cashier changes quantities only.
    void setPriceEditable(bool editable);

    QLabel *urununadi;
    QLineEdit *adetdegis;
    QLineEdit *fiyatdegis;
    QList<GradientButton *> duzenlemetusu;  // indices 12 to 23
    GradientButton *urunislemlerikapat;
    GradientButton *urunsil;
    GradientButton *vazgecc;
    QLineEdit *satir;

Q_SIGNALS:
    void applied();
    // removed: whether a line left the cart.
    void removed(bool removed);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box the keys type into: the quantity, until the price box is tapped.
    enum class KeyTarget { Quantity, Price };

    QLineEdit *target() const;
    // The edited row, while it still holds the line the editor was opened on.
    std::optional<int> editedRow() const;
    void onKey(const QString &caption);
    void onApply();
    void onRemove();
    void onCancel();
    SaleCart &m_cart;
    QString m_editedBarcode;
    KeyTarget m_keyTarget = KeyTarget::Quantity;
};

// "FİYAT GÖR": a scanned product's name and price in large digits; the cart is not touched.
class PriceCheckPanel : public TitledPanel {
    Q_OBJECT
public:
    // How the sales screen looks a product up (from the server, or from the till's copy while
    // the server is away), and its connection, which names the server in a failure.
    using ProductLookUp = std::function<DbResult<std::optional<Product>>(const QString &barkod)>;
    PriceCheckPanel(Database &sales, ProductLookUp lookUp, QWidget *parent);
    void open();

    QLineEdit *fiyargorbarkodu;
    QLineEdit *fiyargorbarkodu2;
    QLineEdit *fiyargoradi;
    QLineEdit *fiyargorfiyati;
    GradientButton *fiyargorkapat;

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter();
    void onClose();
    Database &m_sales;
    ProductLookUp m_lookUp;
};

// The edit panel of the quick product buttons; it covers the buttons while it is open.
class QuickButtonPanel : public QFrame {
    Q_OBJECT
public:
    explicit QuickButtonPanel(QWidget *buttonArea);
    void editButton(int index);    // right click or long press
    void openForEmpty(int index);  // tap on a blank button
    // The product chosen in the product finder.
    void fill(const QString &barcode, const QString &name);

    QLabel *nameCaption;
    QTextEdit *hizliurunadi;
    QLineEdit *kisayolbarkod;
    QLineEdit *kisayolhangisi;
    QPushButton *kisayolurunbul;
    QPushButton *kisayolkaydet;
    QPushButton *kisayolsil;
    QPushButton *kisayolkapat;

Q_SIGNALS:
    // A button's stored product was saved or cleared.
    void buttonsChanged();
    // "Ürün bul": the product is to be chosen in the product finder.
    void productWanted();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOverButtons();
    std::optional<int> editedIndex() const;
    void onSave();
    void onClear();
    void onClose();
};
