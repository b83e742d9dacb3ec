#pragma once
// frmHighFreq8 on registers of known value: what every read of a tick finds, and the texts the
// value boxes show for them (the in-process window tests and the pseudo-terminal runs share it).
#include <QList>
#include <QString>
#include <utility>

namespace qv::test {

inline const QList<std::pair<int, int>> kHighFreqRegisters{
    {0x0000, 0xFF38}, {0x0001, 4000},  {0x0008, 10000}, {0x0018, 5000},  {0x0028, 2000},  {0x0030, 123},  {0x0040, 5000},
    {0x0068, 0x0003}, {0x0069, 0x0D40}, {0x006A, 0x8000}, {0x006B, 0x0005}, {0x0110, 100},  {0x0118, 4000}, {0x0108, 5000},
    {0x00E8, 5},      {0x00E9, 1},     {0x00EA, 0},     {0x00EB, 0},     {0x00ED, 2},     {0x00EF, 11}};

// Text3 index and text.
inline const QList<std::pair<int, QString>> kHighFreqTexts{
    {0, "-5.0000"}, {1, "+100.0000"}, {72, "250"}, {8, "50"}, {24, "50"}, {32, "12.3"}, {40, "50"},
    // each period from its own four bytes: 0x00030D40 and 0x80000005 without bit 31
    {16, "20000.0000"}, {17, "0.5000"}, {48, "2.5"}, {56, "100"}, {64, "125"}};

} // namespace qv::test
