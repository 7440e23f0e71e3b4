#pragma once

#include <QtGlobal>

// How much more memory the process held at its highest, between this object's making and the
// call to growth(), than when it was made: what the work in between needed at its peak. Reads
// the resident sizes Linux keeps in /proc/self/status (VmRSS, VmHWM), after setting the
// high-water mark back to the current size, so that an earlier peak of the test does not count.
class PeakMemory {
public:
    PeakMemory();
    // False when the high-water mark could not be reset or the sizes could not be read.
    bool isMeasuring() const { return m_start >= 0; }
    qint64 growth() const;

private:
    qint64 m_start = -1;
};
