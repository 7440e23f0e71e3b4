#pragma once

#include <QWidget>

// A miniature of the sales screen in a preset's colours, drawn from the preset table, so that
// the picture shows what a tap on it gives.
class PresetPicture : public QWidget {
    Q_OBJECT
public:
    PresetPicture(int preset, QWidget *parent = nullptr);
    int preset() const { return m_preset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_preset;
};
