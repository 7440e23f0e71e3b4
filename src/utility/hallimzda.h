#pragma once

#include <QPixmap>
#include <QWidget>

class GradientButton;
class QLabel;

// The about window: the product's logo, the vendor's name, address and telephone numbers, and
// "KAPAT". A click on the logo draws a raised lettering once.
class hallimzda : public QWidget {
    Q_OBJECT
public:
    explicit hallimzda(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onLogoTapped();

    QLabel *logo;
    QLabel *companyLabel;
    QLabel *addressLabel;
    QLabel *phoneLabel;
    GradientButton *closeButton;
    bool m_logoEffectDrawn = false;
    QPixmap m_lettering;  // drawn on the window's surface, behind the controls
};
