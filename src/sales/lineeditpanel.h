#pragma once

#include "widgets/titledpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <optional>

class GradientButton;
class Till;

// "SATIŞ DÜZENLE": the quantity and unit price of a cart line are changed, or the line removed.
class LineEditPanel : public TitledPanel {
    Q_OBJECT
public:
    LineEditPanel(Till &till, QWidget *parent);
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
    Till &m_till;
    QString m_editedBarcode;
    KeyTarget m_keyTarget = KeyTarget::Quantity;
};
