// widgets/: the touch kit every screen is built from (gradient and display buttons, titled
// panels, frame lines, keyboard keys, money pictures, pictures, taps, fonts, colour sets).
#pragma once

#include "widgets/touchcolours.h"

#include <QAbstractButton>
#include <QPixmap>

class QPainter;
class QTimer;

// A push button for touch screens (the touch-control kit's vkCommand): a caption on a two-colour
// vertical gradient, with two other colours while it is held down. Colours are Windows colour
// integers. A right click emits rightClicked(). A touch screen has no right button: on a button
// with a right-click action a press held for 600 ms stands for it (rightClicked() instead of
// clicked()); on every other button a long press is an ordinary click.
class GradientButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qint64 forecolor READ forecolor WRITE setForecolor)
    Q_PROPERTY(qint64 backcolor1 READ backcolor1 WRITE setBackcolor1)
    Q_PROPERTY(qint64 backcolor2 READ backcolor2 WRITE setBackcolor2)
    Q_PROPERTY(qint64 backcolorpushed1 READ backcolorpushed1 WRITE setBackcolorpushed1)
    Q_PROPERTY(qint64 backcolorpushed2 READ backcolorpushed2 WRITE setBackcolorpushed2)
public:
    explicit GradientButton(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    ButtonColours colours() const { return m_colours; }
    void setColours(const ButtonColours &colours);
    qint64 forecolor() const { return m_colours.forecolor; }
    qint64 backcolor1() const { return m_colours.backcolor1; }
    qint64 backcolor2() const { return m_colours.backcolor2; }
    qint64 backcolorpushed1() const { return m_colours.backcolorpushed1; }
    qint64 backcolorpushed2() const { return m_colours.backcolorpushed2; }
    void setForecolor(qint64 colour);
    void setBackcolor1(qint64 colour);
    void setBackcolor2(qint64 colour);
    void setBackcolorpushed1(qint64 colour);
    void setBackcolorpushed2(qint64 colour);

    // Whether a press held long is a right click; only buttons with a right-click action say so.
    bool longPressIsRightClick() const { return m_longPressIsRightClick; }
    void setLongPressIsRightClick(bool rightClick) { m_longPressIsRightClick = rightClick; }

    // Point size of the caption's font.
    void setFontSize(qreal points);
    qreal fontSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rightClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Whether the face shows the pushed colours.
    virtual bool showsPushed() const { return isDown(); }
    // The rounded gradient face in the colours of the current state (greyed when disabled).
    // It is drawn once for its size, state and colours and kept: an antialiased rounded
    // gradient with its rim, drawn anew, took a third of a display's repaint at every scan.
    void paintFace(QPainter &painter) const;
    // The caption's colour in the current state.
    QColor captionColour() const;
    // The widget's font at its point size, bold: the caption is always drawn bold.
    QFont captionFont() const;

private:
    // What the kept face was drawn for.
    struct FaceLook {
        QSize size;
        qreal pixelRatio = 0;
        bool pushed = false;
        bool enabled = false;
        ButtonColours colours;
        // System colours (the button face's, say) resolve through the application's palette,
        // which the desktop may change under the button.
        qint64 palette = 0;
        bool operator==(const FaceLook &) const = default;
    };
    FaceLook currentLook() const;
    static void drawFace(QPainter &painter, const FaceLook &look);
    void setColour(qint64 ButtonColours::*property, qint64 colour);
    ButtonColours m_colours;
    mutable FaceLook m_faceLook;
    mutable QPixmap m_face;
    QTimer *m_longPress;
    bool m_longPressFired = false;
    bool m_longPressIsRightClick = false;
};

// A named button of the size the list windows use: 14-point caption, at least 60 pixels high.
GradientButton *touchButton(const QString &name, const QString &caption,
                            const ButtonColours &colours, QWidget *parent);
