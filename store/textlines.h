#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace pw {

// Walks the lines of a text without copying it. A line ends at CR LF, CR or LF;
// the text after the last line end is a line only when it is not empty.
class LineReader
{
public:
    explicit LineReader(QByteArrayView data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_pos >= m_data.size(); }
    // Where the next line starts.
    qsizetype position() const { return m_pos; }
    QByteArrayView next();

private:
    // The next position at or after `from` holding `c`, or the end; found with memchr and
    // kept until passed, so a text with only one kind of line end is read once.
    qsizetype nextOf(char c, qsizetype from, qsizetype &cached) const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    mutable qsizetype m_nextCr = -1;
    mutable qsizetype m_nextLf = -1;
};

// Where a record cut short by the end of `text` begins: the first of the last
// `recordLines` lines (split as LineReader does) that is exactly `marker`, so fewer than
// `recordLines` lines follow it; -1 when the text ends in whole records. `text` may be
// the tail of a longer text (`atStart` false): when it holds too few lines to tell,
// `needMore` is set and -1 returned.
qsizetype cutShortRecordStart(QByteArrayView text, QByteArrayView marker, int recordLines, bool atStart = true,
                              bool *needMore = nullptr);

// Every line of a text, split as LineReader does.
QList<QByteArray> splitLines(QByteArrayView data);

// A fetched page body split into lines: a CR ends a line and swallows a following LF,
// a lone LF stays inside its line, and a NUL byte cuts the rest of its line off.
// An empty body gives no lines.
QList<QByteArray> splitBodyLines(QByteArrayView body);

// Each line followed by CR LF.
QByteArray joinCrLf(const QList<QByteArray> &lines);

// A value as one line of a record file: UTF-8, with any line break turned into a blank so
// it cannot split the record.
QByteArray recordValue(const QString &value);

// The value of a "key=value" line: everything after the first "=", or the whole line.
QString valueAfterKey(QByteArrayView line);

// At most `limit` bytes of UTF-8, cut on a character boundary.
QByteArray cutUtf8(QByteArray bytes, qsizetype limit);

} // namespace pw
