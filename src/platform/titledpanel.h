#pragma once

#include "platform/touchcolours.h"

#include <QFrame>

// A panel with a title bar (the kit's vkFrame): a two-colour background, a caption in a title
// bar painted from two title colours, and a border. Child widgets go into contentsRect(),
// which leaves the title bar free.
class TitledPanel : public QFrame {
    Q_OBJECT
public:
    explicit TitledPanel(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    PanelColours colours() const { return m_colours; }
    void setColours(const PanelColours &colours);
    // Only the two background colours (as the themes give some panels).
    void setBackColours(qint64 backcolor1, qint64 backcolor2);
    // Height of the title bar in pixels; 0 when the caption is empty.
    int titleHeight() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMargins();
    QString m_caption;
    PanelColours m_colours;
};
