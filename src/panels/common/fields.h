#pragma once
#include "panels/common/description.h"
#include "panels/common/replystore.h"
#include <functional>

namespace qv::panel {

// One field decoded from the reply store.
struct Decoded {
    qint64 raw = 0;        // the register value(s) as read: 16 or 32 bits, unsigned
    double value = 0;      // the scaled number, without sign when the field shows one apart
    bool negative = false;
    QString text;          // what the box shows
};

// The number a range box, combo or other named control holds (0 when there is none).
using NumberLookup = std::function<double(const QString &name)>;

// Pure decoding of one field: rule, codes, factor, ranges, divisors, form and sign.
Decoded decodeField(const Field &f, const ReplyStore &store, const NumberLookup &number);
// The same into `d`, whose text buffer is used again when nothing else shares it: a poll tick
// decodes every field into one Decoded and builds no text of its own per field.
void decodeFieldInto(const Field &f, const ReplyStore &store, const NumberLookup &number, Decoded &d);

// Registers a field reads: 2 for the 32-bit rules, else 1.
int fieldWidth(const Field &f);

// The number forms of the value boxes.
QString formatNumber(double v, Form form);

} // namespace qv::panel
