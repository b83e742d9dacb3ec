/*
 * Derives RTU line timing from line settings: bits per character, the time a number of bytes
 * takes, and the frame-ending silence; a zero baud gives zero.
 */
#include "bus/wiretime.h"
#include <cmath>

namespace qv {

double bitsPerByte(const LineSettings &line)
{
    bool ok = false;
    // Stop bits arrive as text; "1.5" parses to 1.5, while unreadable text or anything below 1
    // counts as 1.
    double stop = line.stopBits.toDouble(&ok);
    if (!ok || stop < 1)
        stop = 1;
    const bool parity = line.parity != 'n' && line.parity != 'N';
    return 1 + line.dataBits + (parity ? 1 : 0) + stop;
}

int wireTimeMs(int bytes, int baud, double bits)
{
    if (baud <= 0 || bytes <= 0)
        return 0;
    // The small subtraction keeps an exact result whole: 96 bytes at 9600 baud and 10 bits is 100
    // ms, not 101.
    return static_cast<int>(std::ceil(bytes * bits * 1000.0 / baud - 1e-9));
}

int silenceUs(int baud, double bits)
{
    if (baud <= 0)
        return 0;
    if (baud > 19200)
        return 1750;
    return static_cast<int>(std::ceil(3.5 * bits * 1e6 / baud - 1e-6));
}

} // namespace qv
