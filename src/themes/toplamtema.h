#pragma once

#include "themes/totalcolours.h"

#include <QList>
#include <QWidget>

class DisplayButton;
class GradientButton;
class QFrame;
class QPushButton;

// The total display's own colours: a preview, five colour pickers with their swatches, three
// ready sets, two stored slots and the choice whether picked colours are kept across restarts.
// Every change reaches the sales screen's total display at once.
class toplamtema : public QWidget {
    Q_OBJECT
public:
    explicit toplamtema(QWidget *parent = nullptr);

    // Stored colours put back when the sales screen is created: preview and swatches.
    void showStoredColours(const TotalColours::Set &colours);
    // The login's custom colours: the preview only.
    void showPreviewColours(const TotalColours::Set &colours);

    // Slot s (1 or 2) onto the swatches, the preview, the sales screen's total and the slot's
    // two buttons.
    void kayityukle(int slot);
    // Saving of picked colours off and on.
    void kaydetmeyikapat();
    void kaydetmeyiac();

    DisplayButton *toplam;
    QList<QPushButton *> colourPickers;  // Command1 to Command5, by k - 1
    QList<QFrame *> swatchFrames;        // Frame1 to Frame5, by k - 1
    GradientButton *storeSlot1Button;
    GradientButton *storeSlot2Button;
    GradientButton *recallSlot2Button;
    GradientButton *recallSlot1Button;
    GradientButton *defaultSetButton;
    GradientButton *darkSetButton;
    GradientButton *lightSetButton;
    DisplayButton *temakaydetme;
    GradientButton *backButton;

protected:
    void changeEvent(QEvent *event) override;

private:
    void onBecameActive();
    void onPickColour(int k);
    // A click on swatch 2 or 3: the pressed colour beside it takes its colour.
    void onCopySwatch(int from, int to);
    void onReadySet(qint64 text, qint64 background);
    void onStoreSlot(int slot);
    void onRecallSlot(int slot);
    void onSavingToggled();
    void onBack();

    QWidget *salesTotal() const;
    bool keepsPickedColours() const;
    // Colour k of the swatch, the preview or both displays.
    void setSwatch(int k, qint64 colour);
    void onBothDisplays(int k, qint64 colour);
    void swatchesFromTotal();
    void previewFromSwatches();
    // A picked colour kept as custom colour k, when saving is on; then the marker of a custom set.
    void keepPicked(int k, qint64 colour);
    void markCustomSet();
    QList<GradientButton *> slotButtons(int slot) const;

    std::array<qint64, TotalColours::count> m_swatches{};
};
