#pragma once
#include "bus/seriallink.h"

namespace qv {

// Bits one byte takes on the line: start bit, data bits, parity bit if any, stop bits
// (9600,n,8,1 gives 10; 9600,e,8,1 and 9600,n,8,2 give 11).
double bitsPerByte(const LineSettings &line);

// Time `bytes` bytes take on the line at `baud` with `bits` bits per byte, in whole ms rounded
// up (29 bytes at 9600 baud and 10 bits: 30.2 ms, so 31).
int wireTimeMs(int bytes, int baud, double bits);
inline int wireTimeMs(int bytes, const LineSettings &line) { return wireTimeMs(bytes, line.baud, bitsPerByte(line)); }

// The silence that ends a frame on an RTU line, in microseconds rounded up: 3.5 characters at
// `baud`, or 1750 us above 19200 baud, where Modbus fixes it (9600 baud and 10 bits: 3646 us).
int silenceUs(int baud, double bits);
inline int silenceUs(const LineSettings &line) { return silenceUs(line.baud, bitsPerByte(line)); }

} // namespace qv
