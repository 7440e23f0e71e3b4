#pragma once

#include "platform/titledpanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTextEdit>

#include <optional>

class GradientButton;
class satisekrani;

// "ÜRÜN BULUNAMADI": a barcode that is not in the catalogue gets a name and a price, is stored
// as a product and sold at once.
class NotFoundPanel : public QFrame {
    Q_OBJECT
public:
    NotFoundPanel(satisekrani &screen, QWidget *parent);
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSave();
    void onClose();
    void onTitle();
    void onKey(const QString &caption);
    void keepPriceANumber();
    void upperCaseName();
    satisekrani &m_screen;
    QString m_quantity;
};

// "SATIŞ DÜZENLE": the quantity and unit price of a cart line are changed, or the line removed.
class LineEditPanel : public TitledPanel {
    Q_OBJECT
public:
    LineEditPanel(satisekrani &screen, QWidget *parent);
    void open(int row);
    // Closes the editor without a change and forgets the line (the sale was cleared).
    void abandon();

    QLabel *urununadi;
    QLineEdit *adetdegis;
    QLineEdit *fiyatdegis;
    QList<GradientButton *> duzenlemetusu;  // indices 12 to 23
    GradientButton *urunislemlerikapat;
    GradientButton *urunsil;
    GradientButton *vazgecc;
    QLineEdit *satir;
    QLineEdit *nereye;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *target() const;
    // The edited row, while it still holds the line the editor was opened on.
    std::optional<int> editedRow() const;
    void onKey(const QString &caption);
    void onApply();
    void onRemove();
    void onCancel();
    satisekrani &m_screen;
    QString m_editedBarcode;
};

// "FİYAT GÖR": a scanned product's name and price in large digits; the cart is not touched.
class PriceCheckPanel : public TitledPanel {
    Q_OBJECT
public:
    PriceCheckPanel(satisekrani &screen, QWidget *parent);
    void open();

    QLineEdit *fiyargorbarkodu;
    QLineEdit *fiyargorbarkodu2;
    QLineEdit *fiyargoradi;
    QLineEdit *fiyargorfiyati;
    GradientButton *fiyargorkapat;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter();
    void onClose();
    satisekrani &m_screen;
};

// The edit panel of the quick product buttons; it covers the buttons while it is open.
class QuickButtonPanel : public QFrame {
    Q_OBJECT
public:
    QuickButtonPanel(satisekrani &screen, QWidget *buttonArea);
    void editButton(int index);    // right click or long press
    void openForEmpty(int index);  // tap on a blank button

    QLabel *Label8;
    QTextEdit *hizliurunadi;
    QLineEdit *kisayolbarkod;
    QLineEdit *kisayolhangisi;
    QPushButton *kisayolurunbul;
    QPushButton *kisayolkaydet;
    QPushButton *kisayolsil;
    QPushButton *kisayolkapat;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOverButtons();
    std::optional<int> editedIndex() const;
    void onSave();
    void onClear();
    void onClose();
    satisekrani &m_screen;
};
