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

    QLabel *tavoLabel;
    QLabel *vuzodLabel;
    QLabel *logo;
    QLabel *loadingLabel;
    QFrame *barTrack;
    QFrame *bar;  // inside the track
    QTimer *progressTimer;
    int m_barTwips = 375;
};
