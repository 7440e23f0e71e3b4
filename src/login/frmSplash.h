#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The start-up window: a progress bar grows for a little under a second, then the login window
// is prepared and shown, this window closes and the session copies of six settings are loaded.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Width of the bar in twips (1/1440 inch), as it grows: 375, 475, ... 5075.
    int barWidthTwips() const { return m_barTwips; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onProgressTick();
    void handOver();
    int twipsToPixels(int twips) const;

    QLabel *Label2;   // "Tavo"
    QLabel *Label1;   // "Vuzod"
    QLabel *logo;
    QLabel *Label3;   // "  Yükleniyor...."
    QFrame *Picture1; // the bar's track
    QFrame *Picture2; // the bar, inside the track
    QTimer *Timer1;
    int m_barTwips = 375;
};
