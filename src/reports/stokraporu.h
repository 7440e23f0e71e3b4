#pragma once

#include <QWidget>

class GradientButton;
class QLineEdit;
class TitledPanel;

// The stock report: what the goods in stock cost, what they would sell for, the difference and
// the number of products, read once from urunler when the window is created.
class stokraporu : public QWidget {
    Q_OBJECT
public:
    explicit stokraporu(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showFigures();

    TitledPanel *frame;
    QLineEdit *stokgelis;   // cost of the stock
    QLineEdit *stoksatis;   // sale value of the stock
    QLineEdit *stokkar;     // the difference
    QLineEdit *urunsayisi;  // number of products
    GradientButton *closeButton;
};
