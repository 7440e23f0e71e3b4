#pragma once

#include <QImage>
#include <QString>

// The Code 128 symbol of `payload` (printable ASCII) as a black-on-white picture for a printer of
// `dotsPerInch`: every module a whole number of the printer's dots and at least 0.25 mm wide, as
// hand scanners need it, bars 10 mm high, centred on a picture `width` dots wide (wider when the
// symbol and its quiet zones need more). A null image when the payload is empty or not printable ASCII.
QImage code128Image(const QString &payload, int dotsPerInch, int width);
