#pragma once

#include "widgets/touchcolours.h"

#include <QFrame>

// A panel with a title bar (the kit's vkFrame): a two-colour background, a caption in a title
// bar painted from two title colours, and a border. Child widgets go into contentsRect(),
// which leaves the title bar free.
class TitledPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(qint64 backcolor1 READ backcolor1 WRITE setBackcolor1)
    Q_PROPERTY(qint64 backcolor2 READ backcolor2 WRITE setBackcolor2)
    Q_PROPERTY(qint64 captioncolor READ captioncolor WRITE setCaptioncolor)
    Q_PROPERTY(qint64 titlecolor1 READ titlecolor1 WRITE setTitlecolor1)
    Q_PROPERTY(qint64 titlecolor2 READ titlecolor2 WRITE setTitlecolor2)
    Q_PROPERTY(qint64 bordercolor READ bordercolor WRITE setBordercolor)
public:
    explicit TitledPanel(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    PanelColours colours() const { return m_colours; }
    void setColours(const PanelColours &colours);
    qint64 backcolor1() const { return m_colours.backcolor1; }
    qint64 backcolor2() const { return m_colours.backcolor2; }
    qint64 captioncolor() const { return m_colours.captionColor; }
    qint64 titlecolor1() const { return m_colours.titlecolor1; }
    qint64 titlecolor2() const { return m_colours.titlecolor2; }
    qint64 bordercolor() const { return m_colours.borderColor; }
    void setBackcolor1(qint64 colour) { setColour(&PanelColours::backcolor1, colour); }
    void setBackcolor2(qint64 colour) { setColour(&PanelColours::backcolor2, colour); }
    void setCaptioncolor(qint64 colour) { setColour(&PanelColours::captionColor, colour); }
    void setTitlecolor1(qint64 colour) { setColour(&PanelColours::titlecolor1, colour); }
    void setTitlecolor2(qint64 colour) { setColour(&PanelColours::titlecolor2, colour); }
    void setBordercolor(qint64 colour) { setColour(&PanelColours::borderColor, colour); }
    // Height of the title bar in pixels; 0 when the caption is empty.
    int titleHeight() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setColour(qint64 PanelColours::*property, qint64 colour);
    void updateMargins();
    QString m_caption;
    PanelColours m_colours;
};
