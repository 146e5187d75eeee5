/*
 * Turns a logged frame into the cells of a traffic row. Cells takes the slave and function from
 * the frame, or from the request for a time-out. SpanOf decides by verdict whether the registers
 * and values come from the frame's own fields, from the request the frame answers, or from a read
 * reply's data; RegisterNames and AddressText then render that span. Verdict filters are bit masks
 * with one bit per verdict value.
 */
#include "screens/TrafficRows.h"

#include "logic/ValueRepresentation.h"
#include "model/Registers.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <optional>

namespace TrafficRows {

namespace {

using CTranslationController::GetText;
using FrameTrace::Verdict;

// The bit sits at the verdict's enum value, so a uint16_t mask covers verdict values 0 to 15.
constexpr std::uint16_t Bit(Verdict verdict) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(verdict));
}

// This is the union of the bits of every verdict in kVerdicts, computed at compile time. All()
// returns it as it is, and Problems() masks requests and accepted replies out of it.
constexpr std::uint16_t kAllBits = [] {
    std::uint16_t bits = 0;
    for (const Verdict verdict : kVerdicts) {
        bits |= Bit(verdict);
    }
    return bits;
}();

// The flag that marks an exception reply in the function code.
constexpr std::uint8_t kExceptionFlag = 0x80;
// Slave address, function, two 16-bit fields: the part of a request or a write's reply that
// names what it is about.
constexpr qsizetype kHeaderWithFields = 6;

