#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <optional>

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
