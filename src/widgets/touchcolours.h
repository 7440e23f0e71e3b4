#pragma once

#include <QtGlobal>

// The five colours of a gradient button or display button, as Windows colour integers, in the
// order the themes list them.
struct ButtonColours {
    qint64 backcolor1 = 0;
    qint64 backcolor2 = 0;
    qint64 backcolorpushed1 = 0;
    qint64 backcolorpushed2 = 0;
    qint64 forecolor = 0;
    bool operator==(const ButtonColours &) const = default;
};

// The colours of a titled panel.
struct PanelColours {
    qint64 backcolor1 = 0;
    qint64 backcolor2 = 0;
    qint64 captionColor = 0;
    qint64 titlecolor1 = 0;
    qint64 titlecolor2 = 0;
    qint64 borderColor = 0;
    bool operator==(const PanelColours &) const = default;
};
