#pragma once

#include <QWidget>

class GradientButton;
class QLabel;
class TitledPanel;

// The reports menu: a small borderless window with the three reports and "KAPAT".
class raporlarmenu : public QWidget {
    Q_OBJECT
public:
    explicit raporlarmenu(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TitledPanel *vkFrame1;
    QLabel *picture;
    GradientButton *fiyatgor;    // SATIŞ RAPORU
    GradientButton *vkCommand1;  // STOK RAPORU
    GradientButton *vkCommand2;  // Z RAPORU
    GradientButton *vkCommand3;  // KAPAT
};
