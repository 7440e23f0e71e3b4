#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class GradientButton;
class QCheckBox;
class QLabel;
class QTimer;
class PresetPicture;

// The themes screen: four pictures of the sales screen, one per preset; a tap recolours the
// sales screen and stores the preset, which every creation of the sales screen applies again.
class tema : public QWidget {
    Q_OBJECT
public:
    explicit tema(QWidget *parent = nullptr);

    // Applies preset 1 to 4 to the sales screen (a tap on its picture).
    void temauygula(int preset);
    // The sales screen's creation: the stored preset is applied to `screen` about 100 ms later,
    // with its beep and question, if the screen still exists then.
    void reapplySoon(QWidget &screen, int preset);

    QCheckBox *temaac;
    QLabel *hintLabel;
    QList<QLabel *> names;     // Label4(4), Label4(0), Label4(1), Label4(2)
    QList<PresetPicture *> pictures;  // resim1 to resim4
    GradientButton *totalColoursButton;
    GradientButton *backButton;
    QList<QTimer *> timers;      // resim1bas to resim4bas

private:
    // Stores the preset (after the question) and paints it on `screen` when there is one.
    void applyTo(QWidget *screen, int preset);
    void onAskChanged();
    void onReapplyTimer(int preset);
    void onChangeTotalColours();
    void onBack();

    QPointer<QWidget> m_createdScreen;
};