std::uint8_t ByteAt(const QByteArray& bytes, qsizetype index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// Big-endian as the frame carries it: bytes 01 2C give 300.
std::uint16_t WordAt(const QByteArray& bytes, qsizetype index) {
    return static_cast<std::uint16_t>(ByteAt(bytes, index) << 8 | ByteAt(bytes, index + 1));
}

// Function codes whose replies carry 16-bit words; 70 is handled like 3 and 4.
bool IsWordRead(int function) {
    return function == 3 || function == 4 || function == 70;
}

bool IsBitRead(int function) {
    return function == 1 || function == 2;
}

bool IsSingleWrite(int function) {
    return function == 5 || function == 6 || function == 71;
}

// What a frame says about registers: where they start, how many, and the values it carries.
struct RegisterSpan {
    std::optional<std::uint16_t> Start;
    int Count = 0;
    QStringList Values;
};

// A request, or a copy of one (the echo, a write's reply): the first register and the count of a
// read, the register and value of a single write.
RegisterSpan FromRequestFields(const QByteArray& frame) {
    RegisterSpan span;
    // A frame shorter than six bytes yields no start, count 0 and no values.
    if (frame.size() < kHeaderWithFields) {
        return span;
    }
    const int function = ByteAt(frame, 1);
    // Any function gets a start from bytes 2-3 here, even one that is neither a read nor a single
    // write; its count then stays 0.
    span.Start = WordAt(frame, 2);
    if (IsSingleWrite(function)) {
        span.Count = 1;
        span.Values.append(QString::number(WordAt(frame, 4)));
    } else if (IsWordRead(function) || IsBitRead(function)) {
        // For a read, bytes 4-5 are the count: 01 03 00 0A 00 04 gives start 10 and count 4.
        span.Count = WordAt(frame, 4);
    }
    return span;
}

// The data of a read's reply: register values, or for bit reads the status bytes.
QStringList ReplyData(const QByteArray& reply, int function) {
    QStringList values;
    // Without slave, function and byte count there is no data.
    if (reply.size() < 3) {
        return values;
    }
    // The byte count is the device's word; what really came limits it.
    const qsizetype end = std::min<qsizetype>(3 + ByteAt(reply, 2), reply.size());
    if (IsWordRead(function)) {
        // Two bytes per value, and an odd trailing byte is dropped: byte count 4 with 01 2C 00 05
        // gives 300 and 5.
        for (qsizetype at = 3; at + 1 < end; at += 2) {
            values.append(QString::number(WordAt(reply, at)));
        }
    } else {
        // A bit read lists each status byte as one decimal number, not its single bits.
        for (qsizetype at = 3; at < end; ++at) {
            values.append(QString::number(ByteAt(reply, at)));
        }
    }
    return values;
}

RegisterSpan SpanOf(const TrafficLog::Frame& frame) {
    const QByteArray& bytes = frame.Event.Bytes;
    switch (frame.Event.Kind) {
    case Verdict::Sent:
    case Verdict::Echo:
        return FromRequestFields(bytes);
    case Verdict::TimedOut:
    case Verdict::Exception: {
        // The request gives the start and count, and its values are cleared, so a failed single
        // write shows its address but no value.
        RegisterSpan span = FromRequestFields(frame.Request);
        span.Values.clear();
        return span;
    }
    case Verdict::Accepted: {
        const int function = bytes.size() > 1 ? ByteAt(bytes, 1) : 0;
        // A single write's reply is read through the request's fields, register and value alike.
        if (IsSingleWrite(function)) {
            return FromRequestFields(frame.Request);
        }
        // A read request carries no values, so the reply's data fills them.
        RegisterSpan span = FromRequestFields(frame.Request);
        span.Values = ReplyData(bytes, function);
        return span;
    }
    case Verdict::Stale: {
        // No request to go by: a write's reply names its register, a read's reply does not.
        const int function = bytes.size() > 1 ? ByteAt(bytes, 1) : 0;
        if (IsSingleWrite(function)) {
            return FromRequestFields(bytes);
        }
        if (IsWordRead(function) || IsBitRead(function)) {
            // Start stays empty, so the register and address cells are blank while the values are
            // still shown.
            return {std::nullopt, 0, ReplyData(bytes, function)};
        }
        return {};
    }
    case Verdict::BadCrc:
    case Verdict::Noise:
    case Verdict::Discarded:
        return {};
    }
    // Reached only by a verdict value outside the listed cases.
    return {};
}

// The frame that names the slave and the function: the frame itself, or for a time-out the
// request; bytes that begin no frame name nothing.
const QByteArray* Addressing(const TrafficLog::Frame& frame) {
    switch (frame.Event.Kind) {
    case Verdict::Noise:
    case Verdict::Discarded:
        return nullptr;
    case Verdict::TimedOut:
        // A time-out names the slave and function of the request it concerns.
        return &frame.Request;
    default:
        return &frame.Event.Bytes;
    }
}

QString RegisterNames(const RegisterSpan& span) {
    if (!span.Start) {
        return QString();
    }
    QStringList names;
    // A single write has count 1 and other frames may have 0; at least one address is looked up
    // either way.
    const int count = std::max(span.Count, 1);
    // The loop stops at 0xFFFF, so a count running past the end of the address space adds no names
    // beyond it.
    for (int i = 0; i < count && *span.Start + i <= 0xFFFF; ++i) {
        const RegisterPtr reg = CRegistersLogicController::FindRegisterByAddress(
            static_cast<std::uint16_t>(*span.Start + i));
        const QString name = UniqueIdentifierOf(*reg);
        // An address whose register has no identifier is left out, so the list has no empty
        // entries.
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names.join(QStringLiteral(", "));
}

QString AddressText(const RegisterSpan& span) {
    if (!span.Start) {
        return QString();
    }
    // Count 0 or 1 shows one address; start 10 with count 4 gives "10-13".
    if (span.Count <= 1) {
        return QString::number(*span.Start);
    }
    return QStringLiteral("%1-%2").arg(*span.Start).arg(*span.Start + span.Count - 1);
}

} // namespace

VerdictFilter VerdictFilter::All() {
    return VerdictFilter(kAllBits);
}

VerdictFilter VerdictFilter::Problems() {
    // The full mask with the Sent and Accepted bits cleared.
    return VerdictFilter(kAllBits & ~(Bit(Verdict::Sent) | Bit(Verdict::Accepted)));
}

VerdictFilter VerdictFilter::Only(Verdict verdict) {
    return VerdictFilter(Bit(verdict));
}

bool VerdictFilter::Passes(Verdict verdict) const {
    return (bits_ & Bit(verdict)) != 0;
}

QString ColumnTitle(Column column) {
    switch (column) {
    case Column::Time:
        return GetText(TextNumber::TimeMs);
    case Column::Direction:
        return GetText(TextNumber::Direction);
    case Column::Slave:
        return GetText(TextNumber::Slave);
    case Column::Function:
        return GetText(TextNumber::Function);
    case Column::Register:
        return GetText(TextNumber::RegisterColumn);
    case Column::Address:
        return GetText(TextNumber::AddressColumn);
    case Column::Values:
        return GetText(TextNumber::Values);
    case Column::Bytes:
        return GetText(TextNumber::Bytes);
    case Column::Verdict:
        return GetText(TextNumber::Verdict);
    case Column::AnswerTime:
        return GetText(TextNumber::AnswerMs);
    }
    return QString();
}

QString VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Sent:
        return GetText(TextNumber::VerdictSent);
    case Verdict::Accepted:
        return GetText(TextNumber::VerdictAccepted);
    case Verdict::Echo:
        return GetText(TextNumber::VerdictEcho);
    case Verdict::Stale:
        return GetText(TextNumber::VerdictStale);
    case Verdict::BadCrc:
        return GetText(TextNumber::VerdictBadCrc);
    case Verdict::Exception:
        return GetText(TextNumber::VerdictException);
    case Verdict::Noise:
        return GetText(TextNumber::VerdictNoise);
    case Verdict::TimedOut:
        return GetText(TextNumber::VerdictTimedOut);
    case Verdict::Discarded:
        return GetText(TextNumber::VerdictDiscarded);
    }
    return QString();
}

QStringList Cells(const TrafficLog::Frame& frame) {
    const FrameTrace::Event& event = frame.Event;
    QStringList cells;
    cells.reserve(kColumnCount);
    // Microseconds shown as milliseconds with three decimals: 1234567 becomes 1234.567.
    cells.append(QString::number(event.TimeUs / 1000.0, 'f', 3));
    // An arrow right marks a sent frame, an arrow left anything received, and an event without
    // bytes gets an empty cell.
    if (event.Kind == Verdict::Sent) {
        cells.append(QStringLiteral("\u2192"));
    } else if (event.Bytes.isEmpty()) {
        cells.append(QString());
    } else {
        cells.append(QStringLiteral("\u2190"));
    }
    const QByteArray* addressing = Addressing(frame);
    const bool hasSlave = addressing && !addressing->isEmpty();
    const bool hasFunction = addressing && addressing->size() > 1;
    cells.append(hasSlave ? QString::number(ByteAt(*addressing, 0)) : QString());
    // The exception flag is masked off so that an exception reply shows its function: 0x83 shows
    // as 3.
    cells.append(hasFunction ? QString::number(ByteAt(*addressing, 1) & ~kExceptionFlag)
                             : QString());
    const RegisterSpan span = SpanOf(frame);
    cells.append(RegisterNames(span));
    cells.append(AddressText(span));
    cells.append(span.Values.join(QLatin1Char(' ')));
    cells.append(QString::fromLatin1(event.Bytes.toHex(' ')));
    QString verdict = VerdictText(event.Kind);
    // The reply's third byte, the exception code in Modbus, is added after the verdict's name.
    if (event.Kind == Verdict::Exception && event.Bytes.size() > 2) {
        verdict += QLatin1Char(' ') + QString::number(ByteAt(event.Bytes, 2));
    }
    cells.append(verdict);
    // A negative SinceRequestUs means no time and leaves the cell empty; otherwise it shows in
    // milliseconds with two decimals.
    cells.append(event.SinceRequestUs >= 0 ? QString::number(event.SinceRequestUs / 1000.0, 'f', 2)
                                           : QString());
    return cells;
}

QString TabLine(const QStringList& cells) {
    return cells.join(QLatin1Char('\t'));
}

QStringList TitleCells() {
    QStringList titles;
    // This relies on the columns being numbered 0 to kColumnCount - 1 in enum order.
    for (int column = 0; column < kColumnCount; ++column) {
        titles.append(ColumnTitle(static_cast<Column>(column)));
    }
    return titles;
}

} // namespace TrafficRows
